#pragma once

#include <cstdint>
#include <optional>
#include <string>

// What the command line asked for.
struct Options {
    int width = 1024;
    int height = 768;
    bool headless = false;
    bool mute = false;
    bool trace = false;
    bool drawShotsOnly = false;
    std::string scriptPath;
    std::string dataDir;
    std::string assetsDir;
    std::optional<uint64_t> seed;
    std::optional<double> seconds;
    bool help = false;
};

// False with a message for the user when the arguments cannot be used.
bool parseOptions(int argc, const char* const* argv, Options& options, std::string& error);
const char* usageText();
