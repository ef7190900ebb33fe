#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "Options.h"
#include "TempDir.h"

namespace fs = std::filesystem;

namespace {

struct HostRun {
    int status = -1;
    std::string output;
};

// Runs the host program in `workingDir` with `args` (already quoted for the shell) and collects its output.
HostRun runHost(const std::string& args, const std::string& workingDir = ".") {
    // In the sanitizer build the program runs with the leak checker on, as the in-process tests do.
    const std::string command =
        "cd '" + workingDir + "' && '" + std::string(BEDTIME_HOST_PROGRAM) + "' " + args + " 2>&1";
    HostRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(CommandLine, SizeMustBeTwoPositiveNumbers) {
    const char* bad[] = {"1024", "0x768", "1024x", "x768", "-5x5", "10x10x10", "axb"};
    for (const char* size : bad) {
        const char* argv[] = {"bedtime", "--size", size};
        Options options;
        std::string error;
        EXPECT_FALSE(parseOptions(3, argv, options, error)) << size;
        EXPECT_NE(error.find("--size"), std::string::npos) << size;
    }
    const char* argv[] = {"bedtime", "--size", "1x2"};
    Options options;
    std::string error;
    ASSERT_TRUE(parseOptions(3, argv, options, error));
    EXPECT_EQ(options.width, 1);
    EXPECT_EQ(options.height, 2);
}

TEST(CommandLine, BadInputExitsWithStatusTwoAndWritesNothing) {
    TempDir dir;
    const std::string data = dir.file("data");
    dir.write("bad.txt", "wait 1\ntap 5\n");
    struct Case {
        std::string args;
        std::string message;
    };
    const Case cases[] = {
        {"--frobnicate", "unknown option \"--frobnicate\""},
        {"--size 0x5", "--size wants WxH"},
        {"--assets '" + dir.file("nowhere") + "'", "not found"},
        {"--headless --script '" + dir.file("missing.txt") + "'", "cannot read script"},
        {"--headless --script '" + dir.path() + "'", "is a folder"},
        {"--headless --seconds 1e300", "--seconds wants a number of seconds"},
        {"--headless --script '" + dir.file("bad.txt") + "'", "line 2: tap wants X Y"},
    };
    for (const Case& c : cases) {
        const HostRun run = runHost(c.args + " --data-dir '" + data + "'");
        EXPECT_EQ(run.status, 2) << c.args << "\n" << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.args << "\n" << run.output;
        EXPECT_FALSE(fs::exists(data)) << c.args;
    }
}

} // namespace

namespace {

// The bundled road plays from launch through the title, the map and the levels, headless, and
// leaves its screenshots where the script names them.
TEST(CommandLine, RoadScriptPlaysHeadlessToItsEnd) {
    TempDir dir;
    const HostRun run = runHost("--headless --trace --data-dir '" + dir.file("data") + "' --script '" +
                                BEDTIME_ROAD_SCRIPT + "' --assets '" + BEDTIME_ASSETS_DIR + "'",
                                dir.path());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("scene: MainScreen"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("scene: LevelScreen"), std::string::npos) << run.output;
    // Level 1 played to its end: it fades back to the map by itself, before the road's back key.
    const size_t levelOne = run.output.find("scene: Phase1");
    const size_t mapShot = run.output.find("shot: shots/level-map-after-level-1.png");
    ASSERT_NE(levelOne, std::string::npos) << run.output;
    ASSERT_NE(mapShot, std::string::npos) << run.output;
    EXPECT_LT(run.output.find("scene: LevelScreen", levelOne), mapShot) << run.output;
    EXPECT_TRUE(fs::exists(dir.file("shots/level-map-after-level-1.png"))) << run.output;
    // Level 5 too: the hunt, the ointment and the net, and back to the map by itself.
    const size_t levelFive = run.output.find("scene: Phase5", mapShot);
    const size_t mapShotFive = run.output.find("shot: shots/level-map-after-level-5.png");
    ASSERT_NE(levelFive, std::string::npos) << run.output;
    ASSERT_NE(mapShotFive, std::string::npos) << run.output;
    EXPECT_LT(run.output.find("scene: LevelScreen", levelFive), mapShotFive) << run.output;
    EXPECT_TRUE(fs::exists(dir.file("shots/level-map-after-level-5.png"))) << run.output;
    // Level 6 played to its end: the monkey's good-night line, then the map, before its shot.
    const size_t levelSix = run.output.find("scene: Phase_6", mapShot);
    const size_t goodNight = run.output.find("sound: playEffect GOOD NIGHT JINGLE .mp3", levelSix);
    const size_t mapShotSix = run.output.find("shot: shots/level-map-after-level-6.png");
    ASSERT_NE(levelSix, std::string::npos) << run.output;
    ASSERT_NE(goodNight, std::string::npos) << run.output;
    ASSERT_NE(mapShotSix, std::string::npos) << run.output;
    EXPECT_LT(run.output.find("scene: LevelScreen", goodNight), mapShotSix) << run.output;
    EXPECT_TRUE(fs::exists(dir.file("shots/level-map-after-level-6.png"))) << run.output;
    EXPECT_TRUE(fs::exists(dir.file("shots/title.png"))) << run.output;
}

} // namespace
