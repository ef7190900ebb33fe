#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "Options.h"
#include "TempDir.h"
#include "engine/Texture.h"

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

// Near-white pixels in a box of a shot (x right, y down from the top-left, in pixels): the map's
// sparkles over a level picture, which is a flat colour without them.
int sparklePixels(const std::string& shot, int left, int top, int right, int bottom) {
    engine::Image image;
    if (!image.initWithImageFile(shot)) return -1;
    int count = 0;
    for (int y = top; y < bottom && y < image.getHeight(); ++y) {
        for (int x = left; x < right && x < image.getWidth(); ++x) {
            const uint8_t* p = image.getData() + (static_cast<size_t>(y) * image.getWidth() + x) * 4;
            count += p[0] > 200 && p[1] > 230 && p[2] > 220;
        }
    }
    return count;
}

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
    // Level 2 after level 1: fed, off to whichever dream the toss chose, back to its finish, and
    // back on the map by itself, which then shows the second picture's sparkle.
    const size_t levelTwo = run.output.find("scene: Phase2_Main", mapShot);
    const size_t moon = run.output.find("scene: phase_2_moon", levelTwo);
    const size_t tree = run.output.find("scene: phase_2_tree", levelTwo);
    const size_t dream = std::min(moon, tree);
    const size_t mapShotTwo = run.output.find("shot: shots/level-map-after-level-2.png");
    ASSERT_NE(levelTwo, std::string::npos) << run.output;
    ASSERT_NE(dream, std::string::npos) << run.output;
    ASSERT_NE(mapShotTwo, std::string::npos) << run.output;
    const size_t finished = run.output.find("scene: Phase2_Main", dream);
    EXPECT_LT(finished, mapShotTwo) << run.output;
    EXPECT_LT(run.output.find("scene: LevelScreen", finished), mapShotTwo) << run.output;
    // The second picture's box on a 1024 x 768 shot, above its light.
    EXPECT_LT(sparklePixels(dir.file("shots/level-map-after-level-1.png"), 290, 125, 420, 230), 20);
    EXPECT_GT(sparklePixels(dir.file("shots/level-map-after-level-2.png"), 290, 125, 420, 230), 40);
    // Level 3's hot room (the title's visit chose it) played to its end: back on the map by itself.
    const size_t levelThree = run.output.find("scene: phase_3_day");
    const size_t mapShotThree = run.output.find("shot: shots/level-map-after-level-3.png");
    ASSERT_NE(levelThree, std::string::npos) << run.output;
    ASSERT_NE(mapShotThree, std::string::npos) << run.output;
    EXPECT_LT(run.output.find("scene: LevelScreen", levelThree), mapShotThree) << run.output;
    EXPECT_TRUE(fs::exists(dir.file("shots/level-map-after-level-3.png"))) << run.output;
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
    // Level 4 too, its fireflies tapped by name: the good-night line, the fireworks, then the map.
    const size_t levelFour = run.output.find("scene: phase_4", mapShot);
    const size_t duckGoodNight = run.output.find("FINALLY WOBBET CAN GO TO SLEEP GOOD NIGHT WOBBET .mp3", levelFour);
    const size_t fireworks = run.output.find("level finish particle.mp3", duckGoodNight);
    const size_t mapAgain = run.output.find("scene: LevelScreen", fireworks);
    ASSERT_NE(levelFour, std::string::npos) << run.output;
    ASSERT_NE(duckGoodNight, std::string::npos) << run.output;
    ASSERT_NE(fireworks, std::string::npos) << run.output;
    ASSERT_NE(mapAgain, std::string::npos) << run.output;
    EXPECT_LT(mapAgain, run.output.find("shot: shots/level-map-after-level-4.png")) << run.output;
    EXPECT_TRUE(fs::exists(dir.file("shots/level-map-after-level-4.png"))) << run.output;
    EXPECT_TRUE(fs::exists(dir.file("shots/title.png"))) << run.output;
}

} // namespace
