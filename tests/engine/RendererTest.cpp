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
    const Vertex quad[4] = {{{x0, y0}, colour, {0, 1}}, {{x1, y0}, colour, {1, 1}}, {{x1, y1}, colour, {1, 0}},
                            {{x0, y1}, colour, {0, 0}}};
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    renderer.drawTriangles(texture, quad, 4, indices, 6, blend);
}

struct Backend {
    const char* name;
    SdlRenderer* (*get)();
};

void PrintTo(const Backend& backend, std::ostream* out) { *out << backend.name; }

SdlRenderer* software() {
    static std::unique_ptr<SdlRenderer> renderer = SdlRenderer::createHeadless(64, 64, true);
    return renderer.get();
}
SdlRenderer* openGl() { return &headlessRenderer(); }

class RendererTest : public ::testing::TestWithParam<Backend> {
protected:
    SdlRenderer& renderer() { return *GetParam().get(); }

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
    ASSERT_GT(target, 0);
    const Color4B blue{0, 0, 255, 255};
    renderer().pushTarget(target, &blue);
    drawQuad(renderer(), nullptr, 0, 0, 32, 16, {255, 0, 0, 255});
    renderer().popTarget();
    const Picture picture = readTarget(target);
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
    drawQuad(renderer(), nullptr, 32, 0, 64, 32, {255, 255, 255, 128});                   // half over red
    drawQuad(renderer(), &texture, 0, 0, 16, 32, {0, 255, 0, 128}, kBlendAdditive);       // half green added
    drawQuad(renderer(), &texture, 0, 32, 64, 64, {0, 0, 255, 255});                      // tinted blue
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
    EXPECT_GE(frame->size.width, 64);
    const int target = renderer().createTarget(16, 8);
    renderer().pushTarget(target, nullptr);
    EXPECT_EQ(renderer().viewBounds(), Rect(0, 0, 16, 8));
    // On the frame, not in the target: a node drawn into it there is left out.
    const Color4B white{255, 255, 255, 255};
    const Vertex inFrameOnly[3] = {{{20, 2}, white, {}}, {{30, 2}, white, {}}, {{30, 6}, white, {}}};
    EXPECT_TRUE(renderer().missesView(inFrameOnly, 3));
    renderer().popTarget();
    EXPECT_FALSE(renderer().missesView(inFrameOnly, 3));
    EXPECT_EQ(renderer().viewBounds(), frame);
    renderer().destroyTarget(target);
}

// Red and green pictures drawn in turn: a draw joins an earlier batch of its picture only
// when it overlaps nothing drawn since.
TEST_P(RendererTest, BatchesGroupByTextureOnlyWhereThePictureStaysTheSame) {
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
    const auto batchesOfFrame = [&](Color4B tint) {
        const long before = renderer().getBatchesDrawn();
        renderer().beginFrame();
        drawQuad(renderer(), &texture, 0, 0, 4096, 4096, tint);   // all of the frame, whatever its space
        renderer().endFrame();
        return renderer().getBatchesDrawn() - before;
    };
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
    for (size_t i = 0; i < pixels.size(); i += 4) pixels[i] = 0;   // the same draws of a changed picture
    texture.updateWithData(pixels.data(), pixels.size());
    EXPECT_EQ(batchesOfFrame(red), 1);
    expectColour(shown(), {0, 0, 0, 255});
    EXPECT_EQ(batchesOfFrame(red), 1);
    EXPECT_EQ(batchesOfFrame(red), 0);
    for (size_t i = 0; i < pixels.size(); i += 4) pixels[i] = 255;   // uploaded between frames this time
    texture.updateWithData(pixels.data(), pixels.size());
    ASSERT_TRUE(renderer().uploadTexture(&texture));
    EXPECT_EQ(batchesOfFrame(red), 1);
    expectColour(shown(), {255, 0, 0, 255});
}

INSTANTIATE_TEST_SUITE_P(Backends, RendererTest,
                         ::testing::Values(Backend{"opengl", openGl}, Backend{"software", software}),
                         [](const auto& info) { return std::string(info.param.name); });

// Draws the texture over a whole 64 x 64 target of `renderer` and reads the target back.
Picture drawnBy(SdlRenderer& renderer, const Texture2D* texture) {
    const int target = renderer.createTarget(64, 64);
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
    const RefPtr<Texture2D> held(cache.addImage("pic.png"));
    const Texture2D* picture = held.get();
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->getPixels().size(), 8u * 8 * 4);
    expectColour(drawnBy(*openGl(), picture).at(32, 32), {200, 0, 0, 255});
    EXPECT_TRUE(picture->getPixels().empty());
    expectColour(drawnBy(*software(), picture).at(32, 32), {200, 0, 0, 255});
    EXPECT_TRUE(picture->getPixels().empty());

    // The file went away meanwhile: logged, nothing drawn, nothing lost elsewhere.
    software()->forgetTexture(picture);
    std::filesystem::remove(dir.file("pic.png"));
    LogCapture log;
    expectColour(drawnBy(*software(), picture).at(32, 32), {0, 0, 0, 255});
    EXPECT_EQ(log.count("pic.png"), 1);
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
    edited->getPixels()[1] = 100;
    edited->markDirty();
    const std::vector<uint8_t> white(8 * 8 * 4, 255);
    const RefPtr<Texture2D> made(Texture2D::create());
    made->initWithData(white.data(), white.size(), PixelFormat::RGBA8888, 8, 8, Size(8, 8));
    for (const Texture2D* texture : {edited.get(), made.get()}) {
        drawnBy(*openGl(), texture);
        EXPECT_EQ(texture->getPixels().size(), 8u * 8 * 4);
    }
    EXPECT_EQ(edited->getPixels()[1], 100);
    TextureCache::getInstance()->removeAllTextures();
    FileUtils::getInstance()->setSearchPaths({});
}

TEST(SdlRenderer, HeadlessUsesTheOpenGlRenderer) { EXPECT_EQ(headlessRenderer().getBackendName(), "opengl"); }

} // namespace
