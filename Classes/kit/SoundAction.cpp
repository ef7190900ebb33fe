#include "kit/SoundAction.h"

#include "engine/Audio.h"
#include "kit/Helpers.h"

using namespace engine;

SoundAction* SoundAction::create(const std::string& file, float duration) {
    return createAutoreleased<SoundAction>(file, duration);
}

bool SoundAction::init(const std::string& file, float duration) {
    const bool ok = initWithDuration(duration);
    file_ = file;
    return ok;
}

void SoundAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    id_ = playSoundOnce(file_);
}

void SoundAction::stop() {
    ActionInterval::stop();
    AudioEngine::getInstance()->stopEffect(id_);
}

SoundAction* SoundAction::clone() const {
    return create(getFileName(), getDuration());
}

SoundAction* SoundAction::reverse() const {
    return create(getFileName(), getDuration());
}
