// The colouring canvas' tap-to-fill on line pictures of every kind of shape (a page of areas,
// a corridor maze, a narrow strip down the largest page, an open page, thin diagonal lines,
// noise), side by side with OpenCV's floodFill (4-connected, exact colour match) on the same
// picture and seed, after checking that both paint the same points; and a whole tap of the
// canvas itself: sound, marks, fill and the re-upload of its colour layer.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "GameHarness.h"
#include "HeadlessRenderer.h"
#include "TempDir.h"
#include "colouring/CanvasPlanes.h"
#include "colouring/ScanlineFill.h"
#include "colouring/SpriteFloodFill.h"
#include "colouring/Texture2DMutable.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/SdlRenderer.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "kit/Globals.h"

#if BEDTIME_HAS_OPENCV
#include <opencv2/imgproc.hpp>
#endif

using engine::Color4B;

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr Color4B kLine{0, 0, 0, 255};
constexpr Color4B kPaper{255, 255, 255, 255};
// Each iteration fills the same area again, in the other colour.
constexpr Color4B kColours[2] = {{40, 90, 220, 255}, {230, 120, 30, 255}};

// A picture of lines on paper, row 0 at the bottom, and the point tapped.
struct LinePicture {
    int width = kWidth;
    int height = kHeight;
    std::vector<uint8_t> line;   // 1 where the picture has a line
    int seedX = 0;
    int seedY = 0;
    const char* label = "";
    bool isLine(int x, int y) const { return line[static_cast<size_t>(y) * width + x] != 0; }
    void setLine(int x, int y, uint8_t value) { line[static_cast<size_t>(y) * width + x] = value; }
};

// A colouring page of about fifty areas: a frame, rings, boxes and a few crossing strokes, drawn
// three pixels thick; the tap goes into the paper around them, the largest area.
LinePicture colouringPage() {
    LinePicture p;
    p.label = "page of ~50 areas";
    p.line.assign(static_cast<size_t>(kWidth) * kHeight, 0);
    auto plot = [&](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int px = x + dx, py = y + dy;
                if (px >= 0 && px < kWidth && py >= 0 && py < kHeight) p.line[static_cast<size_t>(py) * kWidth + px] = 1;
            }
    };
    auto segment = [&](float x0, float y0, float x1, float y1) {
        const int steps = static_cast<int>(std::hypot(x1 - x0, y1 - y0)) + 1;
        for (int i = 0; i <= steps; ++i) {
            const float t = static_cast<float>(i) / steps;
            plot(static_cast<int>(x0 + (x1 - x0) * t), static_cast<int>(y0 + (y1 - y0) * t));
        }
    };
    auto ring = [&](float cx, float cy, float rx, float ry) {
        const int steps = static_cast<int>(6.3f * std::max(rx, ry)) + 8;
        for (int i = 0; i < steps; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / steps;
            plot(static_cast<int>(cx + rx * std::cos(a)), static_cast<int>(cy + ry * std::sin(a)));
        }
    };
    auto box = [&](float x0, float y0, float x1, float y1) {
        segment(x0, y0, x1, y0);
        segment(x1, y0, x1, y1);
        segment(x1, y1, x0, y1);
        segment(x0, y1, x0, y0);
    };
    box(2, 2, kWidth - 3, kHeight - 3);
    std::mt19937 random(7);
    for (int i = 0; i < 14; ++i) {
        const float cx = 80.0f + static_cast<float>(random() % 860), cy = 80.0f + static_cast<float>(random() % 600);
        const float r = 25.0f + static_cast<float>(random() % 60);
        ring(cx, cy, r, r * 0.7f);
        ring(cx, cy, r * 0.45f, r * 0.3f);
    }
    for (int i = 0; i < 10; ++i) {
        const float x = 40.0f + static_cast<float>(random() % 900), y = 40.0f + static_cast<float>(random() % 650);
        box(x, y, x + 30.0f + static_cast<float>(random() % 90), y + 20.0f + static_cast<float>(random() % 70));
    }
    for (int i = 0; i < 4; ++i)
        segment(static_cast<float>(random() % kWidth), 5, static_cast<float>(random() % kWidth), kHeight - 6);
    // A paper point far from every line.
    for (int y = 10; y < kHeight && !p.seedX; y += 7)
        for (int x = 10; x < kWidth; x += 7) {
            bool clear = true;
            for (int d = -4; d <= 4 && clear; ++d) clear = !p.isLine(x + d, y) && !p.isLine(x, y + d);
            if (clear) {
                p.seedX = x;
                p.seedY = y;
                break;
            }
        }
    return p;
}

// A perfect maze of one-pixel corridors and one-pixel walls over the whole picture: one area
// of about 390 000 points, in runs of one point wherever a corridor turns upright.
LinePicture corridorMaze() {
    LinePicture p;
    p.label = "corridor maze";
    p.line.assign(static_cast<size_t>(kWidth) * kHeight, 1);
    const int cellsX = kWidth / 2, cellsY = kHeight / 2;
    std::vector<uint8_t> seen(static_cast<size_t>(cellsX) * cellsY, 0);
    std::vector<std::pair<int, int>> path{{0, 0}};
    auto open = [&](int x, int y) { p.line[static_cast<size_t>(y) * kWidth + x] = 0; };
    seen[0] = 1;
    open(0, 0);
    std::mt19937 random(11);
    while (!path.empty()) {
        const auto [cx, cy] = path.back();
        int options[4][2];
        int n = 0;
        const int dirs[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& d : dirs) {
            const int nx = cx + d[0], ny = cy + d[1];
            if (nx >= 0 && nx < cellsX && ny >= 0 && ny < cellsY && !seen[static_cast<size_t>(ny) * cellsX + nx]) {
                options[n][0] = nx;
                options[n][1] = ny;
                ++n;
            }
        }
        if (n == 0) {
            path.pop_back();
            continue;
        }
        const int pick = static_cast<int>(random() % n);
        const int nx = options[pick][0], ny = options[pick][1];
        seen[static_cast<size_t>(ny) * cellsX + nx] = 1;
        open(cx + nx, cy + ny);   // the wall between the two cells
        open(2 * nx, 2 * ny);
        path.emplace_back(nx, ny);
    }
    p.seedX = 0;
    p.seedY = 0;
    return p;
}

// A strip three points wide down the largest page the canvas takes: each row the fill reaches
// holds three of its points.
LinePicture narrowStrip() {
    LinePicture p;
    p.label = "3-point strip, 1250 x 770";
    p.width = CanvasPlanes::kMaxWidth;
    p.height = CanvasPlanes::kMaxHeight;
    p.line.assign(static_cast<size_t>(p.width) * p.height, 1);
    for (int y = 0; y < p.height; ++y)
        for (int x = 600; x < 603; ++x) p.setLine(x, y, 0);
    p.seedX = 601;
    p.seedY = p.height / 2;
    return p;
}

// Paper with nothing drawn on it: one area of the whole page.
LinePicture openPage() {
    LinePicture p;
    p.label = "open page";
    p.line.assign(static_cast<size_t>(p.width) * p.height, 0);
    p.seedX = p.width / 2;
    p.seedY = p.height / 2;
    return p;
}

// One-point diagonal lines 16 points apart; the fill takes one band between two of them, a
// staircase of short runs.
LinePicture diagonalLines() {
    LinePicture p;
    p.label = "thin diagonal lines";
    p.line.assign(static_cast<size_t>(p.width) * p.height, 0);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if ((x + y) % 16 == 0) p.setLine(x, y, 1);
    // Halfway between two lines, in the middle of the page: a band across the whole page.
    p.seedY = p.height / 2;
    p.seedX = p.width / 2 + 8 - (p.width / 2 + p.seedY) % 16;
    return p;
}

// Three points in ten are lines, at random: one large area of ragged runs.
LinePicture noise() {
    LinePicture p;
    p.label = "noise, 30% lines";
    p.line.resize(static_cast<size_t>(p.width) * p.height);
    std::mt19937 random(5);
    for (uint8_t& point : p.line) point = random() % 10 < 3 ? 1 : 0;
    p.seedX = p.width / 2;
    p.seedY = p.height / 2;
    p.setLine(p.seedX, p.seedY, 0);
    return p;
}

constexpr int kPictureCount = 6;

const LinePicture& picture(int which) {
    static const LinePicture pictures[kPictureCount] = {colouringPage(), corridorMaze(), narrowStrip(),
                                                        openPage(),      diagonalLines(), noise()};
    return pictures[which];
}

void labelPicture(benchmark::State& state) { state.SetLabel(picture(static_cast<int>(state.range(0))).label); }

void everyPicture(benchmark::internal::Benchmark* b) {
    for (int i = 0; i < kPictureCount; ++i) b->Arg(i);
}

// Our fill's page: the canvas' planes and colour layer holding the picture.
struct FillPage {
    std::vector<Color4B> layer;
    ScanlineFill fill;

    static CanvasPlanes& planes() {
        static CanvasPlanes shared;
        if (!shared.isAllocated()) shared.allocate();
        return shared;
    }
    explicit FillPage(const LinePicture& p) : layer(static_cast<size_t>(p.width) * p.height) {
        CanvasPlanes& planes = FillPage::planes();
        if (!planes.isAllocated()) return;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                const Color4B c = p.isLine(x, y) ? kLine : kPaper;
                planes.current(x, y) = c;
                layer[static_cast<size_t>(y) * p.width + x] = c;
            }
        fill.setPage(&planes, layer.data(), p.width, p.height);
    }
    // One tap, the visited marks cleared inside, as every tap does.
    void tap(const LinePicture& p, Color4B colour) {
        fill.floodFillTexture(p.seedX, p.seedY, colour, false);
        fill.drain();
    }
};

#if BEDTIME_HAS_OPENCV
// The picture as OpenCV takes it, row 0 at the top.
cv::Mat openCvImage(const LinePicture& p) {
    cv::Mat image(p.height, p.width, CV_8UC3);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const uint8_t v = p.isLine(x, y) ? 0 : 255;
            image.at<cv::Vec3b>(p.height - 1 - y, x) = cv::Vec3b(v, v, v);
        }
    return image;
}

cv::Scalar openCvColour(Color4B c) { return cv::Scalar(c.r, c.g, c.b); }

// Both fills paint exactly the same points of the picture.
bool paintTheSamePoints(const LinePicture& p) {
    FillPage ours(p);
    ours.tap(p, kColours[0]);
    cv::Mat theirs = openCvImage(p);
    cv::floodFill(theirs, cv::Point(p.seedX, p.height - 1 - p.seedY), openCvColour(kColours[0]), nullptr, cv::Scalar(),
                  cv::Scalar(), 4);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const bool paintedByUs = ours.layer[static_cast<size_t>(y) * p.width + x] == kColours[0];
            const cv::Vec3b c = theirs.at<cv::Vec3b>(p.height - 1 - y, x);
            const bool paintedByThem = c[0] == kColours[0].r && c[1] == kColours[0].g && c[2] == kColours[0].b;
            if (paintedByUs != paintedByThem) return false;
        }
    return true;
}
#endif

void BM_ScanlineFill(benchmark::State& state) {
    const LinePicture& p = picture(static_cast<int>(state.range(0)));
    if (!FillPage::planes().isAllocated()) {
        state.SkipWithError("no memory");
        return;
    }
#if BEDTIME_HAS_OPENCV
    if (!paintTheSamePoints(p)) {
        state.SkipWithError("the fill and OpenCV's painted different points");
        return;
    }
#endif
    FillPage page(p);
    // Paint it once so that every timed tap finds the other colour.
    page.tap(p, kColours[1]);
    int turn = 0;
    for (auto _ : state) {
        page.tap(p, kColours[turn]);
        turn ^= 1;
        benchmark::DoNotOptimize(page.layer.data());
        benchmark::ClobberMemory();
    }
    labelPicture(state);
}
BENCHMARK(BM_ScanlineFill)->Apply(everyPicture)->Unit(benchmark::kMicrosecond);

#if BEDTIME_HAS_OPENCV
void BM_OpenCvFloodFill(benchmark::State& state) {
    const LinePicture& p = picture(static_cast<int>(state.range(0)));
    cv::Mat image = openCvImage(p);
    const cv::Point seed(p.seedX, p.height - 1 - p.seedY);
    cv::floodFill(image, seed, openCvColour(kColours[1]), nullptr, cv::Scalar(), cv::Scalar(), 4);
    int turn = 0;
    for (auto _ : state) {
        cv::floodFill(image, seed, openCvColour(kColours[turn]), nullptr, cv::Scalar(), cv::Scalar(), 4);
        turn ^= 1;
        benchmark::DoNotOptimize(image.data);
        benchmark::ClobberMemory();
    }
    labelPicture(state);
}
BENCHMARK(BM_OpenCvFloodFill)->Apply(everyPicture)->Unit(benchmark::kMicrosecond);
#endif

// The canvas as its owner sets it up: the picture written as a file, loaded as a line page.
struct CanvasPage {
    GameHarness harness;
    TempDir files;
    SpriteFloodFill* canvas = nullptr;

    explicit CanvasPage(const LinePicture& p) {
        My_ScreenSize = kDesignSize;
        std::vector<uint8_t> rgba(static_cast<size_t>(kWidth) * kHeight * 4, 255);
        // Files are top row first; the picture's row 0 is its bottom.
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (p.isLine(x, y)) std::fill_n(&rgba[(static_cast<size_t>(kHeight - 1 - y) * kWidth + x) * 4], 3, 0);
        engine::Image page;
        page.initWithRawData(rgba.data(), kWidth, kHeight);
        page.saveToFile(files.file("page.png"));
        const uint8_t white[4] = {255, 255, 255, 255};
        engine::Image brush;
        brush.initWithRawData(white, 1, 1);
        brush.saveToFile(files.file("Pencil_Brush.png"));
        brush.saveToFile(files.file("overlay.png"));
        std::filesystem::copy_file(std::string(BEDTIME_FIXTURES_DIR) + "/tone.mp3", files.file("Color fill tap.mp3"));
        engine::FileUtils::getInstance()->addSearchPath(files.path());
        engine::Scene* scene = harness.runScene();
        canvas = SpriteFloodFill::create();
        scene->addChild(canvas);
        canvas->createTexture(engine::Sprite::create(files.file("page.png")), files.file("page.png"));
        canvas->Change_Picture(files.file("page.png"), "overlay.png", kLine);
    }
    ~CanvasPage() { My_ScreenSize = {}; }
};

// A whole tap: the tap sound, the marks cleared, the fill, and the colour layer sent to the
// GPU again (apply() asks for it; the renderer does it here, as the next frame would).
void BM_CanvasTap(benchmark::State& state) {
    const LinePicture& p = picture(static_cast<int>(state.range(0)));
    CanvasPage page(p);
    if (!page.canvas || !page.canvas->hasPage()) {
        state.SkipWithError("no page");
        return;
    }
    engine::SdlRenderer& renderer = headlessRenderer();
    const engine::Vec2 seed(p.seedX + 0.5f, p.seedY + 0.5f);
    page.canvas->fillFromPoint(seed, kColours[1]);
    int turn = 0;
    int taps = 0;
    for (auto _ : state) {
        page.canvas->fillFromPoint(seed, kColours[turn]);
        renderer.uploadTexture(page.canvas->getColourLayer());
        turn ^= 1;
        // The sound engine remembers every call; keep that out of the measure.
        if (++taps % 256 == 0) {
            state.PauseTiming();
            page.harness.audio().reset();
            state.ResumeTiming();
        }
    }
    labelPicture(state);
}
BENCHMARK(BM_CanvasTap)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
