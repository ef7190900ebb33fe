/*
 * Drives a game through its test harness on the headless renderer and judges sprites mostly by the
 * pixels they leave in the frame. A typical test builds a scene from two-colour textures, ticks
 * the game so that a frame is drawn, then samples that frame in scene coordinates, with y counted
 * up from the bottom. A later change to a node is looked for only after another tick. The texture
 * cache is a single shared object, so it is emptied around each test; the last tests turn to
 * texture lifetime, a missing file and a saved frame.
 */
#include <gtest/gtest.h>

#include "GameHarness.h"
#include "HeadlessRenderer.h"
#include "PixelAssert.h"
#include "TestPictures.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

using namespace engine;

namespace {

constexpr Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kYellow{255, 255, 0, 255};

// Every tick is drawn: the tests read the frames, or draw textures the cache has let go.
class SpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The cache outlives a single test, and the key "red" serves two tests with different
        // sizes, so nothing may be left over from the test before.
        TextureCache::getInstance()->removeAllTextures();
        game.drawEvery(1);
    }
    void TearDown() override { TextureCache::getInstance()->removeAllTextures(); }

    Picture frame() {
        Picture picture;
        // An ASSERT cannot be used in a function that returns a value, so a failed read is
        // recorded here and the picture is returned as it stands.
        EXPECT_TRUE(headlessRenderer().readPixels(0, picture.rgba, picture.width, picture.height));
        return picture;
    }

    // Built anew for each test and destroyed after TearDown, so the cache is emptied while the
    // game still exists.
    GameHarness game;
};

TEST_F(SpriteTest, OverlappingRotatedMirroredHalfTransparentSprites) {
    Scene* scene = game.runScene();
    // 100 x 60, red left half, green right half; mirrored, then turned a quarter clockwise:
    // red below its centre, green above, covering x 270-330, y 350-450.
    Sprite* a = Sprite::createWithTexture(cacheTwoColourTexture("a", 100, 60, kRed, kGreen, false));
    a->setPosition(300, 400);
    a->setFlippedX(true);
    a->setRotation(90);
    scene->addChild(a);
    // 80 x 80, blue top half, yellow bottom half; mirrored upside down, then turned a quarter
    // counter-clockwise: yellow left of its centre, blue right, covering x 290-370, y 360-440;
    // drawn at half opacity over the first.
    Sprite* b = Sprite::createWithTexture(cacheTwoColourTexture("b", 80, 80, kBlue, kYellow, true));
    b->setPosition(330, 400);
    b->setFlippedY(true);
    b->setRotation(-90);
    b->setOpacity(128);
    scene->addChild(b);
    game.ticks(1);

    const Picture picture = frame();
    // The samples below are fixed positions, so a frame of another size stops the test here.
    ASSERT_EQ(picture.width, 1024);
    ASSERT_EQ(picture.height, 768);
    const struct {
        int x, y;
        Rgba colour;
    } samples[] = {
        {280, 360, {255, 0, 0, 255}},     // red alone
        {320, 445, {0, 255, 0, 255}},     // green alone
        {310, 380, {255, 128, 0, 255}},   // half yellow over red
        {310, 420, {128, 255, 0, 255}},   // half yellow over green
        {350, 380, {0, 0, 128, 255}},     // half blue over the black background
        {360, 435, {0, 0, 128, 255}},
        {400, 400, {0, 0, 0, 255}},
    };
    // Blending is source over destination with opacity 128 of 255: yellow over red keeps red at
    // 255 and brings green to 128, while blue over black gives 128. The point 360, 435 lies near
    // the top edge of the second sprite and to the right of the first, and 400, 400 is outside
    // both.
    for (const auto& s : samples) {
        SCOPED_TRACE(testing::Message() << "at " << s.x << ", " << s.y);
        expectColour(picture.at(s.x, s.y), s.colour);
    }
}

TEST_F(SpriteTest, HiddenParentHidesItsSubtreeAndOpacityDoesNotCascade) {
    Scene* scene = game.runScene();
    Node* hidden = Node::create();
    hidden->setVisible(false);
    scene->addChild(hidden);
    Sprite* underHidden = Sprite::createWithTexture(cacheTwoColourTexture("red", 40, 40, kRed, kRed, false));
    underHidden->setPosition(100, 100);
    hidden->addChild(underHidden);

    Sprite* faint = Sprite::createWithTexture(cacheTwoColourTexture("blue", 200, 200, kBlue, kBlue, false));
    faint->setPosition(600, 400);
    faint->setOpacity(0);
    scene->addChild(faint);
    Sprite* child = Sprite::createWithTexture(cacheTwoColourTexture("green", 20, 20, kGreen, kGreen, false));
    // A child's position counts from its parent's lower left corner, so this point of the 200 x
    // 200 parent lands at 600, 400 in the scene.
    child->setPosition(100, 100);   // the centre of its parent
    faint->addChild(child);
    game.ticks(1);

    Picture picture = frame();
    expectColour(picture.at(100, 100), {0, 0, 0, 255});
    expectColour(picture.at(600, 400), {0, 255, 0, 255});
    // Inside the parent, which covers x 500-700 and y 300-500, but outside the 20 x 20 child:
    // black here shows that the parent itself is not seen while its child is drawn in full.
    expectColour(picture.at(550, 350), {0, 0, 0, 255});

    hidden->setVisible(true);
    game.ticks(1);
    picture = frame();
    expectColour(picture.at(100, 100), {255, 0, 0, 255});
}

TEST_F(SpriteTest, TextureRectFramesAndTheirAnimation) {
    Scene* scene = game.runScene();
    Texture2D* strip = cacheTwoColourTexture("strip", 100, 50, kRed, kBlue, false);
    // The rectangle takes the right half of the strip, so the sprite starts blue and its content
    // size is that of the rectangle, not of the 100 x 50 texture.
    Sprite* sprite = Sprite::createWithTexture(strip, Rect(50, 0, 50, 50));
    EXPECT_EQ(sprite->getContentSize(), Size(50, 50));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    sprite->setPosition(200, 200);
    scene->addChild(sprite);

    game.ticks(1);
    expectColour(frame().at(200, 200), {0, 0, 255, 255});

    Animation* animation = Animation::createWithSpriteFrames(
        {SpriteFrame::createWithTexture(strip, Rect(0, 0, 50, 50)), SpriteFrame::createWithTexture(strip, Rect(50, 0, 50, 50))},
        0.5f);
    sprite->runAction(Animate::create(animation));
    // The first frame is the red half, so a change from blue to red proves that the action has
    // taken over the texture rectangle.
    game.ticks(1);
    expectColour(frame().at(200, 200), {255, 0, 0, 255});
    game.advance(0.5);
    expectColour(frame().at(200, 200), {0, 0, 255, 255});
    // Two frames of 0.5 last 1.0 in all; with the 0.5 before, this goes well past the end, where
    // the action must be gone and the blue rectangle still set.
    game.advance(1.0);   // the last frame stays
    EXPECT_EQ(sprite->getTextureRect(), Rect(50, 0, 50, 50));
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

TEST_F(SpriteTest, RemoveUnusedTexturesKeepsTheOnesNodesHold) {
    Scene* scene = game.runScene();
    Texture2D* held = cacheTwoColourTexture("held", 8, 8, kRed, kRed, false);
    cacheTwoColourTexture("loose", 8, 8, kBlue, kBlue, false);
    Sprite* sprite = Sprite::createWithTexture(held);
    scene->addChild(sprite);
    game.ticks(1);   // the autorelease pool lets go of what nothing holds

    TextureCache::getInstance()->removeUnusedTextures();
    EXPECT_EQ(TextureCache::getInstance()->getTextureForKey("held"), held);
    EXPECT_EQ(TextureCache::getInstance()->getTextureForKey("loose"), nullptr);

    TextureCache::getInstance()->removeAllTextures();
    // Emptying the cache drops only the cache's own hold; the sprite keeps its texture alive, and
    // the tick after this draws with it.
    EXPECT_EQ(sprite->getTexture(), held);
    game.ticks(1);   // still drawable
}

TEST_F(SpriteTest, MissingPictureGivesNullAndOneLogLine) {
    // Lines logged while the game started must not count towards the single line expected below.
    game.log().clear();
    EXPECT_EQ(Sprite::create("no such picture.png"), nullptr);
    EXPECT_EQ(game.log().lines().size(), 1u);
    EXPECT_EQ(game.log().count("no such picture.png"), 1);
}

TEST_F(SpriteTest, SavedFrameIsTheDrawnPicture) {
    Scene* scene = game.runScene();
    Sprite* sprite = Sprite::createWithTexture(cacheTwoColourTexture("red", 1024, 768, kRed, kRed, false));
    // Centred in the 1024 x 768 frame, the sprite covers it edge to edge, so the first pixel of
    // the saved file must be red whichever row is stored first.
    sprite->setPosition(512, 384);
    scene->addChild(sprite);
    game.ticks(1);
    const std::string path = game.writablePath() + "frame.png";
    ASSERT_TRUE(game.saveFrame(path));
    Image saved;
    ASSERT_TRUE(saved.initWithImageFile(path));
    EXPECT_EQ(saved.getWidth(), 1024);
    EXPECT_EQ(saved.getData()[0], 255);
    EXPECT_EQ(saved.getData()[1], 0);
}

} // namespace
