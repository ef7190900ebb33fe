/*
 * Works out how long a sound would last without playing it; startMusic in the header takes the
 * same route, and a file that yields no length logs one warning.
 */
#include "audio/SilentAudioBackend.h"

#include "audio/Mp3Duration.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {

std::optional<double> SilentAudioBackend::loadEffect(const std::string& path) {
    const std::string file = FileUtils::getInstance()->fullPathForFilename(path);
    const auto length = file.empty() ? std::nullopt : mp3Duration(file);
    if (!length) {
        log(LogPriority::Warn, "Audio", "cannot decode sound file %s", path.c_str());
        return std::nullopt;
    }
    return length;
}

} // namespace engine
