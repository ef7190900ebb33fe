// The real screens, driven from the start-up hook by the harness: for each moment of the table
// below, one tick without drawing (with its heap allocations), one drawn 1024 x 768 headless
// frame, and a bare SDL program drawing the same number of full-screen pictures, sprites and
// particles as that frame, in the same run, as the reference. Then launch to the first drawn
// title frame, and the peak memory of the whole road script beside a bare SDL program's.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "CountingRenderer.h"
#include "GameHarness.h"
#include "GameRoad.h"
#include "HeadlessRenderer.h"
#include "Level1Moment.h"
#include "Level2Moment.h"
#include "Level3Moment.h"
#include "Level4Moment.h"
#include "Level5Moment.h"
#include "Level6Moment.h"
#include "MenuTesting.h"
#include "TempDir.h"
#include "engine/Director.h"
#include "engine/SdlRenderer.h"
#include "engine/Texture.h"
#include "menus/MainScreen.h"

namespace {

using engine::Director;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr const char* kBareSdlPeakArgument = "--bare-sdl-peak";

// ---- Moments: a name and the play from a fresh harness to it. Each level adds its row. ----

struct Moment {
    const char* name;
    void (*playTo)(GameHarness& game);
};

void playToTitle(GameHarness& game) { startToTitle(game); }
void playToLevelMap(GameHarness& game) { titleToMap(game, startToTitle(game)); }

constexpr Moment kMoments[] = {
    {"title", playToTitle},
    {"level_map", playToLevelMap},
    {"level_1_band", playToLevel1BusiestMoment},
    {"level_2_fireworks", playToLevel2BusiestMoment},
    {"level_3_hot_room_leaf", playToLevel3BusiestMoment},
    {"level_4_fireflies", playToLevel4BusiestMoment},
    {"level_5_hunt", playToLevel5BusiestMoment},
    {"level_6_toys", playToLevel6BusiestMoment},
};

// A moment is reached once a screen's own layer runs, with no scene change on its way.
bool atRest() { return GameHarness::runningLayer() && !Director::getInstance()->isSceneChangePending(); }

// The game of the benchmark running now, brought afresh to its moment for each benchmark: a
// moment lasts only so long (a finish leaves for the map), so each measures the same window of
// ticks from it. The game ends before the program does: the engine's singletons it drives go at
// exit in no set order.
std::unique_ptr<GameHarness> held;

// Ticks measured from a moment: a quarter of a second, within every moment's own length.
constexpr int kWindowTicks = 15;

void releaseGame() { held.reset(); }

GameHarness* gameAt(const Moment& moment) {
    releaseGame();
    menus_testing::resetSharedState();
    held = std::make_unique<GameHarness>();
    held->drawEvery(1);   // as on a phone: the moment's pictures are uploaded by the time it is measured
    moment.playTo(*held);
    return atRest() ? held.get() : nullptr;
}

// ---- What a frame holds, counted the way the reference draws it ----

struct FrameContent {
    int pictures = 0;          // quads over half the frame or more
    int sprites = 0;
    double spriteArea = 0;     // all sprites together, in pixels
    int particles = 0;         // small quads of a many-quad draw
    double particleArea = 0;   // all particles together, in pixels
};

class CensusRenderer : public CountingRenderer {
public:
    FrameContent content;

    void drawTriangles(const engine::Texture2D*, const engine::Vertex* vertices, int vertexCount,
                       const uint16_t* indices, int indexCount, engine::BlendFunc) override {
        const bool quads = indices && indexCount % 6 == 0 && vertexCount == indexCount / 6 * 4;
        if (!quads) {
            addSprite(triangleArea(vertices, indices, indexCount));
            return;
        }
        const int count = vertexCount / 4;
        for (int q = 0; q < count; ++q) {
            const double area = quadArea(vertices + 4 * q);
            if (count > 1 && area <= kParticleArea) {
                ++content.particles;
                content.particleArea += area;
            } else if (area >= 0.5 * kWidth * kHeight) {
                ++content.pictures;
            } else {
                addSprite(area);
            }
        }
    }

private:
    static constexpr double kParticleArea = 32.0 * 32.0;

    void addSprite(double area) {
        ++content.sprites;
        content.spriteArea += area;
    }
    static double cross(engine::Vec2 a, engine::Vec2 b, engine::Vec2 c) {
        return std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    static double quadArea(const engine::Vertex* v) {
        return cross(v[0].position, v[1].position, v[2].position) + cross(v[0].position, v[2].position, v[3].position);
    }
    static double triangleArea(const engine::Vertex* v, const uint16_t* indices, int indexCount) {
        double area = 0;
        for (int i = 0; indices && i + 2 < indexCount; i += 3)
            area += cross(v[indices[i]].position, v[indices[i + 1]].position, v[indices[i + 2]].position);
        return area;
    }
};

FrameContent contentOf(const Moment& moment) {
    static std::vector<std::pair<const Moment*, FrameContent>> known;
    for (const auto& [m, content] : known)
        if (m == &moment) return content;
    GameHarness* game = gameAt(moment);
    if (!game) return {};
    CensusRenderer census;
    Director::getInstance()->setRenderer(&census);
    game->ticks(1);
    Director::getInstance()->setRenderer(&headlessRenderer());
    known.emplace_back(&moment, census.content);
    return census.content;
}

void reportContent(benchmark::State& state, const FrameContent& content) {
    state.counters["pictures"] = content.pictures;
    state.counters["sprites"] = content.sprites;
    state.counters["particles"] = content.particles;
    state.counters["particle_side"] = content.particles ? std::sqrt(content.particleArea / content.particles) : 0;
}

// ---- The game's benchmarks ----

void tickWithoutDrawing(benchmark::State& state, const Moment* moment) {
    GameHarness* game = gameAt(*moment);
    if (!game) {
        state.SkipWithError("the moment was not reached");
        return;
    }
    Director& director = *Director::getInstance();
    director.setRenderer(nullptr);
    director.tick(GameHarness::kTick);
    const long before = bench::allocations.load();
    for (auto _ : state) director.tick(GameHarness::kTick);
    const long made = bench::allocations.load() - before;
    director.setRenderer(&headlessRenderer());
    // What a screen's timers start (its actions, sounds) may allocate; the rest of the tick may not.
    state.counters["allocs_per_tick"] = static_cast<double>(made) / static_cast<double>(state.iterations());
}

void drawnFrame(benchmark::State& state, const Moment* moment) {
    const FrameContent content = contentOf(*moment);
    GameHarness* game = gameAt(*moment);
    if (!game) {
        state.SkipWithError("the moment was not reached");
        return;
    }
    engine::SdlRenderer& renderer = headlessRenderer();
    for (auto _ : state) {
        Director::getInstance()->tick(GameHarness::kTick);
        renderer.finish();
    }
    reportContent(state, content);
    if (const char* shot = std::getenv("BENCH_SCENES_FRAME")) game->saveFrame(std::string(shot) + moment->name + ".png");
}

// ---- The reference: a bare SDL program on the same driver ----

class BareSdl {
public:
    BareSdl() {
        window_ = SDL_CreateWindow("reference", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
        if (window_) renderer_ = SDL_CreateRenderer(window_, openGlDriver(), SDL_RENDERER_ACCELERATED);
    }
    ~BareSdl() {
        for (SDL_Texture* texture : pictures_) SDL_DestroyTexture(texture);
        if (sprite_) SDL_DestroyTexture(sprite_);
        if (spark_) SDL_DestroyTexture(spark_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
    }
    bool ok() const { return renderer_ != nullptr; }

    // The content to draw: pictures over the whole frame, sprites as squares of the frame's
    // mean sprite area, particles as squares of their mean area in one draw.
    void load(const FrameContent& content) {
        content_ = content;
        while (static_cast<int>(pictures_.size()) < content.pictures)
            pictures_.push_back(texture(kWidth, kHeight, static_cast<uint8_t>(60 + 40 * pictures_.size())));
        if (!sprite_) sprite_ = texture(100, 100, 200);
        if (!spark_) spark_ = texture(16, 16, 255);
        SDL_SetTextureBlendMode(spark_, SDL_BLENDMODE_ADD);
        const int side = content.sprites ? static_cast<int>(std::sqrt(content.spriteArea / content.sprites)) : 0;
        sprites_.clear();
        for (int i = 0; i < content.sprites; ++i)
            sprites_.push_back({(i * 97) % (kWidth - side + 1), (i * 61) % (kHeight - side + 1), side, side});
        buildParticles(content.particles, content.particles ? std::sqrt(content.particleArea / content.particles) : 0);
    }

    void drawFrame() {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        for (int i = 0; i < content_.pictures; ++i) SDL_RenderCopy(renderer_, pictures_[i], nullptr, nullptr);
        for (size_t i = 0; i < sprites_.size(); ++i)
            SDL_RenderCopyEx(renderer_, sprite_, nullptr, &sprites_[i], static_cast<double>(i % 360), nullptr, SDL_FLIP_NONE);
        if (!particles_.empty())
            SDL_RenderGeometry(renderer_, spark_, particles_.data(), static_cast<int>(particles_.size()),
                               particleIndices_.data(), static_cast<int>(particleIndices_.size()));
        // As the game's frame: wait until it is drawn.
        uint8_t pixel[4];
        const SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_RGBA32, pixel, 4);
    }

private:
    static int openGlDriver() {
        for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
            SDL_RendererInfo info;
            if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, "opengl") == 0) return i;
        }
        return -1;
    }

    SDL_Texture* texture(int width, int height, uint8_t shade) {
        std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
        for (size_t i = 0; i < rgba.size(); i += 4) {
            rgba[i] = shade;
            rgba[i + 1] = static_cast<uint8_t>(i / 4 % 251);
            rgba[i + 2] = static_cast<uint8_t>(255 - shade);
            rgba[i + 3] = static_cast<uint8_t>(i / 4 % 3 ? 255 : 160);
        }
        SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
        SDL_UpdateTexture(t, nullptr, rgba.data(), width * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        return t;
    }

    void buildParticles(int count, double side) {
        const auto d = static_cast<float>(side);
        particles_.clear();
        particleIndices_.clear();
        for (int i = 0; i < count; ++i) {
            const float x = static_cast<float>((i * 37) % kWidth), y = static_cast<float>((i * 53) % kHeight);
            const int base = static_cast<int>(particles_.size());
            const SDL_Color c{255, 200, 60, 200};
            particles_.push_back({{x, y}, c, {0, 0}});
            particles_.push_back({{x + d, y}, c, {1, 0}});
            particles_.push_back({{x + d, y + d}, c, {1, 1}});
            particles_.push_back({{x, y + d}, c, {0, 1}});
            for (int k : {0, 1, 2, 0, 2, 3}) particleIndices_.push_back(base + k);
        }
    }

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::vector<SDL_Texture*> pictures_;
    SDL_Texture* sprite_ = nullptr;
    SDL_Texture* spark_ = nullptr;
    FrameContent content_;
    std::vector<SDL_Rect> sprites_;
    std::vector<SDL_Vertex> particles_;
    std::vector<int> particleIndices_;
};

void referenceFrame(benchmark::State& state, const Moment* moment) {
    const FrameContent content = contentOf(*moment);
    headlessRenderer();   // the video subsystem, started as the game starts it
    BareSdl bare;
    if (!bare.ok()) {
        state.SkipWithError("no bare SDL renderer");
        return;
    }
    bare.load(content);
    bare.drawFrame();
    for (auto _ : state) bare.drawFrame();
    reportContent(state, content);
}

// ---- Launch, and memory over the road ----

// The start-up hook and the launch step to the first frame the title is drawn in, with nothing
// in the texture cache, as a fresh process starts.
void BM_LaunchToFirstTitleFrame(benchmark::State& state) {
    engine::SdlRenderer& renderer = headlessRenderer();
    std::unique_ptr<GameHarness> game;
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game.reset();
        engine::TextureCache::getInstance()->removeAllTextures();
        menus_testing::resetSharedState();
        game = std::make_unique<GameHarness>();
        game->drawEvery(1);
        state.ResumeTiming();
        game->startGame();
        for (frames = 0; frames < 600 && !runningLayer<MainScreen>(); ++frames) game->ticks(1);
        renderer.finish();
    }
    if (!runningLayer<MainScreen>()) state.SkipWithError("the title never came");
    // Every frame of the splash is drawn and waited for, as a presented one is: on a busy
    // machine the driver's drawing threads, not the game, set most of this time.
    state.counters["frames"] = frames;
}
BENCHMARK(BM_LaunchToFirstTitleFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

// The largest resident memory of a child program, in megabytes; negative when it failed.
double childPeakMegabytes(const std::vector<std::string>& args, const std::string& folder) {
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        // A benchmark stopped by a signal takes its child along, even one that ended at once.
        if (prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || getppid() != parent) _exit(127);
        if (chdir(folder.c_str()) != 0) _exit(127);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (!std::freopen("/dev/null", "w", stdout)) _exit(127);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

std::string selfPath() {
    std::vector<char> path(4096);
    const ssize_t n = readlink("/proc/self/exe", path.data(), path.size() - 1);
    return n > 0 ? std::string(path.data(), static_cast<size_t>(n)) : std::string();
}

// The whole road script headless, beside a bare SDL program that holds three full-screen
// pictures and draws them with 200 sprites and 500 12-pixel particles for as many frames.
void BM_RoadPeakMemory(benchmark::State& state) {
    TempDir folder;
    double road = 0, bare = 0;
    for (auto _ : state) {
        road = childPeakMegabytes({BEDTIME_HOST_PROGRAM, "--headless", "--script", BEDTIME_ROAD_SCRIPT, "--data-dir",
                                   folder.file("data")},
                                  folder.path());
        bare = childPeakMegabytes({selfPath(), kBareSdlPeakArgument}, folder.path());
    }
    if (road < 0 || bare < 0) {
        state.SkipWithError("a child program failed");
        return;
    }
    state.counters["road_peak_MB"] = road;
    state.counters["bare_sdl_peak_MB"] = bare;
    state.counters["over_bare_MB"] = road - bare;
}
BENCHMARK(BM_RoadPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

// The child of BM_RoadPeakMemory.
int runBareSdlPeak() {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");   // SIGINT and SIGTERM keep their default action
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    int status = 1;
    {
        BareSdl bare;
        if (bare.ok()) {
            bare.load({3, 200, 200.0 * 100 * 100, 500, 500.0 * 12 * 12});
            for (int frame = 0; frame < 600; ++frame) bare.drawFrame();
            status = 0;
        }
    }
    SDL_Quit();
    return status;
}

void registerMoments() {
    for (const Moment& moment : kMoments) {
        const std::string name = moment.name;
        benchmark::RegisterBenchmark(("BM_Tick/" + name).c_str(), tickWithoutDrawing, &moment)
            ->Unit(benchmark::kMicrosecond)
            ->Iterations(kWindowTicks);
        benchmark::RegisterBenchmark(("BM_DrawnFrame/" + name).c_str(), drawnFrame, &moment)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(kWindowTicks);
        benchmark::RegisterBenchmark(("BM_BareSdlFrame/" + name).c_str(), referenceFrame, &moment)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(1.0);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], kBareSdlPeakArgument) == 0) return runBareSdlPeak();
    registerMoments();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    releaseGame();
    benchmark::Shutdown();
    return 0;
}
