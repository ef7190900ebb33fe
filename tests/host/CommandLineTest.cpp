#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Options.h"
#include "TempDir.h"
#include "engine/FileUtils.h"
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
        {"--draw-shots-only --seconds 1", "--draw-shots-only is for --headless runs"},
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

constexpr int kSparkleLift = 40;
constexpr int kSparkleBlue = 150;

// Each level picture's box on a 1024 x 768 shot of the map (x right, y down from the top-left,
// in pixels), clear of its light and its label.
struct PictureBox {
    int left, top, right, bottom;
};

// The pixels of a box that a sparkle lights: brighter than the picture's flat colour (the most
// common one in the box) in every channel, and blue enough that no yellow firefly counts.
int sparklePixels(const std::string& shot, const PictureBox& box) {
    engine::Image image;
    if (!image.initWithImageFile(shot)) return -1;
    auto pixel = [&](int x, int y) {
        return image.getData() + (static_cast<size_t>(y) * image.getWidth() + x) * 4;
    };
    std::map<uint32_t, int> colours;
    for (int y = box.top; y < box.bottom && y < image.getHeight(); ++y) {
        for (int x = box.left; x < box.right && x < image.getWidth(); ++x) {
            const uint8_t* p = pixel(x, y);
            ++colours[p[0] << 16 | p[1] << 8 | p[2]];
        }
    }
    if (colours.empty()) return -1;
    const uint32_t flat = std::max_element(colours.begin(), colours.end(), [](const auto& a, const auto& b) {
                              return a.second < b.second;
                          })->first;
    const int flatChannels[3] = {static_cast<int>(flat >> 16 & 0xff), static_cast<int>(flat >> 8 & 0xff),
                                 static_cast<int>(flat & 0xff)};
    int count = 0;
    for (int y = box.top; y < box.bottom && y < image.getHeight(); ++y) {
        for (int x = box.left; x < box.right && x < image.getWidth(); ++x) {
            const uint8_t* p = pixel(x, y);
            bool lit = p[2] >= kSparkleBlue;
            for (int c = 0; c < 3; ++c) lit = lit && p[c] >= std::min(flatChannels[c] + kSparkleLift, 250);
            count += lit;
        }
    }
    return count;
}

constexpr PictureBox kPictureBoxes[] = {
    {30, 450, 185, 498}, {290, 125, 420, 230}, {415, 335, 565, 390},
    {895, 155, 1020, 208}, {805, 260, 955, 340}, {545, 625, 690, 720},
};
constexpr int kLitSparkles = 40;
constexpr int kDarkSparkles = 20;

// One stop of the road: the trace line that starts it and the lines that must follow, in order.
// A stop that ends on a shot of the map says which pictures show their sparkle (bit 0 for
// level 1); kNotTheMap for the others.
constexpr int kNotTheMap = -1;
struct RoadStop {
    const char* entered;
    std::vector<const char*> then;
    int sparkles;
};

const RoadStop kRoad[] = {
    {"scene: MainScreen", {"shot: shots/title.png"}, kNotTheMap},
    {"scene: LevelScreen", {"shot: shots/level-map.png"}, 0},
    {"scene: Phase1", {"scene: LevelScreen", "shot: shots/level-map-after-level-1.png"}, 0b000001},
    // Whichever dream the toss chose, then back to the meal's finish.
    {"scene: Phase2_Main",
     {"scene: phase_2_", "scene: Phase2_Main", "scene: LevelScreen", "shot: shots/level-map-after-level-2.png"},
     0b000011},
    // The hot room: the title's first visit chose it.
    {"scene: phase_3_day", {"scene: LevelScreen", "shot: shots/level-map-after-level-3.png"}, 0b000111},
    {"scene: phase_4",
     {"FINALLY WOBBET CAN GO TO SLEEP GOOD NIGHT WOBBET .mp3", "level finish particle.mp3", "scene: LevelScreen",
      "shot: shots/level-map-after-level-4.png"},
     0b001111},
    {"scene: Phase5", {"scene: LevelScreen", "shot: shots/level-map-after-level-5.png"}, 0b011111},
    {"scene: Phase_6",
     {"sound: playEffect GOOD NIGHT JINGLE .mp3", "scene: LevelScreen", "shot: shots/level-map-after-level-6.png"},
     0b111111},
    // The title again starts the progress afresh and turns level 3 to the cold room.
    {"scene: MainScreen", {"shot: shots/after-back.png"}, kNotTheMap},
    {"scene: LevelScreen", {"shot: shots/level-map-again.png"}, 0},
    {"scene: phase_3_night", {"scene: LevelScreen", "shot: shots/level-map-after-cold-room.png"}, 0b000100},
};

void expectSparkles(const std::string& shot, int lit) {
    for (int level = 1; level <= 6; ++level) {
        const PictureBox& box = kPictureBoxes[level - 1];
        const int pixels = sparklePixels(shot, box);
        if (lit & (1 << (level - 1))) {
            EXPECT_GT(pixels, kLitSparkles) << shot << " picture " << level;
        } else {
            EXPECT_GE(pixels, 0) << shot;
            EXPECT_LT(pixels, kDarkSparkles) << shot << " picture " << level;
        }
    }
}

HostRun playHeadless(const TempDir& dir, const std::string& script, const std::string& more = "") {
    return runHost("--headless --trace --seed 1 --data-dir '" + dir.file("data") + "' --script '" + script +
                       "' --assets '" + BEDTIME_ASSETS_DIR + "' " + more,
                   dir.path());
}

// The bundled road plays from launch through every level, the title again and level 3's other
// room, headless, each level back on the map by itself, and leaves its screenshots where the
// script names them. Chance (the dream, the fireflies, the mosquitoes) is seeded. Only the
// frames its shots save are drawn.
TEST(CommandLine, RoadScriptPlaysHeadlessToItsEnd) {
    TempDir dir;
    const HostRun run = playHeadless(dir, BEDTIME_ROAD_SCRIPT, "--draw-shots-only");
    ASSERT_EQ(run.status, 0) << run.output;
    size_t at = 0;
    for (const RoadStop& stop : kRoad) {
        SCOPED_TRACE(stop.entered);
        at = run.output.find(stop.entered, at);
        ASSERT_NE(at, std::string::npos) << run.output;
        for (const char* line : stop.then) {
            at = run.output.find(line, at);
            ASSERT_NE(at, std::string::npos) << line << "\n" << run.output;
        }
        if (stop.sparkles == kNotTheMap) continue;
        const std::string shot = stop.then.back() + std::string("shot: ").size();
        expectSparkles(dir.file(shot), stop.sparkles);
    }
}

// The road up to the map after level 1, once with every frame drawn and once drawn only for its
// shots: the game plays alike and the shots hold the same pixels.
TEST(CommandLine, DrawingOnlyTheShotsSavesTheShotsOfEveryFrameDrawn) {
    std::string road;
    std::string error;
    ASSERT_TRUE(engine::FileUtils::readFile(BEDTIME_ROAD_SCRIPT, road, error)) << error;
    const std::string lastShot = "shot shots/level-map-after-level-1.png\n";
    ASSERT_NE(road.find(lastShot), std::string::npos);
    TempDir scripts;
    scripts.write("level-1.txt", road.substr(0, road.find(lastShot) + lastShot.size()));

    TempDir everyFrame, shotsOnly;
    const HostRun drawn = playHeadless(everyFrame, scripts.file("level-1.txt"));
    const HostRun quick = playHeadless(shotsOnly, scripts.file("level-1.txt"), "--draw-shots-only");
    ASSERT_EQ(drawn.status, 0) << drawn.output;
    ASSERT_EQ(quick.status, 0) << quick.output;
    EXPECT_EQ(quick.output, drawn.output);
    for (const char* shot : {"title", "level-map", "level-1", "level-1-finished", "level-map-after-level-1"}) {
        SCOPED_TRACE(shot);
        const std::string name = std::string("shots/") + shot + ".png";
        engine::Image everyFrameShot, shotsOnlyShot;
        ASSERT_TRUE(everyFrameShot.initWithImageFile(everyFrame.file(name)));
        ASSERT_TRUE(shotsOnlyShot.initWithImageFile(shotsOnly.file(name)));
        ASSERT_EQ(shotsOnlyShot.getDataLen(), everyFrameShot.getDataLen());
        EXPECT_TRUE(std::equal(everyFrameShot.getData(), everyFrameShot.getData() + everyFrameShot.getDataLen(),
                               shotsOnlyShot.getData()));
    }
    expectSparkles(shotsOnly.file("shots/level-map-after-level-1.png"), 0b000001);
}

} // namespace

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The host program running beside the test, its output (stdout and stderr) read as it comes.
class HostProcess {
public:
    HostProcess(const std::vector<std::string>& args, const std::string& workingDir) {
        int out[2];
        if (pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            dup2(out[1], STDERR_FILENO);
            close(out[0]);
            close(out[1]);
            if (chdir(workingDir.c_str()) != 0) _exit(127);
            std::vector<char*> argv{const_cast<char*>(BEDTIME_HOST_PROGRAM)};
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(out[1]);
        output_ = out[0];
        fcntl(output_, F_SETFL, O_NONBLOCK);
    }
    ~HostProcess() {
        if (pid_ > 0 && !status_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (output_ >= 0) close(output_);
    }
    HostProcess(const HostProcess&) = delete;
    HostProcess& operator=(const HostProcess&) = delete;

    pid_t pid() const { return pid_; }
    const std::string& output() const { return text_; }

    bool waitForText(const std::string& text, std::chrono::seconds limit) {
        const auto end = Clock::now() + limit;
        while (text_.find(text) == std::string::npos) {
            if (Clock::now() > end || (!read(100ms) && exited())) return text_.find(text) != std::string::npos;
        }
        return true;
    }

    // The exit status once the program has ended by itself within `limit`.
    std::optional<int> waitForExit(std::chrono::milliseconds limit) {
        const auto end = Clock::now() + limit;
        while (!exited() && Clock::now() < end) read(10ms);
        while (read(0ms)) {
        }
        if (!status_ || !WIFEXITED(*status_)) return std::nullopt;
        return WEXITSTATUS(*status_);
    }

private:
    // False at the end of the output, or when nothing came in time.
    bool read(std::chrono::milliseconds wait) {
        pollfd ready{output_, POLLIN, 0};
        if (poll(&ready, 1, static_cast<int>(wait.count())) <= 0) return false;
        char buffer[4096];
        const ssize_t got = ::read(output_, buffer, sizeof buffer);
        if (got <= 0) return false;
        text_.append(buffer, static_cast<size_t>(got));
        return true;
    }
    bool exited() {
        int status = 0;
        if (!status_ && waitpid(pid_, &status, WNOHANG) == pid_) status_ = status;
        return status_.has_value();
    }

    pid_t pid_ = -1;
    int output_ = -1;
    std::string text_;
    std::optional<int> status_;
};

// A headless run of the long road, stopped by a signal once its first screenshot is saved:
// gone within 2 s, with the status a shell gives for that signal and one line saying why,
// its stored settings readable and the screenshot kept.
TEST(CommandLine, SigintOrSigtermEndsAHeadlessRunAtTheEndOfItsFrame) {
    struct Case {
        int signal;
        int status;
        const char* line;
    };
    const Case cases[] = {
        {SIGTERM, 143, "bedtime: stopped by SIGTERM"},
        {SIGINT, 130, "bedtime: stopped by SIGINT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        TempDir dir;
        HostProcess host({"--headless", "--trace", "--seed", "1", "--data-dir", dir.file("data"), "--script",
                          BEDTIME_ROAD_SCRIPT, "--assets", BEDTIME_ASSETS_DIR},
                         dir.path());
        ASSERT_GT(host.pid(), 0);
        ASSERT_TRUE(host.waitForText("shot: shots/title.png\n", 300s)) << host.output();
        ASSERT_EQ(kill(host.pid(), c.signal), 0);
        const std::optional<int> status = host.waitForExit(2s);
        ASSERT_TRUE(status) << "still running 2 s after the signal\n" << host.output();
        EXPECT_EQ(*status, c.status) << host.output();
        EXPECT_NE(host.output().find(c.line), std::string::npos) << host.output();
        EXPECT_EQ(host.output().find("scene: LevelScreen"), std::string::npos);   // the road went no further

        const engine::ValueMap stored = engine::FileUtils::getInstance()->getValueMapFromFile(dir.file("data/UserDefault.plist"));
        EXPECT_TRUE(stored.count("SpineIndex")) << "stored settings unreadable";
        engine::Image shot;
        EXPECT_TRUE(shot.initWithImageFile(dir.file("shots/title.png")));
    }
}

} // namespace
