/*
 * Ties one sound effect to the life of an action: it starts with the target, unless a gate has cut
 * the sounds, and is stopped by its id.
 */
#include "kit/SoundAction.h"

#include "engine/Audio.h"
#include "kit/Helpers.h"
#include "kit/SoundStepGate.h"

using namespace engine;

namespace {

bool soundsCutAbove(const Node* node) {
    // The climb begins at the node itself, so a gate also silences steps that run directly on it.
    for (; node; node = node->getParent()) {
        const auto* gate = dynamic_cast<const SoundStepGate*>(node);
        if (gate && gate->soundStepsCut()) return true;
    }
    return false;
}

} // namespace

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
    if (soundsCutAbove(target)) return;
    id_ = playSoundOnce(file_);
}

void SoundAction::stop() {
    ActionInterval::stop();
    // An id of 0 means that no sound was started, as in a silenced step.
    if (id_ != 0) AudioEngine::getInstance()->stopEffect(id_);
}

SoundAction* SoundAction::clone() const {
    return create(getFileName(), getDuration());
}

// The sound is not played backwards; a plain copy keeps the length of a reversed sequence.
SoundAction* SoundAction::reverse() const {
    return create(getFileName(), getDuration());
}
