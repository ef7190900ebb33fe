#include "audio/SilentAudioBackend.h"

#include <vector>

#include "audio/Mp3Duration.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {

std::optional<double> SilentAudioBackend::loadEffect(const std::string& path) {
    if (const auto known = lengths_.find(path); known != lengths_.end()) return known->second;
    std::vector<uint8_t> bytes;
    FileUtils::getInstance()->getContents(path, bytes);
    const auto length = mp3Duration(bytes);
    if (!length) {
        log(LogPriority::Warn, "Audio", "cannot decode sound file %s", path.c_str());
        return std::nullopt;
    }
    lengths_[path] = *length;
    return length;
}

} // namespace engine
