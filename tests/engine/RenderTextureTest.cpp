/*
 * Draws nodes into off-screen render textures and checks the resulting pixels, the saved PNG, and
 * the texture's own sprite on the frame. The set-up builds a small scene in a game harness, with a
 * half-scale parent holding one visible and one hidden square. Tests draw between begin or
 * beginWithClear and end, then read the picture back through newImage, saveToFile or the shared
 * headless renderer. That renderer outlives a test, so its batch counter is only used as a
 * difference.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "GameHarness.h"
#include "HeadlessRenderer.h"
#include "PixelAssert.h"
#include "TestPictures.h"
#include "engine/Director.h"
#include "engine/RenderTexture.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

using namespace engine;

namespace {

constexpr Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255};

// Copies the pixels out, so the result stays valid after the image is released.
Picture pictureOf(const Image& image) {
    return {std::vector<uint8_t>(image.getData(), image.getData() + image.getDataLen()), image.getWidth(), image.getHeight()};
}

class RenderTextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = game.runScene();
        // A parent at half scale holding a red 40 x 40 square at its (100, 100): drawn 20 x 20
        // around (50, 50); and a green one that is hidden.
        parent = Node::create();
        parent->setScale(0.5f);
        scene->addChild(parent);
        Sprite* red = Sprite::createWithTexture(cacheTwoColourTexture("red", 40, 40, kRed, kRed, false));
        red->setPosition(100, 100);
        parent->addChild(red);
        hidden = Sprite::createWithTexture(cacheTwoColourTexture("green", 40, 40, kGreen, kGreen, false));
        hidden->setPosition(300, 100);
        // Hidden, it must be skipped when the parent is visited; its place would be around (150,
        // 50).
        hidden->setVisible(false);
        parent->addChild(hidden);
        game.ticks(1);
    }

    GameHarness game;
    Scene* scene = nullptr;
    Node* parent = nullptr;
    Sprite* hidden = nullptr;
};

// The red square is drawn over (40, 40)-(60, 60): on the frame, but outside a 39 x 39 target.
TEST_F(RenderTextureTest, ANodeOutsideTheTargetIsNotDrawnThoughTheWindowWouldShowIt) {
    // Returns how many batches one visit of the parent cost in a square target of the given side.
    const auto batchesDrawnInto = [&](int side) {
        RenderTexture* target = RenderTexture::create(side, side);
        const long before = headlessRenderer().getBatchesDrawn();
        target->begin();
        target->visitNode(parent);
        target->end();
        return headlessRenderer().getBatchesDrawn() - before;
    };
    // The target ends at 39 and the square starts at 40, so culling must go by the target's
    // bounds; going by the frame's would draw it.
    EXPECT_EQ(batchesDrawnInto(39), 0);
    EXPECT_EQ(batchesDrawnInto(41), 1);   // reaches the square's corner at (40, 40)
}

TEST_F(RenderTextureTest, DrawsANodeAsItIsDrawnNowIntoAnUprightPicture) {
    RenderTexture* target = RenderTexture::create(200, 100);
    ASSERT_NE(target, nullptr);
    target->beginWithClear(0, 0, 1, 1);
    target->visitNode(parent);
    target->end();

    // The caller owns the new image, so each one is released once its pixels are copied.
    Image* image = target->newImage();
    ASSERT_NE(image, nullptr);
    const Picture picture = pictureOf(*image);
    image->release();
    ASSERT_EQ(picture.width, 200);
    ASSERT_EQ(picture.height, 100);
    expectColour(picture.at(50, 50), {255, 0, 0, 255});
    // The square reaches up to y = 60, so 65 lies above it and shows the clear colour.
    expectColour(picture.at(50, 65), {0, 0, 255, 255});
    expectColour(picture.at(150, 50), {0, 0, 255, 255});   // the hidden square stays away
    expectColour(picture.at(5, 95), {0, 0, 255, 255});

    // Without a clear, what was there stays.
    hidden->setVisible(true);
    target->begin();
    // Visited directly, not through its parent, the square still lands at (150, 50): half of (300,
    // 100), so the parent's scale is applied.
    target->visitNode(hidden);
    target->end();
    image = target->newImage();
    const Picture again = pictureOf(*image);
    image->release();
    expectColour(again.at(50, 50), {255, 0, 0, 255});
    expectColour(again.at(150, 50), {0, 255, 0, 255});
}

TEST_F(RenderTextureTest, SavesAPngInTheWritableFolderAndReportsFailure) {
    RenderTexture* target = RenderTexture::create(100, 100);
    target->beginWithClear(0, 0, 0, 0);
    target->visitNode(parent);
    target->end();
    ASSERT_TRUE(target->saveToFile("Image_Save.png"));
    Image saved;
    // The name given to saveToFile is taken relative to the writable folder.
    ASSERT_TRUE(saved.initWithImageFile(game.writablePath() + "Image_Save.png"));
    const Picture picture = pictureOf(saved);
    expectColour(picture.at(50, 50), {255, 0, 0, 255});
    expectColour(picture.at(90, 90), {0, 0, 0, 0});   // alpha kept

    game.log().clear();
    // Saving does not create folders on the way to the file; it fails with one log line naming it.
    EXPECT_FALSE(target->saveToFile("no such folder/Image_Save.png"));
    EXPECT_EQ(game.log().count("Image_Save.png"), 1);
}

TEST_F(RenderTextureTest, ItsSpriteShowsWhatWasDrawnWhenItIsInTheScene) {
    RenderTexture* target = RenderTexture::create(100, 100);
    target->beginWithClear(0, 1, 0, 1);
    target->end();
    target->setPosition(700, 300);   // centred there: covers 650-750, 250-350
    scene->addChild(target);
    // Drawing is requested before the tick, so the pixels read below belong to a frame that
    // includes the new child.
    game.drawNextFrames(1);
    game.ticks(1);
    Picture frame;
    ASSERT_TRUE(headlessRenderer().readPixels(0, frame.rgba, frame.width, frame.height));
    // The first sample is 10 inside the left and upper edges, the second 10 outside the left one.
    expectColour(frame.at(660, 340), {0, 255, 0, 255});
    expectColour(frame.at(640, 340), {0, 0, 0, 255});
}

TEST_F(RenderTextureTest, WithoutARendererNothingIsDrawnAndSavingFails) {
    Director::getInstance()->setRenderer(nullptr);
    game.log().clear();
    RenderTexture* target = RenderTexture::create(10, 10);
    ASSERT_NE(target, nullptr);
    target->begin();
    target->visitNode(parent);
    target->end();
    EXPECT_EQ(target->newImage(), nullptr);
    EXPECT_FALSE(target->saveToFile("x.png"));
    EXPECT_FALSE(std::filesystem::exists(game.writablePath() + "x.png"));
    // The director is shared, so the renderer is put back for the tests that follow.
    Director::getInstance()->setRenderer(&headlessRenderer());
}

} // namespace
