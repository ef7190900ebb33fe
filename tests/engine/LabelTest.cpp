/*
 * Checks text labels by what they draw and by the size and log lines they report. The first test
 * puts a label in a running scene, has one frame drawn and counts coloured pixels in the picture
 * read back. The second changes the string and follows the content size, with nothing attached to
 * a scene.
 */
#include <gtest/gtest.h>

#include "GameHarness.h"
#include "HeadlessRenderer.h"
#include "PixelAssert.h"
#include "engine/Label.h"
#include "engine/Scene.h"

using namespace engine;

namespace {

TEST(Label, DrawsItsTextInItsColour) {
    GameHarness game;
    Scene* scene = game.runScene();
    Label* label = Label::createWithSystemFont("WWWW", "Arial", 48);
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(game.log().lines().empty());   // an unknown system font quietly means the default
    const Size size = label->getContentSize();
    EXPECT_GT(size.width, 100);
    EXPECT_GT(size.height, 40);
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
    label->setTextColor({0, 255, 0, 255});
    label->setPosition(512, 384);
    scene->addChild(label);
    game.drawNextFrames(1);
    game.ticks(1);

    Picture frame;
    ASSERT_TRUE(headlessRenderer().readPixels(0, frame.rgba, frame.width, frame.height));
    int green = 0, other = 0;
    // The label is centred on (512, 384) and was found above to be larger than 100 x 40, so this
    // window lies wholly within it.
    for (int y = 384 - 20; y < 384 + 20; ++y)
        for (int x = 512 - 50; x < 512 + 50; ++x) {
            const Rgba c = frame.at(x, y);
            // A dim green edge pixel such as (0, 120, 0) counts as neither, so smoothed glyph
            // edges do not fail the test; red or blue above 30 does.
            if (c[1] > 200 && c[0] < 30 && c[2] < 30) ++green;
            else if (c[0] > 30 || c[2] > 30) ++other;
        }
    EXPECT_GT(green, 200);
    EXPECT_EQ(other, 0);
}

TEST(Label, NewTextResizesAndAMissingFontFallsBackWithOneLine) {
    GameHarness game;
    Label* label = Label::createWithTTF("a", "fonts/not shipped.ttf", 30);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(game.log().lines().size(), 1u);
    EXPECT_EQ(game.log().count("not shipped.ttf"), 1);
    const float narrow = label->getContentSize().width;
    // Eighteen characters against one leave ample room for a factor of four, even where letters
    // differ in width.
    label->setString("a much longer line");
    EXPECT_GT(label->getContentSize().width, narrow * 4);
    EXPECT_EQ(label->getString(), "a much longer line");
    label->setString("");
    EXPECT_EQ(label->getContentSize(), Size(0, 0));
    game.drawNextFrames(1);
    game.ticks(1);   // an empty label draws nothing and breaks nothing
}

} // namespace
