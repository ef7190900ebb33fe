// The real screens, driven from the start-up hook by the harness: for each moment of the table
// below, one tick without drawing (with its heap allocations), one drawn 1024 x 768 headless
// frame, and, in the same run as the reference, a bare SDL program drawing what a census of the
// game's frames over the same window counted, frame by frame: their pictures, sprites, skeleton
// triangles and particles, each of the same area and in as many calls, leaving out what the game
// drew outside the view. Then launch to the first drawn
// title frame, and the peak memory of the whole road script beside a bare SDL program's.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

// Areas are what shows in the view, in pixels; a draw that shows nothing is left out. A
// picture number tells apart the textures a frame draws a kind of thing from: draws of one
// texture in a row are one driver call, as SDL joins them.
struct SpriteCall {
    double area = 0;
    int picture = 0;
};

struct GeometryCall {
    int triangles = 0;
    double area = 0;
    int picture = 0;
};

struct ParticleCall {
    int count = 0;
    double area = 0;   // all its particles together
    int picture = 0;
};

struct FrameContent {
    std::vector<double> pictures;     // single quads over half the frame or more, a texture each
    std::vector<SpriteCall> sprites;  // the other single quads
    std::vector<GeometryCall> skeletons;
    std::vector<ParticleCall> particles;
    int leftOut = 0;                  // draws the game issued that show nothing
};

// The part of a triangle inside the frame (its polygon clipped edge by edge), in pixels.
double visibleArea(engine::Vec2 a, engine::Vec2 b, engine::Vec2 c) {
    std::vector<engine::Vec2> polygon = {a, b, c};
    const auto clip = [&](auto inside, auto cut) {
        std::vector<engine::Vec2> kept;
        for (size_t i = 0; i < polygon.size(); ++i) {
            const engine::Vec2 p = polygon[i], q = polygon[(i + 1) % polygon.size()];
            if (inside(p)) kept.push_back(p);
            if (inside(p) != inside(q)) kept.push_back(cut(p, q));
        }
        polygon = std::move(kept);
    };
    const auto atX = [](float x) {
        return [x](engine::Vec2 p, engine::Vec2 q) { return engine::Vec2(x, p.y + (q.y - p.y) * (x - p.x) / (q.x - p.x)); };
    };
    const auto atY = [](float y) {
        return [y](engine::Vec2 p, engine::Vec2 q) { return engine::Vec2(p.x + (q.x - p.x) * (y - p.y) / (q.y - p.y), y); };
    };
    clip([](engine::Vec2 p) { return p.x >= 0; }, atX(0));
    clip([](engine::Vec2 p) { return p.x <= kWidth; }, atX(kWidth));
    clip([](engine::Vec2 p) { return p.y >= 0; }, atY(0));
    clip([](engine::Vec2 p) { return p.y <= kHeight; }, atY(kHeight));
    double twice = 0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const engine::Vec2 p = polygon[i], q = polygon[(i + 1) % polygon.size()];
        twice += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
    }
    return std::abs(twice) / 2;
}

class CensusRenderer : public CountingRenderer {
public:
    FrameContent content;

    void startFrame() {
        content = {};
        for (auto& seen : seen_) seen.clear();
    }

    void drawTriangles(const engine::Texture2D* texture, const engine::Vertex* vertices, int vertexCount,
                       const uint16_t* indices, int indexCount, engine::BlendFunc) override {
        if (!indices || indexCount < 3) return;
        double area = 0;
        for (int i = 0; i + 2 < indexCount; i += 3)
            area += visibleArea(vertices[indices[i]].position, vertices[indices[i + 1]].position,
                                vertices[indices[i + 2]].position);
        if (area <= 0) {
            ++content.leftOut;
            return;
        }
        if (vertexCount == 4 && indexCount == 6 && area >= 0.5 * kWidth * kHeight) {
            content.pictures.push_back(area);
            return;
        }
        if (vertexCount == 4 && indexCount == 6) {
            content.sprites.push_back({area, pictureNumber(kSprite, texture)});
            return;
        }
        if (wholePictureQuads(vertices, vertexCount, indexCount)) {
            content.particles.push_back({vertexCount / 4, area, pictureNumber(kParticle, texture)});
            return;
        }
        content.skeletons.push_back({indexCount / 3, area, pictureNumber(kSkeleton, texture)});
    }

private:
    enum Kind { kSprite, kSkeleton, kParticle, kKinds };
    std::vector<const engine::Texture2D*> seen_[kKinds];   // this frame's, by kind

    int pictureNumber(Kind kind, const engine::Texture2D* texture) {
        std::vector<const engine::Texture2D*>& seen = seen_[kind];
        const auto it = std::find(seen.begin(), seen.end(), texture);
        if (it != seen.end()) return static_cast<int>(it - seen.begin());
        seen.push_back(texture);
        return static_cast<int>(seen.size()) - 1;
    }

    // A particle system's draw: quads that each show the whole of its picture (a skeleton's
    // quads show parts of an atlas page).
    static bool wholePictureQuads(const engine::Vertex* vertices, int vertexCount, int indexCount) {
        if (vertexCount % 4 != 0 || indexCount != vertexCount / 4 * 6) return false;
        for (int q = 0; q < vertexCount; q += 4) {
            float minU = 1, maxU = 0, minV = 1, maxV = 0;
            for (int k = q; k < q + 4; ++k) {
                minU = std::min(minU, vertices[k].texCoord.x);
                maxU = std::max(maxU, vertices[k].texCoord.x);
                minV = std::min(minV, vertices[k].texCoord.y);
                maxV = std::max(maxV, vertices[k].texCoord.y);
            }
            if (minU != 0 || maxU != 1 || minV != 0 || maxV != 1) return false;
        }
        return true;
    }
};

// Every frame of the measured window, as the game draws them from a fresh arrival: things move
// into and out of the view within it.
using WindowContent = std::vector<FrameContent>;

const WindowContent& contentOf(const Moment& moment) {
    static std::vector<std::pair<const Moment*, WindowContent>> known;
    for (const auto& [m, content] : known)
        if (m == &moment) return content;
    WindowContent frames;
    if (GameHarness* game = gameAt(moment)) {
        CensusRenderer census;
        Director::getInstance()->setRenderer(&census);
        for (int tick = 0; tick < kWindowTicks; ++tick) {
            census.startFrame();
            game->ticks(1);
            frames.push_back(census.content);
        }
        Director::getInstance()->setRenderer(&headlessRenderer());
    }
    known.emplace_back(&moment, std::move(frames));
    return known.back().second;
}

// Each count as a mean over the window's frames.
void reportContent(benchmark::State& state, const WindowContent& frames) {
    double pictures = 0, sprites = 0, skeletonCalls = 0, triangles = 0, particleCalls = 0, particles = 0, leftOut = 0;
    for (const FrameContent& content : frames) {
        pictures += static_cast<double>(content.pictures.size());
        sprites += static_cast<double>(content.sprites.size());
        skeletonCalls += static_cast<double>(content.skeletons.size());
        particleCalls += static_cast<double>(content.particles.size());
        leftOut += content.leftOut;
        for (const GeometryCall& call : content.skeletons) triangles += call.triangles;
        for (const ParticleCall& call : content.particles) particles += call.count;
    }
    const double n = frames.empty() ? 1 : static_cast<double>(frames.size());
    state.counters["pictures"] = pictures / n;
    state.counters["sprites"] = sprites / n;
    state.counters["skeleton_calls"] = skeletonCalls / n;
    state.counters["skeleton_triangles"] = triangles / n;
    state.counters["particle_calls"] = particleCalls / n;
    state.counters["particles"] = particles / n;
    state.counters["left_out"] = leftOut / n;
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
    const WindowContent& content = contentOf(*moment);
    GameHarness* game = gameAt(*moment);
    if (!game) {
        state.SkipWithError("the moment was not reached");
        return;
    }
    engine::SdlRenderer& renderer = headlessRenderer();
    const long batches = renderer.getBatchesDrawn();
    for (auto _ : state) {
        Director::getInstance()->tick(GameHarness::kTick);
        renderer.finish();
    }
    reportContent(state, content);
    state.counters["batches"] = static_cast<double>(renderer.getBatchesDrawn() - batches) / static_cast<double>(state.iterations());
    if (const char* shot = std::getenv("BENCH_SCENES_FRAME")) game->saveFrame(std::string(shot) + moment->name + ".png");
}

// ---- The reference: a bare SDL program on the same driver ----

// Each moment's own census drawn plainly: every picture a full-width copy of its area, every
// sprite a copy of a turned square of its area, every skeleton call one geometry call of as
// many triangles over the same area, every particle call one additive geometry call of as many
// squares; each from a texture of its own where the game's frame draws from one of its own,
// every texture sampled linearly, as the game's are.
class BareSdl {
public:
    BareSdl() {
        window_ = SDL_CreateWindow("reference", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
        if (window_) renderer_ = SDL_CreateRenderer(window_, openGlDriver(), SDL_RENDERER_ACCELERATED);
    }
    ~BareSdl() {
        for (const auto* kind : {&pictureTextures_, &spriteTextures_, &pageTextures_, &sparkTextures_})
            for (SDL_Texture* texture : *kind) SDL_DestroyTexture(texture);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
    }
    bool ok() const { return renderer_ != nullptr; }

    // The frames to draw in turn.
    void load(const WindowContent& content) {
        frames_.clear();
        for (const FrameContent& frame : content) {
            while (pictureTextures_.size() < frame.pictures.size())
                pictureTextures_.push_back(texture(kWidth, kHeight, static_cast<uint8_t>(60 + 40 * pictureTextures_.size())));
            Frame& f = frames_.emplace_back();
            f.pictures = pictures(frame.pictures);
            f.sprites = sprites(frame.sprites);
            for (const SpriteCall& sprite : frame.sprites) f.spriteTextures.push_back(spriteTexture(sprite.picture));
            for (size_t i = 0; i < frame.skeletons.size(); ++i) {
                const GeometryCall& call = frame.skeletons[i];
                f.skeletons.push_back({triangles(call.triangles, call.area, i, 8), pageTexture(call.picture)});
            }
            for (size_t i = 0; i < frame.particles.size(); ++i) {
                const ParticleCall& call = frame.particles[i];
                f.particles.push_back({triangles(2 * call.count, call.area, i, 1), sparkTexture(call.picture)});
            }
        }
    }

    void drawFrame(size_t index) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        if (!frames_.empty()) draw(frames_[index % frames_.size()]);
        // As the game's frame: wait until it is drawn.
        uint8_t pixel[4];
        const SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_RGBA32, pixel, 4);
    }

private:
    struct Sprite {
        SDL_FRect rect;
        double angle;
    };
    struct Geometry {
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    };
    struct TexturedGeometry {
        Geometry geometry;
        SDL_Texture* texture = nullptr;
    };
    struct Frame {
        std::vector<SDL_Rect> pictures;
        std::vector<Sprite> sprites;
        std::vector<SDL_Texture*> spriteTextures;
        std::vector<TexturedGeometry> skeletons;
        std::vector<TexturedGeometry> particles;
    };

    void draw(const Frame& frame) {
        for (size_t i = 0; i < frame.pictures.size(); ++i)
            SDL_RenderCopy(renderer_, pictureTextures_[i], nullptr, &frame.pictures[i]);
        for (size_t i = 0; i < frame.sprites.size(); ++i) {
            const Sprite& sprite = frame.sprites[i];
            SDL_RenderCopyExF(renderer_, frame.spriteTextures[i], nullptr, &sprite.rect, sprite.angle, nullptr,
                              SDL_FLIP_NONE);
        }
        for (const TexturedGeometry& call : frame.skeletons) draw(call.texture, call.geometry);
        for (const TexturedGeometry& call : frame.particles) draw(call.texture, call.geometry);
    }

    // The n-th texture of a kind, made when first asked for.
    SDL_Texture* nth(std::vector<SDL_Texture*>& kind, int n, int side, uint8_t shade, SDL_BlendMode mode) {
        while (static_cast<int>(kind.size()) <= n) {
            kind.push_back(texture(side, side, shade));
            SDL_SetTextureBlendMode(kind.back(), mode);
        }
        return kind[static_cast<size_t>(n)];
    }
    SDL_Texture* spriteTexture(int n) { return nth(spriteTextures_, n, 128, 200, SDL_BLENDMODE_BLEND); }
    SDL_Texture* pageTexture(int n) { return nth(pageTextures_, n, 512, 120, SDL_BLENDMODE_BLEND); }
    SDL_Texture* sparkTexture(int n) { return nth(sparkTextures_, n, 32, 255, SDL_BLENDMODE_ADD); }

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

    static std::vector<SDL_Rect> pictures(const std::vector<double>& areas) {
        std::vector<SDL_Rect> rects;
        for (const double area : areas) {
            const double share = std::min(1.0, area / (static_cast<double>(kWidth) * kHeight));
            const int height = static_cast<int>(std::lround(kHeight * share));
            rects.push_back({0, (kHeight - height) / 2, kWidth, height});
        }
        return rects;
    }

    // Turned by at most 15 degrees, a square of under half the frame still fits in it whole.
    static std::vector<Sprite> sprites(const std::vector<SpriteCall>& calls) {
        std::vector<Sprite> placed;
        for (size_t i = 0; i < calls.size(); ++i) {
            const double side = std::sqrt(calls[i].area);
            const double angle = static_cast<double>(i * 7 % 31) - 15;
            const double radians = angle * M_PI / 180;
            const double half = side / 2 * (std::abs(std::cos(radians)) + std::abs(std::sin(radians)));
            const double cx = spread(i * 97, half, kWidth), cy = spread(i * 61, half, kHeight);
            placed.push_back({{static_cast<float>(cx - side / 2), static_cast<float>(cy - side / 2),
                               static_cast<float>(side), static_cast<float>(side)},
                              angle});
        }
        return placed;
    }

    // A centre at most `half` from neither edge, spread by `seed`.
    static double spread(size_t seed, double half, int length) {
        const double room = length - 2 * half;
        return room <= 0 ? length / 2.0 : half + static_cast<double>(seed % 1009) / 1009 * room;
    }

    // `count` triangles over `area` pixels, in pairs making squares across the frame, each
    // square showing one of `tiles` x `tiles` parts of its picture.
    static Geometry triangles(int count, double area, size_t seed, int tiles) {
        Geometry g;
        const int squares = (count + 1) / 2;
        const auto side = static_cast<float>(std::sqrt(area / (count / 2.0)));
        const float tile = 1.0f / static_cast<float>(tiles);
        for (int q = 0; q < squares; ++q) {
            const auto x = static_cast<float>(spread(seed * 131 + static_cast<size_t>(q) * 37, side / 2.0, kWidth) - side / 2);
            const auto y = static_cast<float>(spread(seed * 71 + static_cast<size_t>(q) * 53, side / 2.0, kHeight) - side / 2);
            const float u = static_cast<float>(q % tiles) * tile, v = static_cast<float>(q / tiles % tiles) * tile;
            const SDL_Color c{255, 230, 200, 220};
            const int base = static_cast<int>(g.vertices.size());
            g.vertices.push_back({{x, y}, c, {u, v}});
            g.vertices.push_back({{x + side, y}, c, {u + tile, v}});
            g.vertices.push_back({{x + side, y + side}, c, {u + tile, v + tile}});
            g.vertices.push_back({{x, y + side}, c, {u, v + tile}});
            for (int k : {0, 1, 2}) g.indices.push_back(base + k);
            if (2 * q + 1 < count)
                for (int k : {0, 2, 3}) g.indices.push_back(base + k);
        }
        return g;
    }

    void draw(SDL_Texture* texture, const Geometry& g) {
        SDL_RenderGeometry(renderer_, texture, g.vertices.data(), static_cast<int>(g.vertices.size()), g.indices.data(),
                           static_cast<int>(g.indices.size()));
    }

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::vector<SDL_Texture*> pictureTextures_;
    std::vector<SDL_Texture*> spriteTextures_;
    std::vector<SDL_Texture*> pageTextures_;
    std::vector<SDL_Texture*> sparkTextures_;
    std::vector<Frame> frames_;
};

void referenceFrame(benchmark::State& state, const Moment* moment) {
    const WindowContent& content = contentOf(*moment);
    headlessRenderer();   // the video subsystem, started as the game starts it
    BareSdl bare;
    if (!bare.ok()) {
        state.SkipWithError("no bare SDL renderer");
        return;
    }
    bare.load(content);
    bare.drawFrame(content.size() - 1);
    size_t frame = 0;
    for (auto _ : state) bare.drawFrame(frame++);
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
            FrameContent content;
            content.pictures.assign(3, static_cast<double>(kWidth) * kHeight);
            content.sprites.assign(200, SpriteCall{100.0 * 100, 0});
            content.particles.push_back({500, 500.0 * 12 * 12});
            bare.load({content});
            for (size_t frame = 0; frame < 600; ++frame) bare.drawFrame(frame);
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
        // The driver draws on threads of its own: the process's CPU time counts their work,
        // which on a busy machine says more than the time the frames took.
        benchmark::RegisterBenchmark(("BM_DrawnFrame/" + name).c_str(), drawnFrame, &moment)
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime()
            ->Iterations(kWindowTicks);
        benchmark::RegisterBenchmark(("BM_BareSdlFrame/" + name).c_str(), referenceFrame, &moment)
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime()
            ->Iterations(4 * kWindowTicks);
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
