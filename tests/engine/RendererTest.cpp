/*
 * Runs the same drawing checks against an OpenGL and a software renderer, reading pixels back to
 * compare them with worked-out colours. A typical test creates a 64 x 64 target, pushes it, draws
 * quads, pops it, and only then reads pixels or batch counts. Besides plain drawing it covers what
 * the renderer saves: batches joined by texture, unchanged frames skipped, sprite quads cut to
 * what their picture shows, and pixel memory let go after upload. The last tests pass one texture
 * between both renderers, which keep their own uploads. The renderers live across tests, so
 * targets are destroyed after use and batch counts are taken as differences.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <optional>

#include "HeadlessRenderer.h"
#include "LogCapture.h"
#include "PixelAssert.h"
#include "TempDir.h"
#include "TestPictures.h"
#include "engine/FileUtils.h"
#include "engine/SdlRenderer.h"
#include "engine/Texture.h"

using namespace engine;

namespace {


// Two triangles covering (x0, y0)-(x1, y1), texture coordinates over the whole picture.
void drawQuad(Renderer& renderer, const Texture2D* texture, float x0, float y0, float x1, float y1, Color4B colour,
              BlendFunc blend = kBlendAlphaNonPremultiplied) {
    // Corners run from bottom left anticlockwise. The lower two have v = 1 because a picture's
    // first row is its top one while y grows upwards.
    const Vertex quad[4] = {{{x0, y0}, colour, {0, 1}}, {{x1, y0}, colour, {1, 1}}, {{x1, y1}, colour, {1, 0}},
                            {{x0, y1}, colour, {0, 0}}};
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    renderer.drawTriangles(texture, quad, 4, indices, 6, blend);
}

// Holds a function, not a renderer, so setting up the test list creates none; a renderer is made
// when a test first asks for it.
struct Backend {
    const char* name;
    SdlRenderer* (*get)();
};

// GoogleTest finds this by argument type when it prints a parameter, so it has to stay in the
// namespace of Backend. Without it a failure would show the struct's raw bytes.
void PrintTo(const Backend& backend, std::ostream* out) { *out << backend.name; }

// Created on the first call and kept until the program ends, so uploads and the last shown frame
// carry over from one test to the next.
SdlRenderer* software() {
    static std::unique_ptr<SdlRenderer> renderer = SdlRenderer::createHeadless(64, 64, true);
    return renderer.get();
}
SdlRenderer* openGl() { return &headlessRenderer(); }

class RendererTest : public ::testing::TestWithParam<Backend> {
protected:
    SdlRenderer& renderer() { return *GetParam().get(); }

    // Only for 64 x 64 targets. It uses EXPECT because GoogleTest's fatal ASSERT checks cannot be
    // used in a function that returns a value.
    Picture readTarget(int target) {
        Picture picture;
        EXPECT_TRUE(renderer().readPixels(target, picture.rgba, picture.width, picture.height));
        EXPECT_EQ(picture.width, 64);
        EXPECT_EQ(picture.height, 64);
        return picture;
    }
};

TEST_P(RendererTest, TargetsAreTheirOwnPixelsWithTheOriginBottomLeft) {
    const int target = renderer().createTarget(64, 64);
    // Real targets have positive numbers; 0 stands for the frame in readPixels.
    ASSERT_GT(target, 0);
    const Color4B blue{0, 0, 255, 255};
    // With a colour the push also clears the target; the tests that cover everything or keep old
    // pixels pass null.
    renderer().pushTarget(target, &blue);
    drawQuad(renderer(), nullptr, 0, 0, 32, 16, {255, 0, 0, 255});
    renderer().popTarget();
    const Picture picture = readTarget(target);
    // Red fills (0, 0)-(32, 16). The first two samples lie inside it, the others just above and to
    // its right; with the origin at the top, (4, 4) would be blue.
    expectColour(picture.at(4, 4), {255, 0, 0, 255});
    expectColour(picture.at(30, 14), {255, 0, 0, 255});
    expectColour(picture.at(4, 20), {0, 0, 255, 255});
    expectColour(picture.at(40, 4), {0, 0, 255, 255});
    renderer().destroyTarget(target);
}

TEST_P(RendererTest, TexturesAreUpright) {
    // 4 x 4 picture in 2 x 2 blocks, top row first: red, green / blue, white.
    std::vector<uint8_t> pixels;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            // Red is set in the top left and bottom right blocks, green in both right ones, blue
            // in both bottom ones. At x = 3, y = 3 all three are set, which gives white; at x = 0,
            // y = 3 only blue is.
            const bool top = y < 2, left = x < 2;
            const uint8_t r = (top && left) || !(top || left) ? 255 : 0;
            const uint8_t g = (top && !left) || !(top || left) ? 255 : 0;
            const uint8_t b = !top ? 255 : 0;
            pixels.insert(pixels.end(), {r, g, b, 255});
        }
    Texture2D texture;
    ASSERT_TRUE(texture.initWithData(pixels.data(), pixels.size(), PixelFormat::RGBA8888, 4, 4, Size(4, 4)));
    const int target = renderer().createTarget(64, 64);
    renderer().pushTarget(target, nullptr);
    drawQuad(renderer(), &texture, 0, 0, 64, 64, {255, 255, 255, 255});
    renderer().popTarget();
    const Picture picture = readTarget(target);
    // Each block covers 32 x 32 pixels of the target, so samples at 4 and 60 stay well away from
    // the seams at 32, where filtering could mix colours.
    expectColour(picture.at(4, 60), {255, 0, 0, 255});
    expectColour(picture.at(60, 60), {0, 255, 0, 255});
    expectColour(picture.at(4, 4), {0, 0, 255, 255});
    expectColour(picture.at(60, 4), {255, 255, 255, 255});
    renderer().destroyTarget(target);
}

TEST_P(RendererTest, VertexColoursTintAndBlendFunctionsMix) {
    const std::vector<uint8_t> white(4 * 4 * 4, 255);
    Texture2D texture;
    ASSERT_TRUE(texture.initWithData(white.data(), white.size(), PixelFormat::RGBA8888, 4, 4, Size(4, 4)));
    const int target = renderer().createTarget(64, 64);
    const Color4B black{0, 0, 0, 255};
    renderer().pushTarget(target, &black);
    drawQuad(renderer(), nullptr, 0, 0, 64, 32, {255, 0, 0, 255});
    // White at alpha 128 over red: green and blue become 255 * 128 / 255 = 128 while red stays
    // 255, as expected at (48, 16).
    drawQuad(renderer(), nullptr, 32, 0, 64, 32, {255, 255, 255, 128});                   // half over red
    // Adding keeps the red below whole and puts 255 * 128 / 255 = 128 of green on top, giving
    // (255, 128, 0) at (8, 16).
    drawQuad(renderer(), &texture, 0, 0, 16, 32, {0, 255, 0, 128}, kBlendAdditive);       // half green added
    drawQuad(renderer(), &texture, 0, 32, 64, 64, {0, 0, 255, 255});                      // tinted blue
    // At full alpha the premultiplied colour replaces the blue beneath it outright.
    drawQuad(renderer(), &texture, 32, 32, 64, 64, {255, 255, 0, 255}, kBlendAlphaPremultiplied);
    renderer().popTarget();
    const Picture picture = readTarget(target);
    expectColour(picture.at(24, 16), {255, 0, 0, 255});
    expectColour(picture.at(48, 16), {255, 128, 128, 255});
    expectColour(picture.at(8, 16), {255, 128, 0, 255});
    expectColour(picture.at(16, 48), {0, 0, 255, 255});
    expectColour(picture.at(48, 48), {255, 255, 0, 255});
    renderer().destroyTarget(target);
}

TEST_P(RendererTest, AChangedTextureIsUploadedAgain) {
    std::vector<uint8_t> pixels(4 * 4 * 4, 255);
    Texture2D texture;
    ASSERT_TRUE(texture.initWithData(pixels.data(), pixels.size(), PixelFormat::RGBA8888, 4, 4, Size(4, 4)));
    const int target = renderer().createTarget(64, 64);
    renderer().pushTarget(target, nullptr);
    drawQuad(renderer(), &texture, 0, 0, 64, 64, {255, 255, 255, 255});
    for (size_t i = 0; i < pixels.size(); i += 4) pixels[i + 1] = 0;   // magenta
    // Changed between two draws into the same target. The first draw has to keep the pixels it was
    // made with, so a batch still waiting must not pick up the new ones: the right half stays
    // white and the left turns magenta.
    texture.updateWithData(pixels.data(), pixels.size());
    drawQuad(renderer(), &texture, 0, 0, 32, 64, {255, 255, 255, 255});
    renderer().popTarget();
    const Picture picture = readTarget(target);
    expectColour(picture.at(10, 30), {255, 0, 255, 255});
    expectColour(picture.at(50, 30), {255, 255, 255, 255});
    renderer().destroyTarget(target);
}

TEST_P(RendererTest, UnknownTargetsAreLoggedAndDrawNothing) {
    LogCapture log;
    renderer().pushTarget(999, nullptr);
    drawQuad(renderer(), nullptr, 0, 0, 10, 10, {255, 0, 0, 255});
    // A failed push still counts as a level, so this pop matches it and is silent. The next one
    // has no push to match and is the one that logs. If the failed push left no level, both pops
    // would log and later drawing could lose its target.
    renderer().popTarget();
    renderer().popTarget();
    EXPECT_EQ(log.count("999"), 1);
    EXPECT_EQ(log.count("popTarget"), 1);
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    EXPECT_FALSE(renderer().readPixels(999, rgba, width, height));
}

TEST_P(RendererTest, TheViewIsTheFrameOrThePushedTargetsOwnPixels) {
    const std::optional<Rect> frame = renderer().viewBounds();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->origin, Vec2(0, 0));
    // Only a lower limit, since the two backends need not have frames of the same size.
    EXPECT_GE(frame->size.width, 64);
    const int target = renderer().createTarget(16, 8);
    renderer().pushTarget(target, nullptr);
    EXPECT_EQ(renderer().viewBounds(), Rect(0, 0, 16, 8));
    // On the frame, not in the target: a node drawn into it there is left out.
    const Color4B white{255, 255, 255, 255};
    const Vertex inFrameOnly[3] = {{{20, 2}, white, {}}, {{30, 2}, white, {}}, {{30, 6}, white, {}}};
    // The triangle spans x = 20 to 30. That is beyond the target's width of 16 but within a frame
    // at least 64 wide, so the answer must flip when the target is popped.
    EXPECT_TRUE(renderer().missesView(inFrameOnly, 3));
    renderer().popTarget();
    EXPECT_FALSE(renderer().missesView(inFrameOnly, 3));
    EXPECT_EQ(renderer().viewBounds(), frame);
    renderer().destroyTarget(target);
}

// Red and green pictures drawn in turn: a draw joins an earlier batch of its picture only
// when it overlaps nothing drawn since.
TEST_P(RendererTest, BatchesGroupByTextureOnlyWhereThePictureStaysTheSame) {
    // One red and one green texel: wherever a quad lands, its colour tells which picture was drawn
    // last.
    const std::vector<uint8_t> red = {255, 0, 0, 255}, green = {0, 255, 0, 255};
    Texture2D a, b;
    ASSERT_TRUE(a.initWithData(red.data(), red.size(), PixelFormat::RGBA8888, 1, 1, Size(1, 1)));
    ASSERT_TRUE(b.initWithData(green.data(), green.size(), PixelFormat::RGBA8888, 1, 1, Size(1, 1)));
    const Color4B white{255, 255, 255, 255}, black{0, 0, 0, 255};
    const int target = renderer().createTarget(64, 64);

    renderer().pushTarget(target, &black);
    long before = renderer().getBatchesDrawn();
    drawQuad(renderer(), &a, 0, 0, 20, 20, white);
    drawQuad(renderer(), &b, 30, 0, 50, 20, white);
    drawQuad(renderer(), &a, 0, 30, 20, 50, white);   // beside the green: joins the first
    renderer().popTarget();
    // Read after the pop, by which time waiting batches have been drawn. Three quads make two
    // batches: both red ones together, then the green.
    EXPECT_EQ(renderer().getBatchesDrawn() - before, 2);
    Picture picture = readTarget(target);
    expectColour(picture.at(10, 10), {255, 0, 0, 255});
    expectColour(picture.at(40, 10), {0, 255, 0, 255});
    expectColour(picture.at(10, 40), {255, 0, 0, 255});

    renderer().pushTarget(target, &black);
    before = renderer().getBatchesDrawn();
    drawQuad(renderer(), &a, 0, 0, 20, 20, white);
    drawQuad(renderer(), &b, 10, 10, 30, 30, white);
    drawQuad(renderer(), &a, 20, 20, 40, 40, white);   // over the green: stays after it
    drawQuad(renderer(), &a, 50, 50, 60, 60, white);   // the same picture next: the same batch
    renderer().popTarget();
    // The third quad overlaps the green at (20, 20)-(30, 30). Joined to the first batch it would
    // end up beneath, so the order must be red, green, red, and the fourth quad extends the last
    // of these.
    EXPECT_EQ(renderer().getBatchesDrawn() - before, 3);
    picture = readTarget(target);
    expectColour(picture.at(5, 5), {255, 0, 0, 255});
    expectColour(picture.at(15, 15), {0, 255, 0, 255});
    expectColour(picture.at(25, 25), {255, 0, 0, 255});
    expectColour(picture.at(55, 55), {255, 0, 0, 255});
    renderer().destroyTarget(target);
}

TEST_P(RendererTest, AFrameOfTheSameDrawsAsTheOneShownIsNotDrawnAgain) {
    std::vector<uint8_t> pixels(4 * 4 * 4, 255);
    Texture2D texture;
    ASSERT_TRUE(texture.initWithData(pixels.data(), pixels.size(), PixelFormat::RGBA8888, 4, 4, Size(4, 4)));
    // Runs a whole frame and returns what it cost; 0 means the renderer left the frame already
    // shown in place.
    const auto batchesOfFrame = [&](Color4B tint) {
        const long before = renderer().getBatchesDrawn();
        renderer().beginFrame();
        drawQuad(renderer(), &texture, 0, 0, 4096, 4096, tint);   // all of the frame, whatever its space
        renderer().endFrame();
        return renderer().getBatchesDrawn() - before;
    };
    // Target 0 is the frame. Reading it after a skipped frame shows that the earlier picture is
    // still there.
    const auto shown = [&] {
        Picture picture;
        EXPECT_TRUE(renderer().readPixels(0, picture.rgba, picture.width, picture.height));
        return picture.at(10, 10);
    };
    const Color4B white{255, 255, 255, 255}, red{255, 0, 0, 255};
    EXPECT_EQ(batchesOfFrame(white), 1);
    EXPECT_EQ(batchesOfFrame(white), 1);   // the first frame also uploaded the picture
    EXPECT_EQ(batchesOfFrame(white), 0);
    expectColour(shown(), {255, 255, 255, 255});
    EXPECT_EQ(batchesOfFrame(red), 1);
    expectColour(shown(), {255, 0, 0, 255});
    // Without its red channel the white picture becomes cyan, and cyan tinted red is black. The
    // draw calls match the previous frame's, so only the changed pixels can tell the renderer to
    // draw again.
    for (size_t i = 0; i < pixels.size(); i += 4) pixels[i] = 0;   // the same draws of a changed picture
    texture.updateWithData(pixels.data(), pixels.size());
    EXPECT_EQ(batchesOfFrame(red), 1);
    expectColour(shown(), {0, 0, 0, 255});
    // The frame before uploaded the picture, so one more is drawn before skipping starts, just as
    // after the very first upload.
    EXPECT_EQ(batchesOfFrame(red), 1);
    EXPECT_EQ(batchesOfFrame(red), 0);
    for (size_t i = 0; i < pixels.size(); i += 4) pixels[i] = 255;   // uploaded between frames this time
    texture.updateWithData(pixels.data(), pixels.size());
    // No upload falls inside the next frame now, so the renderer has to remember that a texture
    // changed since the shown frame, or it would go on showing black.
    ASSERT_TRUE(renderer().uploadTexture(&texture));
    EXPECT_EQ(batchesOfFrame(red), 1);
    expectColour(shown(), {255, 0, 0, 255});
}

// Every texel its own colour; `alphaAt(x, y)` says how clear.
template <typename Alpha>
std::vector<uint8_t> pictureOf(int width, int height, Alpha alphaAt) {
    // Row 0 is the top one. Red is 16 times the column, at most 240 for 16 columns, and green is
    // the row, so texels stay distinct up to 16 x 256; a larger picture would wrap and repeat
    // colours.
    std::vector<uint8_t> rgba;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            rgba.insert(rgba.end(), {static_cast<uint8_t>(x * 16), static_cast<uint8_t>(y), static_cast<uint8_t>(255 - y),
                                     static_cast<uint8_t>(alphaAt(x, y))});
    return rgba;
}

// The values are also indices into the test's array of textures, so their order and count must
// match it.
enum TestPicture { kFramed, kBanded, kDimmed };

// Which picture lands where (its corner 0, and its two edges from there) in which tint; and
// whether it is large enough for the renderer to draw its opaque or one-colour rows otherwise,
// in batches of their own.
struct Placement {
    const char* shows;
    TestPicture picture;
    Vec2 origin, along, up;
    bool bandsOfTheirOwn;
    Color4B tint = {255, 255, 255, 255};
};

// The frames of a quad drawn as a sprite's, which the renderer may cut to what its picture
// shows and draw partly unblended or untextured, and of the same triangles with a vertex more,
// which it draws as they come: the same pixels, over a half-clear background.
TEST_P(RendererTest, ASpriteQuadCutToWhatItsPictureShowsKeepsEveryPixel) {
    // 16 x 160, opaque within a clear border of 4 columns and 10 rows.
    const std::vector<uint8_t> framedPixels = pictureOf(16, 160, [](int x, int y) {
        return x < 4 || x >= 12 || y < 10 || y >= 150 ? 0 : 255;
    });
    // 16 x 200: rows 0-9 and 190-199 clear, 90-99 half clear, the others opaque.
    const std::vector<uint8_t> bandedPixels = pictureOf(16, 200, [](int, int y) {
        return y < 10 || y >= 190 ? 0 : y >= 90 && y < 100 ? 100 : 255;
    });
    // 16 x 200 of one half-clear colour but for rows 90-99, each texel its own.
    std::vector<uint8_t> dimmedPixels = pictureOf(16, 200, [](int, int) { return 160; });
    for (size_t i = 0; i < dimmedPixels.size(); i += 4) {
        // Four bytes a texel and 16 texels a row: byte 5760 is texel 1440, the start of row 90,
        // from where ten rows keep their own colours.
        const size_t row = i / 4 / 16;
        if (row >= 90 && row < 100) continue;
        std::copy_n(std::begin({20, 30, 40, 160}), 4, dimmedPixels.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Four different half-clear texels, so a part wrongly drawn unblended, or left out, gives
    // pixels that differ from the whole quad's.
    const std::vector<uint8_t> behind = {200, 40, 40, 180, 40, 200, 40, 120, 40, 40, 200, 200, 90, 90, 90, 60};
    Texture2D pictures[3], background;
    ASSERT_TRUE(pictures[kFramed].initWithData(framedPixels.data(), framedPixels.size(), PixelFormat::RGBA8888, 16, 160,
                                               Size(16, 160)));
    ASSERT_TRUE(pictures[kBanded].initWithData(bandedPixels.data(), bandedPixels.size(), PixelFormat::RGBA8888, 16, 200,
                                               Size(16, 200)));
    ASSERT_TRUE(pictures[kDimmed].initWithData(dimmedPixels.data(), dimmedPixels.size(), PixelFormat::RGBA8888, 16, 200,
                                               Size(16, 200)));
    ASSERT_TRUE(background.initWithData(behind.data(), behind.size(), PixelFormat::RGBA8888, 2, 2, Size(2, 2)));
    constexpr Color4B kTint{200, 255, 128, 220};
    // The offsets bring a chosen edge into the small target. In the fourth entry 200 rows over
    // 6400 make 32 pixels a row, and the top is at -3488 + 6400 = 2912; row 90 therefore starts at
    // 2912 - 90 * 32 = 32, halfway up the target.
    constexpr Placement kPlacements[] = {
        {"all of it, small: its clear border left out", kFramed, {20, 2}, {12, 0}, {0, 60}, false},
        {"the left border's edge, large", kFramed, {-30, -500}, {160, 0}, {0, 1600}, false},
        {"the lower border's edge, flipped", kFramed, {-30, 1580}, {160, 0}, {0, -1600}, false},
        {"the upper edge of the half-clear rows, larger", kBanded, {-40, -3488}, {640, 0}, {0, 6400}, true},
        {"their lower edge", kBanded, {-40, -3168}, {640, 0}, {0, 6400}, true},
        {"their upper edge, turned", kBanded, {1515, -3176}, {554, 320}, {-3200, 5542}, true},
        {"the upper clear rows' edge, flipped", kBanded, {-40, 6112}, {640, 0}, {0, -6400}, true},
        {"the upper edge of the many-coloured rows, tinted", kDimmed, {-40, -1744}, {640, 0}, {0, 3200}, true, kTint},
        {"their lower edge, turned and tinted", kDimmed, {551, -1507}, {554, 320}, {-1600, 2771}, true, kTint},
    };
    const int target = renderer().createTarget(64, 64);
    const Color4B black{0, 0, 0, 255}, white{255, 255, 255, 255};
    // The fifth vertex repeats the first and no index uses it. Passing 4 or 5 gives identical
    // triangles, but only 4 has the form of a sprite quad that the renderer may cut.
    const auto draw = [&](const Placement& at, int vertexCount) {
        const Vertex quad[5] = {{at.origin, at.tint, {0, 1}},
                                {at.origin + at.along, at.tint, {1, 1}},
                                {at.origin + at.along + at.up, at.tint, {1, 0}},
                                {at.origin + at.up, at.tint, {0, 0}},
                                {at.origin, at.tint, {0, 1}}};
        const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
        renderer().pushTarget(target, &black);
        drawQuad(renderer(), &background, 0, 0, 64, 64, white);
        // Whatever the background adds to the count is the same for both variants, and the counts
        // are only compared with each other.
        const long before = renderer().getBatchesDrawn();
        renderer().drawTriangles(&pictures[at.picture], quad, vertexCount, indices, 6, kBlendAlphaNonPremultiplied);
        renderer().popTarget();
        return std::pair(readTarget(target), renderer().getBatchesDrawn() - before);
    };
    const bool cuts = GetParam().get() != software();   // the software renderer draws quads whole
    for (const Placement& at : kPlacements) {
        SCOPED_TRACE(at.shows);
        const auto [cut, cutBatches] = draw(at, 4);
        const auto [whole, wholeBatches] = draw(at, 5);
        // Cutting must cost extra batches exactly where the table says so. This catches a renderer
        // that stopped cutting, which the pixel comparison alone would pass.
        EXPECT_EQ(cutBatches > wholeBatches, cuts && at.bandsOfTheirOwn);
        int worst = 0;
        for (size_t i = 0; i < cut.rgba.size(); ++i) worst = std::max(worst, std::abs(cut.rgba[i] - whole.rgba[i]));
        // One level of difference is allowed, as blending by another route may round differently.
        EXPECT_LE(worst, 1);
    }
    renderer().destroyTarget(target);
}

TEST_P(RendererTest, AClearPictureOrAQuadScaledToNothingIsNotDrawnUntilPaintedOn) {
    const std::vector<uint8_t> clearPixels(4 * 4 * 4, 0), opaquePixels(4 * 4 * 4, 255);
    Texture2D clear, opaque;
    ASSERT_TRUE(clear.initWithData(clearPixels.data(), clearPixels.size(), PixelFormat::RGBA8888, 4, 4, Size(4, 4)));
    ASSERT_TRUE(opaque.initWithData(opaquePixels.data(), opaquePixels.size(), PixelFormat::RGBA8888, 4, 4, Size(4, 4)));
    const int target = renderer().createTarget(64, 64);
    const Color4B black{0, 0, 0, 255}, white{255, 255, 255, 255};
    renderer().pushTarget(target, &black);
    const long before = renderer().getBatchesDrawn();
    drawQuad(renderer(), &clear, 0, 0, 64, 64, white);
    // Both x values are 10, so the quad has height but no width and covers no pixel.
    drawQuad(renderer(), &opaque, 10, 10, 10, 50, white);
    renderer().popTarget();
    const bool cuts = GetParam().get() != software();   // the software renderer draws quads whole
    EXPECT_EQ(renderer().getBatchesDrawn() - before, cuts ? 0 : 1);

    // Painted on, the clear picture shows.
    clear.updateWithData(opaquePixels.data(), opaquePixels.size());
    renderer().pushTarget(target, &black);
    drawQuad(renderer(), &clear, 0, 0, 64, 64, white);
    renderer().popTarget();
    // The renderer may have noted the picture as clear when it skipped it. That note must go when
    // the pixels change, or the target would stay black.
    expectColour(readTarget(target).at(30, 30), {255, 255, 255, 255});
    renderer().destroyTarget(target);
}

// The last argument names each case after its backend. GoogleTest needs such names to be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Backends, RendererTest,
                         ::testing::Values(Backend{"opengl", openGl}, Backend{"software", software}),
                         [](const auto& info) { return std::string(info.param.name); });

// Draws the texture over a whole 64 x 64 target of `renderer` and reads the target back.
Picture drawnBy(SdlRenderer& renderer, const Texture2D* texture) {
    const int target = renderer.createTarget(64, 64);
    // A texture that cannot be drawn leaves this black, which the test with the deleted file looks
    // for.
    const Color4B black{0, 0, 0, 255};
    renderer.pushTarget(target, &black);
    drawQuad(renderer, texture, 0, 0, 64, 64, {255, 255, 255, 255});
    renderer.popTarget();
    Picture picture;
    renderer.readPixels(target, picture.rgba, picture.width, picture.height);
    renderer.destroyTarget(target);
    return picture;
}

TEST(TexturePixels, APictureFromAFileLetsThemGoOnceUploadedAndReadsTheFileWhenAnotherRendererNeedsThem) {
    TempDir dir;
    ASSERT_TRUE(writeTwoColourPng(dir.file("pic.png"), 8, 8, {200, 0, 0, 255}, {200, 0, 0, 255}, false));
    FileUtils::getInstance()->setSearchPaths({dir.path()});
    TextureCache& cache = *TextureCache::getInstance();
    // Keeps a reference of its own, so the picture does not depend on the cache alone.
    const RefPtr<Texture2D> held(cache.addImage("pic.png"));
    // Looks at the texture through a pointer to const, so the test has no means of editing the
    // pixels, which would be a reason to keep them.
    const Texture2D* picture = held.get();
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->getPixels().size(), 8u * 8 * 4);
    expectColour(drawnBy(*openGl(), picture).at(32, 32), {200, 0, 0, 255});
    // Drawing uploaded the picture to OpenGL, after which the copy in memory, 8 * 8 * 4 = 256
    // bytes, is let go.
    EXPECT_TRUE(picture->getPixels().empty());
    // The software renderer has no upload yet and the pixels are gone, so they are read from the
    // file again and dropped once more afterwards.
    expectColour(drawnBy(*software(), picture).at(32, 32), {200, 0, 0, 255});
    EXPECT_TRUE(picture->getPixels().empty());

    // The file went away meanwhile: logged, nothing drawn, nothing lost elsewhere.
    software()->forgetTexture(picture);
    std::filesystem::remove(dir.file("pic.png"));
    LogCapture log;
    expectColour(drawnBy(*software(), picture).at(32, 32), {0, 0, 0, 255});
    EXPECT_EQ(log.count("pic.png"), 1);
    // OpenGL still holds its own upload, so the failed read for the other renderer does not affect
    // it.
    expectColour(drawnBy(*openGl(), picture).at(32, 32), {200, 0, 0, 255});
    cache.removeAllTextures();
    FileUtils::getInstance()->setSearchPaths({});
}

TEST(TexturePixels, TexturesMadeFromMemoryOrEditedInPlaceKeepThem) {
    TempDir dir;
    ASSERT_TRUE(writeTwoColourPng(dir.file("pic.png"), 8, 8, {200, 0, 0, 255}, {200, 0, 0, 255}, false));
    FileUtils::getInstance()->setSearchPaths({dir.path()});
    const RefPtr<Texture2D> edited(TextureCache::getInstance()->addImage("pic.png"));
    ASSERT_TRUE(edited);
    // The file has 0 in this byte. If the pixels were let go and read again, the edit would be
    // lost, so an edited texture has to keep them.
    edited->getPixels()[1] = 100;
    edited->markDirty();
    const std::vector<uint8_t> white(8 * 8 * 4, 255);
    // Has no file behind it, so its pixels could not be had again once dropped.
    const RefPtr<Texture2D> made(Texture2D::create());
    made->initWithData(white.data(), white.size(), PixelFormat::RGBA8888, 8, 8, Size(8, 8));
    for (const Texture2D* texture : {edited.get(), made.get()}) {
        // Drawn only to cause the upload after which unedited pictures from a file give up their
        // pixels; the result is not needed.
        drawnBy(*openGl(), texture);
        EXPECT_EQ(texture->getPixels().size(), 8u * 8 * 4);
    }
    EXPECT_EQ(edited->getPixels()[1], 100);
    TextureCache::getInstance()->removeAllTextures();
    FileUtils::getInstance()->setSearchPaths({});
}

// The suite's opengl case relies on this: if the shared renderer used another backend, that case
// would test the wrong one while keeping its name.
TEST(SdlRenderer, HeadlessUsesTheOpenGlRenderer) { EXPECT_EQ(headlessRenderer().getBackendName(), "opengl"); }

} // namespace
