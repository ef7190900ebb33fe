/*
 * Runs the scan-line flood fill on small in-memory pages and checks the pixels it leaves, against
 * pictures written out by hand or against a slow breadth-first fill. Page keeps the canvas planes
 * and the colour layer in step: allocate sizes the page and hands both to the fill, set writes a
 * pixel to both, and tap runs a whole fill so that a test can read the result at once. Row y = 0
 * is the bottom one, while the written pictures start at the top. The last test exercises the
 * range stack alone.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "colouring/CanvasPlanes.h"
#include "colouring/FillRangeStack.h"
#include "colouring/ScanlineFill.h"

using engine::Color4B;

namespace {

constexpr Color4B kLine{0, 0, 0, 255};
constexpr Color4B kPaper{255, 255, 255, 255};
constexpr Color4B kBlue{20, 40, 200, 255};
// Same red, green and blue as kPaper, so a comparison that leaves out alpha cannot tell an erased
// pixel from paper.
constexpr Color4B kErased{255, 255, 255, 0};

// A page in memory: the canvas planes and a colour layer, as the canvas holds them.
struct Page {
    CanvasPlanes planes;
    std::vector<Color4B> layer;
    ScanlineFill fill;
    int width = 0;
    int height = 0;

    // Rows top to bottom as written; '#' is a line, '.' paper, 'g' dark grey, 'b' blue.
    explicit Page(const std::vector<std::string>& rows) { load(rows); }
    Page() = default;

    // Planes are allocated once; a smaller page reuses them.
    void allocate(int w, int h) {
        width = w;
        height = h;
        if (!planes.isAllocated()) {
            EXPECT_TRUE(planes.allocate());
        }
        // assign may move the layer to new storage, so setPage has to follow it on every call to
        // get the current pointer. Callers then write every pixel of the page through set.
        layer.assign(static_cast<size_t>(w) * h, Color4B{0, 0, 0, 0});
        EXPECT_TRUE(fill.setPage(&planes, layer.data(), w, h));
    }

    void load(const std::vector<std::string>& rows) {
        // The first row gives the width, so the list must not be empty and no row may be shorter
        // than the first. The last string becomes y = 0: with six rows, y = 2 is rows[3].
        allocate(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) set(x, y, colourOf(rows[height - 1 - y][x]));
    }

    static Color4B colourOf(char c) {
        switch (c) {
        case '#': return kLine;
        case 'g': return {5, 5, 5, 255};
        case 'b': return kBlue;
        default: return kPaper;
        }
    }

    void set(int x, int y, Color4B c) {
        planes.current(x, y) = c;
        layer[static_cast<size_t>(y) * width + x] = c;
    }
    Color4B at(int x, int y) const { return planes.current(x, y); }
    Color4B layerAt(int x, int y) const { return layer[static_cast<size_t>(y) * width + x]; }

    // False means the fill refused the seed, and then nothing is drained. After true the planes
    // and the layer are ready to be compared.
    bool tap(int x, int y, Color4B colour, bool eraser = false) {
        if (!fill.floodFillTexture(x, y, colour, eraser)) return false;
        fill.drain();
        return true;
    }

    // The picture as characters: '#' line, '.' paper, '*' painted with `paint`.
    std::vector<std::string> picture(Color4B paint) const {
        // A '?' left in the result marks a colour that is none of the three, such as the dark grey
        // (5, 5, 5), so stray paint shows up in a comparison.
        std::vector<std::string> rows(height, std::string(width, '?'));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const Color4B c = at(x, y);
                char ch = '?';
                if (c == kLine) ch = '#';
                else if (c == kPaper) ch = '.';
                else if (c == paint) ch = '*';
                rows[height - 1 - y][x] = ch;
            }
        }
        return rows;
    }
};

// The plain breadth-first fill the scan-line fill must agree with.
void referenceFill(Page& page, int sx, int sy, Color4B colour, bool eraser) {
    // Copied before painting starts, because the seed pixel is the first to be overwritten and its
    // neighbours are compared with the old colour.
    const Color4B seed = page.at(sx, sy);
    auto sameRgb = [](Color4B a, Color4B b) { return a.r == b.r && a.g == b.g && a.b == b.b; };
    // A seed with all three channels at 9 or less counts as a line: (5, 5, 5) is refused, (5, 5,
    // 10) is not. The second refusal compares with `colour` even when erasing.
    if ((seed.r <= 9 && seed.g <= 9 && seed.b <= 9) || sameRgb(seed, colour)) return;
    std::vector<uint8_t> seen(static_cast<size_t>(page.width) * page.height, 0);
    std::deque<std::pair<int, int>> queue{{sx, sy}};
    // Marked on entering the queue, so a pixel reached from two neighbours is queued once. Without
    // marks an erased white pixel would still match a white seed and be queued again without end.
    seen[static_cast<size_t>(sy) * page.width + sx] = 1;
    while (!queue.empty()) {
        const auto [x, y] = queue.front();
        queue.pop_front();
        // A pattern red of 0 gives full alpha, and 55 gives 200. Erasing ignores this value.
        const auto shade = static_cast<uint8_t>(255 - page.planes.pattern(x, y).r);
        page.set(x, y, eraser ? kErased : Color4B{colour.r, colour.g, colour.b, shade});
        const int nx[4] = {x - 1, x + 1, x, x};
        const int ny[4] = {y, y, y - 1, y + 1};
        for (int i = 0; i < 4; ++i) {
            // Has to come before the index into `seen`: x = -1 would land on the end of the row
            // below, or before the array.
            if (nx[i] < 0 || nx[i] >= page.width || ny[i] < 0 || ny[i] >= page.height) continue;
            uint8_t& mark = seen[static_cast<size_t>(ny[i]) * page.width + nx[i]];
            if (mark || !sameRgb(page.at(nx[i], ny[i]), seed)) continue;
            mark = 1;
            queue.emplace_back(nx[i], ny[i]);
        }
    }
}

TEST(ScanlineFill, FillsExactlyTheClosedAreaAndKeepsTheLines) {
    Page page({
        "..........",
        ".######...",
        ".#....#...",
        ".#....#...",
        ".######...",
        "..........",
    });
    ASSERT_TRUE(page.tap(3, 2, kBlue));
    EXPECT_EQ(page.picture(kBlue), (std::vector<std::string>{
                                       "..........",
                                       ".######...",
                                       ".#****#...",
                                       ".#****#...",
                                       ".######...",
                                       "..........",
                                   }));
    EXPECT_EQ(page.layerAt(3, 2), kBlue);
    EXPECT_TRUE(checkStack(page.fill.stack()));
}

TEST(ScanlineFill, AreasTouchingOnlyAtACornerAreFilledOneAtATime) {
    Page page({
        "...###",
        "...###",
        "...###",
        "###...",
        "###...",
    });
    // The seed is in the top left block. The other paper block meets it only diagonally, (2, 2)
    // against (3, 1), so a fill that stepped through corners would paint that one too.
    ASSERT_TRUE(page.tap(0, 4, kBlue));
    EXPECT_EQ(page.picture(kBlue), (std::vector<std::string>{
                                       "***###",
                                       "***###",
                                       "***###",
                                       "###...",
                                       "###...",
                                   }));
}

TEST(ScanlineFill, ABlackLineSplitsTheRowAndTheFillWindsAroundIt) {
    // A spiral corridor: every turn needs runs pushed from both neighbouring rows.
    Page page({
        ".........",
        ".#######.",
        ".#.....#.",
        ".#.###.#.",
        ".#.#.#.#.",
        ".#.#...#.",
        ".#.#####.",
        ".#.......",
        ".########",
    });
    Page reference({
        ".........",
        ".#######.",
        ".#.....#.",
        ".#.###.#.",
        ".#.#.#.#.",
        ".#.#...#.",
        ".#.#####.",
        ".#.......",
        ".########",
    });
    ASSERT_TRUE(page.tap(4, 4, kBlue));
    referenceFill(reference, 4, 4, kBlue, false);
    EXPECT_EQ(page.picture(kBlue), reference.picture(kBlue));
    // The far end of the corridor, seen from the seed in the middle. Checking it directly rules
    // out two fills that agree only because both stopped early.
    EXPECT_EQ(page.at(0, 0), kBlue);
    EXPECT_EQ(page.at(1, 1), kLine);
}

TEST(ScanlineFill, RefusesLineSeedsAndSeedsThatAlreadyHaveTheColour) {
    Page page({
        "#g..",
        "bb..",
    });
    // Black shows as '#' and dark grey as '?', so painting either of them blue would turn it into
    // '*' and change this picture.
    const auto before = page.picture(kBlue);
    EXPECT_FALSE(page.tap(0, 1, kBlue));   // a line
    EXPECT_FALSE(page.tap(1, 1, kBlue));   // dark grey (5, 5, 5) is a line to the fill
    // Blue with another alpha is still blue: alpha is not compared.
    EXPECT_FALSE(page.tap(0, 0, Color4B{kBlue.r, kBlue.g, kBlue.b, 7}));
    EXPECT_EQ(page.picture(kBlue), before);
}

TEST(ScanlineFill, PaintTakesItsAlphaFromThePatternRed) {
    Page page({"...."});
    page.planes.setPattern(2, 0, {55, 0, 0, 255});
    ASSERT_TRUE(page.tap(0, 0, Color4B{10, 20, 30, 9}));
    EXPECT_EQ(page.at(0, 0), (Color4B{10, 20, 30, 255}));
    EXPECT_EQ(page.at(2, 0), (Color4B{10, 20, 30, 200}));
    EXPECT_EQ(page.layerAt(2, 0), page.at(2, 0));
}

TEST(ScanlineFill, EraserOnPaperEndsThanksToTheVisitedMarks) {
    // Transparent white over white keeps the seed's colour; only the marks stop the fill.
    Page page({
        "..#..",
        "..#..",
    });
    ASSERT_TRUE(page.tap(0, 0, kBlue, true));
    EXPECT_EQ(page.at(0, 0), kErased);
    EXPECT_EQ(page.at(1, 1), kErased);
    // Beyond the line, so it must still be opaque paper.
    EXPECT_EQ(page.at(3, 0), kPaper);
    EXPECT_EQ(page.layerAt(1, 0), kErased);
}

TEST(ScanlineFill, AgreesWithAPlainFillOnRandomPictures) {
    // The fixed seed gives the same pictures on each run, so a failure comes back with the same
    // trial and tap numbers.
    std::mt19937 random(1234);
    const Color4B palette[] = {kPaper, kLine, kBlue, {200, 200, 200, 255}, {4, 4, 4, 255}};
    // Both pages live through all trials, so anything a fill leaves behind meets the next page,
    // which may have another size.
    Page page;
    Page reference;
    for (int trial = 0; trial < 100; ++trial) {
        // Some pages span several blocks of marks, which a fill sets only where it reaches.
        const int w = 1 + static_cast<int>(random() % (trial % 4 == 3 ? 300 : 40));
        const int h = 1 + static_cast<int>(random() % 30);
        page.allocate(w, h);
        reference.allocate(w, h);
        // Even trials draw from paper and black alone, which gives larger areas. Odd ones use all
        // five colours, among them blue, which a blue tap must refuse, and (4, 4, 4), which counts
        // as a line.
        const bool fewColours = trial % 2 == 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const Color4B c = palette[random() % (fewColours ? 2 : 5)];
                page.set(x, y, c);
                reference.set(x, y, c);
                const Color4B pattern{static_cast<uint8_t>(random() % 3 == 0 ? random() % 256 : 0), 0, 0, 0};
                page.planes.setPattern(x, y, pattern);
                reference.planes.setPattern(x, y, pattern);
            }
        }
        const bool eraser = trial % 5 == 0;
        // The taps build on each other: later ones may land on paint from earlier ones. The result
        // of tap is not checked, because a refusal must leave the two pages equal anyway.
        for (int tap = 0; tap < 4; ++tap) {
            const int x = static_cast<int>(random() % w);
            const int y = static_cast<int>(random() % h);
            const Color4B colour = tap % 2 ? kBlue : Color4B{250, 120, 0, 255};
            page.tap(x, y, colour, eraser);
            referenceFill(reference, x, y, colour, eraser);
            for (int py = 0; py < h; ++py) {
                for (int px = 0; px < w; ++px) {
                    ASSERT_EQ(page.at(px, py), reference.at(px, py)) << "trial " << trial << " tap " << tap << " at "
                                                                     << px << "," << py;
                    ASSERT_EQ(page.layerAt(px, py), reference.layerAt(px, py));
                }
            }
        }
    }
}

TEST(FillRangeStack, IsLastInFirstOutAndRefusesPastItsEnds) {
    LogCapture log;
    FillRangeStack stack;
    ASSERT_TRUE(initStack(stack, 2));
    EXPECT_TRUE(checkStack(stack));
    EXPECT_TRUE(pushRange(stack, makeFillRange(1, 2, 3)));
    EXPECT_TRUE(pushRange(stack, makeFillRange(4, 5, 6)));
    EXPECT_FALSE(pushRange(stack, makeFillRange(7, 8, 9)));
    EXPECT_TRUE(log.contains("stack->top != (stack->base + stack->count)"));
    // The last range accepted, (4, 5, 6), comes out first, with y as its third value; the refused
    // (7, 8, 9) has left nothing behind.
    EXPECT_EQ(popRange(stack).y, 6);
    EXPECT_EQ(popRange(stack).startX, 1);
    EXPECT_TRUE(checkStack(stack));
    // Popping an empty stack still returns a range, one whose endX is 0, and logs the failed
    // condition.
    const FillRange none = popRange(stack);
    EXPECT_EQ(none.endX, 0);
    EXPECT_TRUE(log.contains("stack->top != stack->base"));
    freeStack(stack);
    EXPECT_EQ(stack.count, 0u);
}

} // namespace
