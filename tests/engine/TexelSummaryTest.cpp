/*
 * Checks how a picture's alpha and colours are boiled down to a box around what shows and a few
 * runs of rows, and how that summary then trims a textured quad. The pictures are computed from a
 * function of x and y, so a case states its shape in one line. Boxes and runs are half-open: the
 * end is one past the last column or row. The summary feeds cutQuad, which returns how many pieces
 * it wrote, none when there is nothing to draw.
 */
#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <vector>

#include "media/TexelSummary.h"

using namespace engine;

namespace {

// Rows follow one another from y 0, four bytes to a texel. The colour is the same throughout, so
// two texels differ only if their alpha does, and a row of constant alpha is a row of one colour.
std::vector<uint8_t> alphaPicture(int width, int height, const std::function<int(int, int)>& alphaAt) {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) rgba.insert(rgba.end(), {90, 90, 90, static_cast<uint8_t>(alphaAt(x, y))});
    return rgba;
}

// A run as (first, end, opaque, one colour).
using ExpectedRun = std::tuple<int, int, bool, bool>;

struct TexelCase {
    const char* picture;
    int width, height;
    std::function<int(int, int)> alphaAt;
    int x0, y0, x1, y1;
    std::vector<ExpectedRun> runs;
};

TEST(TexelSummary, BoundsWhatShowsAndFindsTheLongRunsOfOpaqueOrOneColourRows) {
    // The empty box is inverted: the starts stay at the picture's size and the ends at 0. The run
    // covers the whole picture, so it counts although it has only 8 rows.
    const TexelCase cases[] = {
        {"all clear", 8, 8, [](int, int) { return 0; }, 8, 8, 0, 0, {{0, 8, false, true}}},
        {"opaque and small: the whole picture is a run", 4, 4, [](int, int) { return 255; }, 0, 0, 4, 4,
         {{0, 4, true, true}}},
        {"one texel showing", 8, 8, [](int x, int y) { return x == 5 && y == 2 ? 1 : 0; }, 5, 2, 6, 3, {}},
        {"runs too short to pay for their draws", 4, 100, [](int, int y) { return y < 63 ? 255 : 254; }, 0, 0, 4, 100, {}},
        {"runs ended by a clear texel, a clear row, a half-clear row", 4, 300,
         [](int x, int y) { return (y == 100 && x == 3) || y == 170 || y >= 240 ? 0 : y == 171 ? 128 : 255; }, 0, 0, 4,
         240, {{0, 100, true, true}, {101, 170, true, true}, {172, 240, true, true}}},
        {"the three longest of four", 2, 340, [](int, int y) { return y == 80 || y == 170 || y == 250 ? 200 : 255; }, 0,
         0, 2, 340, {{0, 80, true, true}, {81, 170, true, true}, {251, 340, true, true}}},
        {"one colour, half clear", 4, 130, [](int, int y) { return y == 64 ? 255 : 160; }, 0, 0, 4, 130,
         {{0, 64, false, true}, {65, 130, false, true}}},
    };
    for (const TexelCase& c : cases) {
        SCOPED_TRACE(c.picture);
        const TexelSummary texels = summariseTexels(alphaPicture(c.width, c.height, c.alphaAt), c.width, c.height);
        EXPECT_EQ(texels.x0, c.x0);
        EXPECT_EQ(texels.y0, c.y0);
        EXPECT_EQ(texels.x1, c.x1);
        EXPECT_EQ(texels.y1, c.y1);
        std::vector<ExpectedRun> runs;
        for (const RowRun& run : texels.runs) runs.emplace_back(run.first, run.end, run.opaque, run.uniform);
        EXPECT_EQ(runs, c.runs);
    }
}

TEST(TexelSummary, OpaqueRowsOfManyColoursAreOpaqueOnly) {
    std::vector<uint8_t> rgba;
    // The red value climbs from 0 to 127, two texels to a row, so no row is of one colour while
    // each texel is opaque.
    for (int i = 0; i < 2 * 64; ++i) rgba.insert(rgba.end(), {static_cast<uint8_t>(i), 0, 0, 255});
    const TexelSummary texels = summariseTexels(rgba, 2, 64);
    ASSERT_EQ(texels.runs.size(), 1u);
    EXPECT_TRUE(texels.runs[0].opaque);
    EXPECT_FALSE(texels.runs[0].uniform);
}

TEST(TexelSummary, PixelsTooFewForTheSizeAreTakenAsAllShowingAndNoneOpaque) {
    // An 8 x 8 picture needs 256 bytes and gets 10. Treating it all as showing means that nothing
    // is trimmed on the strength of pixels that are not there.
    const TexelSummary texels = summariseTexels(std::vector<uint8_t>(10, 255), 8, 8);
    EXPECT_TRUE(texels.whole());
    EXPECT_TRUE(texels.runs.empty());
}

// Quads left whole: nothing to cut, or a shape one mapping does not cover.
TEST(TexelSummary, QuadsItCannotOrNeedNotCutComeBackAsTheyWere) {
    const TexelSummary framed = summariseTexels(alphaPicture(8, 8, [](int x, int) { return x < 2 ? 0 : 128; }), 8, 8);
    const TexelSummary clear = summariseTexels(alphaPicture(8, 8, [](int, int) { return 0; }), 8, 8);
    const Color4B white{255, 255, 255, 255}, red{255, 0, 0, 255};
    // The texture's v runs against the position's y: the corner at 0, 0 has v 1. One texel of the
    // 8 x 8 picture covers 10 units of this quad.
    const Vertex square[4] = {{{0, 0}, white, {0, 1}}, {{80, 0}, white, {1, 1}}, {{80, 80}, white, {1, 0}}, {{0, 80}, white, {0, 0}}};
    Vertex shaded[4] = {square[0], square[1], square[2], square[3]};
    shaded[2].color = red;
    Vertex kite[4] = {square[0], square[1], square[2], square[3]};
    kite[2].position = {100, 90};
    Vertex nothing[4] = {square[0], square[0], square[0], square[0]};
    QuadPiece pieces[kMaxQuadPieces];

    ASSERT_EQ(cutQuad(square, framed, true, pieces), 1);
    EXPECT_FLOAT_EQ(pieces[0].corners[0].position.x, 10);   // the clear columns 0-1 less a texel of margin
    // Showing starts at column 2; one texel of margin moves the cut to column 1, which is 1/8 of
    // the width. Position and texture coordinate must move together or the picture would shift.
    EXPECT_FLOAT_EQ(pieces[0].corners[0].texCoord.x, 0.125f);
    for (const Vertex* quad : {shaded, kite}) {
        ASSERT_EQ(cutQuad(quad, framed, true, pieces), 1);
        // The same summary moved this corner to 10 for the plain square, so 0 means that the quad
        // came back uncut.
        EXPECT_FLOAT_EQ(pieces[0].corners[0].position.x, 0);
        EXPECT_FALSE(pieces[0].opaque);
    }
    EXPECT_EQ(cutQuad(square, clear, true, pieces), 0);
    // All four corners are the same point, so the quad has no area and yields no piece, even
    // though its texture has something to show.
    EXPECT_EQ(cutQuad(nothing, framed, true, pieces), 0);
}

} // namespace
