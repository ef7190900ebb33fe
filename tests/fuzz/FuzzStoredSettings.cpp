// The stored-settings file as the game finds it at launch: read, moved aside when unreadable,
// and asked for every kind of value. Writing back is the plist target's round trip.
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "FuzzInput.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"

namespace {

const std::string& folder() {
    static const std::string path = [] {
        std::string made = (std::filesystem::temp_directory_path() / ("bedtime-fuzz-" + std::to_string(getpid()))).string();
        std::filesystem::create_directories(made);
        return made + "/";
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    quietFuzzLog();
    engine::FileUtils::getInstance()->setWritablePath(folder());
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder(), ec)) std::filesystem::remove_all(entry.path(), ec);
    const std::string store = folder() + "UserDefault.plist";
    if (std::FILE* out = std::fopen(store.c_str(), "wb")) {
        std::fwrite(data, 1, size, out);
        std::fclose(out);
    }
    engine::UserDefault& settings = *engine::UserDefault::getInstance();
    settings.reload();
    for (const auto& [key, value] : settings.values()) {
        settings.getBoolForKey(key.c_str(), false);
        settings.getIntegerForKey(key.c_str(), 0);
        settings.getFloatForKey(key.c_str(), 0);
        settings.getStringForKey(key.c_str(), "");
    }
    return 0;
}
