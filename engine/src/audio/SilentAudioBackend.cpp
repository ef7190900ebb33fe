#include "audio/SilentAudioBackend.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "audio/Mp3Duration.h"
#include "engine/Log.h"

namespace engine {

std::optional<double> SilentAudioBackend::loadEffect(const std::string& path) {
    if (const auto known = lengths_.find(path); known != lengths_.end()) return known->second;
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto length = mp3Duration(bytes);
    if (!length) {
        log(LogPriority::Warn, "Audio", "cannot decode sound file %s", path.c_str());
        return std::nullopt;
    }
    lengths_[path] = *length;
    return length;
}

} // namespace engine
