/*
 * Checks the hint layer, which guides the player with a hand that blinks or travels along a path
 * and a ring that pulses. Each test starts a hint, steps the clock at sixty ticks a second and
 * reads position, opacity, scale and the count of running actions from the two sprites. Hidden
 * sprites are not removed but parked far off the canvas with opacity 0, and the next hint brings
 * them back. One test takes the pictures away to show that the layer then stays empty.
 */
#include <gtest/gtest.h>

#include "GameHarness.h"
#include "KitFixtures.h"
#include "TempDir.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "kit/Globals.h"
#include "kit/HintAnimation.h"

using namespace engine;

namespace {

// A screen whose design scale differs per axis: sx 2, sy 1.5, mean 1.75.
constexpr Size kScreen{2048, 1152};
// The three values differ on purpose of the checks: on a screen with equal axes a test could not
// tell whether a sprite got the axis scales or their mean, (2 + 1.5) / 2.
constexpr float kSx = 2.0f;
constexpr float kSy = 1.5f;
constexpr float kMean = 1.75f;

// The stage is built first, so the scene exists when the hint layer is added to it.
struct Hints : KitStage {
    HintAnimation* hints = nullptr;

    Hints() : KitStage(kScreen) {
        hints = HintAnimation::create();
        scene->addChild(hints);
    }
    Sprite* hand() const { return hints->getHandSprite(); }
    Sprite* ring() const { return hints->getRingSprite(); }
};

} // namespace

TEST(HintAnimation, StartsParkedAndInvisible) {
    Hints hints;
    for (Sprite* sprite : {hints.hand(), hints.ring()}) {
        ASSERT_NE(sprite, nullptr);
        // This first parking place differs from the one used after hiding, (10000, 100000), so
        // code must not test for a single position to learn whether a hint is hidden.
        EXPECT_EQ(sprite->getPosition(), Vec2(1000000, 1000000));
        EXPECT_EQ(sprite->getOpacity(), 0);
        EXPECT_FLOAT_EQ(sprite->getScaleX(), kMean);
        EXPECT_FLOAT_EQ(sprite->getScaleY(), kMean);
    }
    EXPECT_TRUE(hints.hints->isTouchEnabled());
}

TEST(HintAnimation, BlinkCyclesEveryOneAndAHalfSeconds) {
    Hints hints;
    hints.hints->BlinkHint({300, 200});
    EXPECT_EQ(hints.hand()->getPosition(), Vec2(300, 200));
    EXPECT_TRUE(hints.hand()->isVisible());
    hints.game.ticks(30);
    EXPECT_EQ(hints.hand()->getOpacity(), 255);   // faded in from 0 over 0.5 s
    hints.game.ticks(30);
    EXPECT_EQ(hints.hand()->getOpacity(), 255);   // held 0.5 s
    hints.game.ticks(18);
    EXPECT_EQ(hints.hand()->getOpacity(), 0);     // faded out over 0.3 s
    // The cycle is 30 ticks in, 30 held, 18 out and 12 at rest, 90 in all. The further 15 ticks
    // reach the middle of the next fade, so the opacity lies between its limits.
    hints.game.ticks(12 + 15);
    EXPECT_GT(hints.hand()->getOpacity(), 0);     // the next cycle fades in again
    EXPECT_LT(hints.hand()->getOpacity(), 255);
    EXPECT_FLOAT_EQ(hints.hand()->getScaleX(), kMean);
}

TEST(HintAnimation, DelayedBlinkAppearsAtTheDesignScale) {
    Hints hints;
    hints.hints->BlinkHint({300, 200}, 3.0f);
    // While it waits the hand is hidden by scale 0, not by opacity. On tick 180 it takes the
    // separate axis scales, unlike an undelayed first blink, which keeps the mean.
    hints.game.ticks(179);
    EXPECT_FLOAT_EQ(hints.hand()->getScaleX(), 0.0f);
    hints.game.ticks(1);
    EXPECT_FLOAT_EQ(hints.hand()->getScaleX(), kSx);
    EXPECT_FLOAT_EQ(hints.hand()->getScaleY(), kSy);
    EXPECT_EQ(hints.hand()->getNumberOfRunningActions(), 1u);   // the blink, already running

    // A new hint without delay takes over the hand at once, and the axis scales from the delayed
    // one remain.
    hints.hints->BlinkHint({50, 60});
    hints.game.ticks(10);
    EXPECT_FLOAT_EQ(hints.hand()->getScaleX(), kSx);
    EXPECT_EQ(hints.hand()->getPosition(), Vec2(50, 60));
}

TEST(HintAnimation, RingPulsesBetweenItsTwoScales) {
    Hints hints;
    hints.hints->RoundHint({512, 384}, 0);
    EXPECT_EQ(hints.ring()->getLocalZOrder(), 100000);
    EXPECT_EQ(hints.ring()->getPosition(), Vec2(512, 384));
    hints.game.ticks(1);
    EXPECT_EQ(hints.ring()->getOpacity(), 255);
    // The starting values lie outside the pulse's range, so the first sample replaces both. Two
    // seconds of samples must reach 0.3 * 1.75 = 0.525 and 0.8 * 1.75 = 1.4.
    float smallest = 100, largest = 0;
    for (int tick = 0; tick < 120; ++tick) {
        hints.game.ticks(1);
        smallest = std::min(smallest, hints.ring()->getScaleX());
        largest = std::max(largest, hints.ring()->getScaleX());
    }
    EXPECT_NEAR(smallest, 0.3f * kMean, 1e-4);
    EXPECT_NEAR(largest, 0.8f * kMean, 1e-4);
}

TEST(HintAnimation, DelayedRingStaysInvisibleUntilItsDelay) {
    Hints hints;
    hints.hints->RoundHint({512, 384}, 1.0f);
    // After the full 60 ticks the ring is still invisible; it appears on the following tick.
    hints.game.ticks(60);
    EXPECT_EQ(hints.ring()->getOpacity(), 0);
    hints.game.ticks(1);
    EXPECT_EQ(hints.ring()->getOpacity(), 255);
}

TEST(HintAnimation, HidingParksTheRightSprites) {
    Hints hints;
    hints.hints->BlinkHint({300, 200});
    hints.hints->RoundHint({400, 300}, 0);
    hints.game.ticks(40);
    // Hiding the ring leaves the hand blinking, whereas HideHint below parks both sprites and
    // stops their actions.
    hints.hints->HideRoundHint();
    EXPECT_EQ(hints.ring()->getPosition(), Vec2(10000, 100000));
    EXPECT_EQ(hints.ring()->getOpacity(), 0);
    EXPECT_EQ(hints.ring()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(hints.hand()->getPosition(), Vec2(300, 200));
    EXPECT_EQ(hints.hand()->getNumberOfRunningActions(), 1u);

    hints.hints->HideHint();
    for (Sprite* sprite : {hints.hand(), hints.ring()}) {
        EXPECT_EQ(sprite->getPosition(), Vec2(10000, 100000));
        EXPECT_EQ(sprite->getOpacity(), 0);
        EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
    }
    EXPECT_EQ(hints.ring()->getLocalZOrder(), 100000);

    hints.hints->BlinkHint({300, 200});   // fades in from 0 again
    hints.game.ticks(15);
    // Half of the 30 tick fade gives about 255 / 2, with a little room for rounding. A blink that
    // resumed from an earlier opacity would miss this.
    EXPECT_NEAR(hints.hand()->getOpacity(), 128, 3);
}

TEST(HintAnimation, WithoutItsPicturesItDoesNothing) {
    GameHarness game;
    TempDir empty;
    FileUtils::getInstance()->setSearchPaths({empty.path()});
    // Textures loaded earlier would still be served from the cache, so emptying the search path
    // alone would not make the pictures missing.
    TextureCache::getInstance()->removeAllTextures();
    game.runScene();
    HintAnimation* layer = HintAnimation::create();
    ASSERT_NE(layer, nullptr);
    game.runningScene()->addChild(layer);
    layer->BlinkHint({1, 1}, 1.0f);
    layer->RoundHint({1, 1}, 0);
    layer->HideHint();
    layer->OneWayHintAnimation(0, 0, 0, 10, 10, 2, 1);
    game.ticks(5);
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    // One log entry after all these calls means that the picture is asked for once and not again
    // by each hint.
    EXPECT_EQ(game.log().count("Indication_Hand.png"), 1);
}

TEST(HintAnimation, PathHintsMoveTheHand) {
    Hints hints;
    hints.hints->TwoWayHintAnimation(0.5f, 100, 100, 200, 100, 2, 1);
    // After the delay of 0.5 s and one leg of 1 s the hand is at the far end. Two round trips make
    // four legs, so it is back at the start at 4.5 s.
    hints.game.advance(0.5 + 1.0);
    EXPECT_NEAR(hints.hand()->getPositionX(), 200, 1e-3);
    EXPECT_EQ(hints.hand()->getOpacity(), 255);
    hints.game.advance(3.0);
    EXPECT_NEAR(hints.hand()->getPositionX(), 100, 1e-3);
    EXPECT_EQ(hints.hand()->getNumberOfRunningActions(), 0u);

    hints.hints->OneWayHintAnimation(0, 100, 100, 200, 100, 1, 1);
    // The hand is drawn 50 design units to the right of the path: 100 + 50 * 2 = 200. The height
    // is not shifted.
    EXPECT_EQ(hints.hand()->getPosition(), Vec2(100 + 50 * kSx, 100));
    hints.game.advance(1.3);
    EXPECT_EQ(hints.hand()->getPosition(), Vec2(100 + 50 * kSx, 100));
    EXPECT_TRUE(hints.hand()->isVisible());

    // No passes: the hand is still placed and fades in after the delay, and stays there.
    for (int count : {0, -1}) {
        // Parking the hand first ensures that the position checked next was set by this call and
        // is not left from the previous round.
        hints.hints->HideHint();
        hints.hints->OneWayHintAnimation(0.5f, 300, 100, 400, 100, count, 1);
        EXPECT_EQ(hints.hand()->getPosition(), Vec2(300 + 50 * kSx, 100)) << count;
        hints.game.advance(0.6);
        EXPECT_EQ(hints.hand()->getOpacity(), 255) << count;
        EXPECT_EQ(hints.hand()->getPosition(), Vec2(300 + 50 * kSx, 100)) << count;
        EXPECT_EQ(hints.hand()->getNumberOfRunningActions(), 0u) << count;
    }
}
