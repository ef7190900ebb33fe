// Level 2's two dreams, the moon and the tree, and the back key of all three level 2 layers.

#include <gtest/gtest.h>

#include <algorithm>

#include "LevelTwoTesting.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/Sprite.h"
#include "levels/Phase2_Main.h"
#include "levels/phase_2_moon.h"
#include "levels/phase_2_tree.h"
#include "menus/LevelScreen.h"

using namespace engine;
using namespace level_two_testing;

namespace {

// The two tracks are checked apart because a clip can sit on either: the moon raccoon opens on the
// direct track, and its rocking then runs on track 0 with the direct track empty.
constexpr int kSetStepTrack = 0;
constexpr int kDirectTrack = LevelScene::kAnimationTrack;
constexpr double kRocking = 1.2;   // "Sleeping_On_Moon_Rotation" in the pack
constexpr double kHappy = 1.05;    // the raccoon's "Happy"

// Adds the two dreams' entrances to the level 2 fixture. Tests move time with at(), which takes
// seconds since the entry, and note clock at a tap so that later moments can be written relative
// to it.
class LevelTwoDreams : public LevelTwoTest {
protected:
    // Looks for a stop of this one sound in the recorded calls; a stopAllEffects call does not
    // count.
    bool stopped(unsigned id) const {
        for (const AudioCall& call : game.audio().getHistory()) {
            if (call.what == "stopEffect" && call.id == id) return true;
        }
        return false;
    }
    // The dreams come in through level 2's 1.0 s fade.
    phase_2_moon* enterMoon() { return enter<phase_2_moon>(phase_2_moon::scene(), 1.0f); }
    phase_2_tree* enterTree() { return enter<phase_2_tree>(phase_2_tree::scene(), 1.0f); }
};

} // namespace

TEST_F(LevelTwoDreams, TheBackKeyOfEveryLevelTwoLayerWaitsASecondThenFadesToTheMap) {
    struct BackCase {
        const char* name;
        // A pointer to the factory, not a built scene, so that each layer is built inside the
        // loop, after the flag has been reset.
        Scene* (*scene)();
    };
    const BackCase cases[] = {
        {"level 2", &Phase2_Main::scene},
        {"moon", &phase_2_moon::scene},
        {"tree", &phase_2_tree::scene},
    };
    for (const BackCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset for each round, so that the check at the end of the loop is about this layer's own
        // exit. The back key must leave the flag false, while a dream that returns to level 2 sets
        // it.
        Is_Phase2_SubView = false;
        auto* layer = enter<LevelScene>(c.scene(), 0.5f);
        // The 0.5 s entering fade is over by now, so it is the layer's first second that holds the
        // key back.
        at(0.9);
        game.backKey();
        EXPECT_FALSE(layer->isLeaving());
        at(1.0);
        game.backKey();
        EXPECT_TRUE(layer->isLeaving());
        EXPECT_FALSE(dispatchOn());
        EXPECT_EQ(calls("stopAllEffects"), 1);
        // The key pressed at 1.0 s starts a 1.5 s fade, so the map runs from 2.5 s; two ticks are
        // added as slack.
        at(1.0 + 1.5 + 2 * kTick);
        EXPECT_NE(runningLayer<LevelScreen>(), nullptr);
        EXPECT_FALSE(Is_Phase2_SubView);
    }
}

// The moon.

TEST_F(LevelTwoDreams, TheMoonRaccoonTappedWhereItIsDrawnRocksToSleepAndHandsLevelTwoBack) {
    Phase2_Main_Done = true;   // as the milk left it
    phase_2_moon* moon = enterMoon();
    EXPECT_FALSE(dispatchOn());
    at(0.5 + kTick);
    EXPECT_EQ(played("TAP ON THE MOON TO MAKE IT ROCK .mp3"), 1);
    at(1.0 + kTick);
    EXPECT_TRUE(dispatchOn());   // the entering fade's end
    EXPECT_EQ(playing(moon->getRaccoon(), kDirectTrack), "Sleeping_On_Moon_Open_Eye");

    at(3.6);
    // A control tap: view_Done is the timer that the raccoon's tap must start, and a miss must not
    // arm it.
    game.tap({600, 120});   // neither the star nor the raccoon
    EXPECT_FALSE(moon->isScheduled(&phase_2_moon::view_Done));
    game.tapNode(moon->getRaccoon());
    const double tapped = clock;
    EXPECT_EQ(played("Other button.mp3"), 1);
    // The rocking shows on its track only after a tick, so checking straight after the tap would
    // be too early.
    tick();
    EXPECT_EQ(playing(moon->getRaccoon(), kSetStepTrack), "Sleeping_On_Moon_Rotation");
    EXPECT_EQ(moon->getRaccoon()->getCurrent(kDirectTrack), nullptr);
    EXPECT_TRUE(moon->getSleepParticle()->isActive());
    EXPECT_TRUE(dispatchOn());   // the rocking does not lock

    // Two rounds of rocking take 2 x 1.2 = 2.4 s; then the looping sleep clip takes over on the
    // same track and the sleeping sound starts, to come again a second later.
    at(tapped + 2 * kRocking + 2 * kTick);
    EXPECT_EQ(playing(moon->getRaccoon(), kSetStepTrack), "Sleeping_On_Moon");
    const SkeletonTrackEntry* asleep = moon->getRaccoon()->getCurrent(kSetStepTrack);
    ASSERT_NE(asleep, nullptr);
    EXPECT_TRUE(asleep->loop);
    EXPECT_EQ(played("Raccoon_Final_Sleeping.mp3"), 1);
    at(tapped + 2 * kRocking + 1.0 + 2 * kTick);
    EXPECT_EQ(played("Raccoon_Final_Sleeping.mp3"), 2);

    // A second tap rocks again but does not move the return.
    at(tapped + 4.0);
    game.tapNode(moon->getRaccoon());
    // The return stays 5.5 s after the first tap. Had the second tap at 4.0 s restarted the wait,
    // the moon would leave only at 9.5 s.
    at(tapped + 5.5 - 2 * kTick);
    EXPECT_FALSE(moon->isLeaving());
    at(tapped + 5.5 + kTick);
    ASSERT_TRUE(moon->isLeaving());
    EXPECT_TRUE(Is_Phase2_SubView);

    // The leaving fade lasts 1.0 s, so 1.1 s is enough for level 2 to be the running layer.
    auto* level = waitFor<Phase2_Main>(1.1);
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->isRaccoonSleeping());
}

TEST_F(LevelTwoDreams, TheStarJumpsSplashesAndAlwaysBobsFromItsOneHome) {
    phase_2_moon* moon = enterMoon();
    Sprite* star = moon->getStar();
    const Vec2 home = moon->getStarHome();
    EXPECT_EQ(home, Vec2(132, 150));
    at(3.6);   // the bob on its way down
    ASSERT_LT(star->getPositionY(), home.y - 1);
    game.tapNode(star);
    const double tapped = clock;
    EXPECT_EQ(played("Other button.mp3"), 1);
    EXPECT_FALSE(dispatchOn());
    // Halfway through the 1.0 s jump the star is near its top. It splashes on landing, and input
    // comes back 0.1 s after that.
    at(tapped + 0.5);
    EXPECT_GT(star->getPositionY(), home.y + 100);
    at(tapped + 1.0 + 2 * kTick);
    EXPECT_EQ(played("Star Fall in Water.mp3"), 1);
    EXPECT_FALSE(dispatchOn());
    at(tapped + 1.1 + 2 * kTick);
    EXPECT_TRUE(dispatchOn());

    // Tapped again low in its bob; the bob that follows still reaches its home.
    at(tapped + 1.1 + 1.2);
    ASSERT_LT(star->getPositionY(), home.y - 5);
    game.tapNode(star);
    const double again = clock;
    // Both start far outside the star's range, so the first sample replaces them.
    float highest = -1e9f;
    float lowest = 1e9f;
    at(again + 1.1 + 2 * kTick);
    // Samples each of 240 ticks, 4 s, to catch both ends of the bob. From its home the star moves
    // between y 150 and 135. A bob measured from where the tap caught it, say y 143, would peak at
    // 143 and fail.
    for (int i = 0; i < 240; ++i) {
        tick();
        highest = std::max(highest, star->getPositionY());
        lowest = std::min(lowest, star->getPositionY());
    }
    EXPECT_NEAR(highest, home.y, 0.01);
    EXPECT_NEAR(lowest, home.y - 15, 0.01);
    EXPECT_FLOAT_EQ(star->getPositionX(), home.x);
}

TEST_F(LevelTwoDreams, TheMoonsLeaveKeepsInputOffThroughItsFade) {
    phase_2_moon* moon = enterMoon();
    at(3.6);
    game.tapNode(moon->getRaccoon());
    const double tapped = clock;
    at(tapped + 5.0);
    game.tapNode(moon->getStar());   // its unlock would come 0.6 s into the fade
    at(tapped + 5.5 + kTick);
    ASSERT_TRUE(moon->isLeaving());
    // Leaving must cancel what the star's tap left pending, the splash as well as the unlock, or
    // they would fire during the fade.
    EXPECT_FALSE(moon->isScheduled(&LevelScene::setTouchOn));
    EXPECT_FALSE(moon->isScheduled(&phase_2_moon::star_effect));
    EXPECT_FALSE(moon->isKeypadEnabled());
    // The star was tapped at 5.0 s and would unlock input at 6.1 s. This moment, 6.3 s, is past
    // that but before the fade's end at 6.5 s, so an unlock that had survived would show here.
    at(tapped + 5.5 + 0.8);
    EXPECT_FALSE(dispatchOn());
    at(tapped + 5.5 + 1.0 + 2 * kTick);
    EXPECT_TRUE(dispatchOn());   // the fade's end gives it back
    EXPECT_NE(runningLayer<Phase2_Main>(), nullptr);
}

// The tree.

TEST_F(LevelTwoDreams, TheTreeRaccoonIsFoundAtItsThreeHidingPlacesAndSleepsOnTheTree) {
    phase_2_tree* tree = enterTree();
    SkeletonAnimation* raccoon = tree->getRaccoon();
    // The layer's left-hand places are shifted by this width, and the expected positions below
    // subtract the same 120.
    EXPECT_EQ(I5_Width, 120);
    EXPECT_EQ(tree->getHidePlace(), 1);
    EXPECT_EQ(raccoon->getPosition(), Vec2(800, 150));
    EXPECT_EQ(playing(raccoon, kDirectTrack), "Showing_Tongue");
    // The build's lock ends with the entering fade, before its own unlock at 4.5 s.
    at(1.0 - 2 * kTick);
    EXPECT_FALSE(dispatchOn());
    at(1.0 + kTick);
    EXPECT_TRUE(dispatchOn());
    EXPECT_TRUE(tree->isScheduled(&LevelScene::setTouchOn));

    // First find: a hop and "Happy", a praise voice, then place 2.
    at(4.6);
    scriptRandom({2});   // (2 & 3) + 1: the third praise
    game.tapNode(raccoon);
    const double first = clock;
    EXPECT_EQ(played("Raccoon_Happy.mp3"), 1);
    EXPECT_FALSE(dispatchOn());
    at(first + 0.1 + kTick);
    EXPECT_EQ(played("THAT'S RIGHT .mp3"), 1);
    EXPECT_FALSE(stopped(0));   // before the first praise there was no voice to stop
    at(first + 0.25 + kTick);
    EXPECT_EQ(playing(raccoon, kSetStepTrack), "Happy");
    // The hop takes 0.25 s and "Happy" 1.05 s, so the raccoon changes place 1.3 s after the tap,
    // and input returns with it.
    at(first + kHappy + 0.25 - 2 * kTick);
    EXPECT_EQ(tree->getHidePlace(), 1);
    at(first + kHappy + 0.25 + kTick);
    EXPECT_EQ(tree->getHidePlace(), 2);
    EXPECT_TRUE(dispatchOn());
    EXPECT_FLOAT_EQ(raccoon->getRotation(), -180);
    EXPECT_EQ(playing(raccoon, kDirectTrack), "Up");

    // Second find: "Happy" just below, then place 3 at the left edge.
    at(clock + 0.4);
    // (3 & 3) + 1 = 4, the fourth praise. The value is scripted before the tap, so that the choice
    // the tap leads to finds it.
    scriptRandom({3});
    game.tapNode(raccoon);
    const double second = clock;
    // Here the raccoon is moved by the tap itself, with no hop to wait for, so "Happy" is on after
    // one tick; the change to place 3 still comes at 1.3 s.
    EXPECT_EQ(raccoon->getPosition(), Vec2(516, 300));
    tick();
    EXPECT_EQ(playing(raccoon, kSetStepTrack), "Happy");
    at(second + 0.1 + kTick);
    EXPECT_EQ(played("WELL DONE .mp3"), 1);
    // Kept because the next praise replaces the voice id, and the third find must be seen to stop
    // this very voice.
    const unsigned secondPraise = tree->getVoiceId();
    at(second + kHappy + 0.25 + kTick);
    EXPECT_EQ(tree->getHidePlace(), 3);
    EXPECT_EQ(raccoon->getPosition(), Vec2(18 - 120, 163));
    EXPECT_FLOAT_EQ(raccoon->getRotation(), 45);
    EXPECT_EQ(playing(raccoon, kDirectTrack), "Right");

    // Third find, on the windmills too: it runs off, the sleeper shows on the tree, and the
    // scene hands level 2 back after the closing voice; input stays off meanwhile.
    at(clock + 0.4);
    // Read before the tap, since the raccoon runs off once it is found. Both rectangles are in the
    // layer's own space.
    const Rect box = raccoon->getBoundingBox();
    const Rect mills{10 - 120, 105, 150, 150};
    // The middle of the overlap: halfway between the larger of the two minima and the smaller of
    // the two maxima on each axis.
    const Vec2 onBoth{(std::max(box.getMinX(), mills.getMinX()) + std::min(box.getMaxX(), mills.getMaxX())) / 2,
                      (std::max(box.getMinY(), mills.getMinY()) + std::min(box.getMaxY(), mills.getMaxY())) / 2};
    // If the rectangles did not meet, the formula would still give a point, one lying between
    // them, so the overlap has to be proved before the tap means anything.
    ASSERT_TRUE(box.containsPoint(onBoth) && mills.containsPoint(onBoth));
    // (0 & 3) + 1 = 1, the first praise.
    scriptRandom({0});
    game.tap(tree->convertToWorldSpace(onBoth));
    const double last = clock;
    EXPECT_FALSE(dispatchOn());
    // One touch serves both targets: the raccoon is found and the blades start turning.
    EXPECT_TRUE(LevelScene::isBusy(tree->getBlades(1)));
    at(last + 0.1 + kTick);
    EXPECT_EQ(played("GOOD JOB .mp3"), 1);
    EXPECT_TRUE(stopped(secondPraise));
    at(last + 2.5 + kTick);
    EXPECT_EQ(played("NOW HE IS READY TO SLEEP AND IT'S TIME FOR YOU TO GO TO BED.mp3"), 1);
    // The swap comes after 2 x 1.05 + 0.5 = 2.6 s. Until then the runner is visible and the
    // sleeper hidden, so the two are not seen together.
    at(last + 2 * kHappy + 0.5 - 2 * kTick);
    EXPECT_TRUE(raccoon->isVisible());
    EXPECT_FALSE(tree->getSideRaccoon()->isVisible());
    at(last + 2 * kHappy + 0.5 + 2 * kTick);
    EXPECT_FALSE(raccoon->isVisible());
    EXPECT_TRUE(tree->getSideRaccoon()->isVisible());
    EXPECT_EQ(playing(tree->getSideRaccoon(), kDirectTrack), "Sleeping_On_Tree");
    at(last + 3.0 + kTick);
    EXPECT_TRUE(tree->getSleepParticle()->isActive());
    at(last + 7.5 - 2 * kTick);
    EXPECT_FALSE(dispatchOn());
    EXPECT_FALSE(tree->isLeaving());
    at(last + 7.5 + kTick);
    ASSERT_TRUE(tree->isLeaving());
    EXPECT_TRUE(Is_Phase2_SubView);
    EXPECT_FALSE(tree->isKeypadEnabled());
    EXPECT_NE(waitFor<Phase2_Main>(1.1), nullptr);
}

TEST_F(LevelTwoDreams, TheWindmillsSpinTwiceOnATapAndATapMidSpinRestartsFromWhereTheyAre) {
    phase_2_tree* tree = enterTree();
    at(4.6);
    // The middle of the windmills' 150 x 150 rectangle, (-35, 180) in the layer, turned into the
    // space that taps use.
    const Vec2 windmills = tree->convertToWorldSpace({10 - 120 + 75, 105 + 75});
    game.tap(windmills);
    EXPECT_EQ(played("Other button.mp3"), 1);
    EXPECT_EQ(tree->getHidePlace(), 1);   // a tap elsewhere finds nothing
    at(4.6 + 0.5);
    const float midway = tree->getBlades(1)->getRotation();
    // Two turns in 2.0 s are 360 degrees a second, so half a second gives 180.
    EXPECT_NEAR(midway, 180, 0.5);
    game.tap(windmills);
    at(4.6 + 0.5 + 2.0 + kTick);
    for (int windmill = 1; windmill <= 2; ++windmill) {
        // The new spin adds its 720 degrees to the angle it was caught at, 180 + 720 = 900. A
        // restart from zero would end at 720.
        EXPECT_NEAR(tree->getBlades(windmill)->getRotation(), midway + 720, 0.5);
        EXPECT_FALSE(LevelScene::isBusy(tree->getBlades(windmill)));
    }
}
