/*
 * Plays the feeding level through scripted touches and a stepped clock, then compares pictures,
 * positions, sounds, animation tracks and progress flags with what is expected at that moment. The
 * fixture turns points of the squeezed layer into screen points and wraps a feeding into one touch
 * down, move and up. Expectations sit a tick or two on either side of the moment something is due,
 * so both too early and too late fail. Progress lives in globals that outlast a level, so tests
 * that loop over cases reset the shared state before entering again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <utility>
#include <vector>
#include <nlohmann/json.hpp>

#include "Level2Moment.h"
#include "LevelTwoTesting.h"
#include "TempDir.h"
#include "engine/FileUtils.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "kit/HintAnimation.h"
#include "kit/ParticleSetup.h"
#include "levels/Phase2_Main.h"
#include "levels/phase_2_moon.h"
#include "levels/phase_2_tree.h"
#include "menus/LevelScreen.h"
#include "menus/SettingPanal.h"

using namespace engine;
using namespace level_two_testing;

namespace {

constexpr int kSetStepTrack = 0;   // the animation steps inside sequences
// Animations started straight on a skeleton are read from this track, those started by a
// sequence's step from the one above. A check that asks the wrong track would see an unrelated
// animation.
constexpr int kDirectTrack = LevelScene::kAnimationTrack;
constexpr const char* kTapButton = "Tap Button.mp3";

// Compares texture identity, not pixels: this relies on the cache handing out the same texture
// object each time it is asked for the same file.
bool shows(const Sprite* sprite, const char* file) {
    return sprite->getTexture() == TextureCache::getInstance()->addImage(file);
}

class LevelTwoMain : public LevelTwoTest {
protected:
    // Points at the layer entered last. Entering again, or coming back from a dream, has to set it
    // anew, because the earlier layer has been replaced by then.
    Phase2_Main* level = nullptr;

    Phase2_Main* enterLevel(float fade = 0.5f) {
        level = enter<Phase2_Main>(Phase2_Main::scene(), fade);
        return level;
    }

    // Layer points as the finger gives them: the layer is squeezed to 0.8 about x = 512.
    Vec2 screenOf(Vec2 layerPoint) const { return level->convertToWorldSpace(layerPoint); }
    // Held here, a food (lifted 80 above the finger) lies on the mouth.
    Vec2 mouthTouch() const { return screenOf({500, 360}); }
    // With the 80 lift the food hangs at layer point (800, 600), while at the mouth it hangs at
    // (500, 440), so this point is 300 to the side and 160 above it.
    Vec2 awayTouch() const { return screenOf({800, 520}); }

    // Touches the food where it is now, so a food still flying or hidden is touched at that place
    // and not at its home.
    void pickUp(int food) { game.touchDown(centreOf(level->getFood(food))); }
    // Picked, moved onto the mouth in one move and let go.
    void feedFood(int food) {
        pickUp(food);
        // This move is what feeds the food: the completion flag is already set before the finger
        // is lifted. When the level is busy or a tummy bubble is up, the same gesture ends as a
        // plain drop.
        game.touchMove(mouthTouch());
        game.touchUp(mouthTouch());
    }
    // The release sends the food home and turns input off for 0.5 s, so a caller has to let that
    // time pass before its next touch.
    void dropAway(int food) {
        pickUp(food);
        game.touchMove(awayTouch());
        game.touchUp(awayTouch());
    }
    // After the milk, ticks until the coin toss has shown the bubble, the toss drawing `draw`.
    void waitForTheToss(uint32_t draw) {
        // The particles draw every tick, after the actions: with draws to spare queued before
        // each tick, the toss (an action step) takes a scripted one.
        seedRandom(1);   // drops what an earlier toss left queued
        // The bound of 900 ticks turns a toss that never comes into a failed check instead of an
        // endless loop.
        for (int i = 0; i < 900 && level->getBubbleKind() == Phase2_Main::kBubbleNone; ++i) {
            for (int spare = 0; spare < 64; ++spare) scriptRandom({draw});
            tick();
        }
        // Draws left over show that the queue never ran dry, so the toss took a scripted value.
        // With none left it could have taken a random one, and the test would pass or fail by
        // luck.
        EXPECT_GT(scriptedRandomLeft(), 0u);
    }
};

// Per food: the raccoon's reaction and when it shows, the background's sound and how long the
// level stays busy.
struct FeedingCase {
    // Foods are numbered from 1 to 4, which is also the index into Phase2_Tool_Complete.
    int food;
    // Expected on the raccoon and on its copy alike, on the track that sequence steps use.
    const char* reaction;
    // Seconds from the feeding, written as the sum of the steps before it. For the milk that is
    // 0.5 + 1.8 + 1.0 + 1.75 + 2.2 + 2.3 = 9.55, for food 1 only 0.5 + 1.7 = 2.2.
    double reactionAt;
    const char* sound;
    // Also counted from the feeding. It is not tied to the reaction: the soda's reaction shows at
    // 2.4 while the level stays busy until 4.56, and the milk's comes long after the level is free
    // at 2.56.
    double busy;
};

const FeedingCase kFeedings[] = {
    {1, "After_Eating_Food", 0.5 + 1.7, "Raccoon_Tapping_Food_Step__3_Eating.mp3", 2.25},
    {2, "Sleeping_Step_2", 0.5 + 1.8 + 1.0 + 1.75 + 2.2 + 2.3, "Raccoon_Drinking.mp3", 2.56},
    {3, "Idle", 0.5 + 1.9, "Raccoon_Drinking_Soda.mp3", 4.56},
    {4, "Angry", 0.5 + 1.7, "Raccoon_Tapping_Food_Step__3_Eating.mp3", 2.25},
};

} // namespace

TEST_F(LevelTwoMain, EachFoodFedAtTheMouthHasItsReactionEndStateAndBusyTime) {
    for (const FeedingCase& c : kFeedings) {
        SCOPED_TRACE(c.food);
        // A completed food is shown as already eaten on entry, so flags left by the previous round
        // would change what this round starts with.
        menus_testing::resetSharedState();
        which_level = 2;
        enterLevel();
        at(0.6);
        feedFood(c.food);
        // The times in the table count from here.
        const double fed = clock;
        EXPECT_EQ(level->getSelectedFood(), 0);
        EXPECT_TRUE(Phase2_Tool_Complete[c.food]);
        EXPECT_EQ(level->getLastFood(), c.food);
        EXPECT_TRUE(level->isLevelBusy());

        at(fed + 0.5 + kTick);
        EXPECT_EQ(played(c.sound), 1);
        // Checked in the order they come.
        std::vector<std::pair<double, std::function<void()>>> checks{
            {c.busy - 2 * kTick, [&] { EXPECT_TRUE(level->isLevelBusy()); }},
            {c.busy + 2 * kTick, [&] { EXPECT_FALSE(level->isLevelBusy()); }},
            {c.reactionAt + 2 * kTick,
             [&] {
                 EXPECT_EQ(playing(level->getRaccoon(), kSetStepTrack), c.reaction);
                 EXPECT_EQ(playing(level->getRaccoonCopy(), kSetStepTrack), c.reaction);
             }},
        };
        // The clock runs forward, so a check visited late would look at the wrong moment. The
        // order differs by food: for the milk the busy checks near 2.56 come before the reaction
        // at 9.55, for the soda the reaction at 2.4 comes before the busy checks near 4.56.
        std::sort(checks.begin(), checks.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [when, check] : checks) {
            at(fed + when);
            check();
        }

        // Waits until both the reaction and the busy time are over and then 1.5 s more, so the
        // food has reached its end state. For food 1 that is max(2.2, 2.25) + 1.5 = 3.75 s after
        // the feeding.
        at(fed + std::max(c.reactionAt, c.busy) + 1.5);
        const Sprite* food = level->getFood(c.food);
        // The foods end differently: 1 and 4 shrink to nothing, the milk stands at home with a
        // changed picture, and the soda lies on its side 60 below its home.
        switch (c.food) {
        case 1:
        case 4:
            EXPECT_FLOAT_EQ(food->getScaleX(), 0);
            // At least once, not exactly once, because the idle timer can repeat the mood of the
            // last food together with its sound.
            EXPECT_GE(played(c.food == 1 ? "Raccoon_After_Eating_Food.mp3" : "Raccoon_Angry.mp3"), 1);
            // One particle system serves the eaten foods and takes on the picture of the food just
            // eaten.
            EXPECT_EQ(level->getEatingParticle()->getTexture(),
                      TextureCache::getInstance()->addImage(c.food == 1 ? "Phs2_Main_Food1.png" : "Phs2_Main_Food4.png"));
            break;
        case 2:
            EXPECT_TRUE(shows(food, "Phs2_Main_Food2_Change.png"));
            EXPECT_TRUE(food->isVisible());
            EXPECT_EQ(food->getPosition(), level->getFoodHome(2));
            EXPECT_TRUE(level->isRaccoonSleeping());
            EXPECT_EQ(played("WE SHOULD ALL HAVE MILK BEFORE WE GO TO SLEEP IT IS VERY GOOD FOR YOUR HEALTH .mp3"), 1);
            break;
        case 3:
            EXPECT_FLOAT_EQ(food->getRotation(), 90);
            EXPECT_TRUE(food->isVisible());
            EXPECT_EQ(food->getPosition(), level->getFoodHome(3) - Vec2(0, 60));
            EXPECT_EQ(level->getBubbleKind(), Phase2_Main::kBubbleTummy);
            EXPECT_TRUE(shows(level->getBubble(), "Phs2_Main_Popup2.png"));
            EXPECT_EQ(played("HAVING SO MUCH FOOD IS UPSET ALVIN'S TUMMY .mp3"), 1);
            break;
        default:
            break;
        }
    }
}

TEST_F(LevelTwoMain, AFoodDroppedAwayFromTheMouthFliesHomeAndTheRaccoonWaitsUntilTheNextFeeding) {
    enterLevel();
    at(0.6);
    pickUp(1);
    EXPECT_EQ(level->getSelectedFood(), 1);
    EXPECT_EQ(played(kTapButton), 1);
    EXPECT_EQ(level->getHintLayer()->getHandSprite()->getPosition(), Vec2(535, 410));
    // The raccoon counts as reacting from the pick-up on, and this tag is what makes it ignore
    // taps, as the end of the test shows.
    EXPECT_EQ(level->getRaccoon()->getTag(), Phase2_Main::kRaccoonReacting);
    EXPECT_EQ(playing(level->getRaccoon(), kDirectTrack), "Down");

    // Dragging hides the panel and the food's shadow. The panel is back at the release, but the
    // shadow returns only when the food has landed on it.
    game.touchMove(awayTouch());
    EXPECT_FALSE(level->getPanel()->isVisible());
    EXPECT_FALSE(level->getFoodShadow(1)->isVisible());
    game.touchUp(awayTouch());
    EXPECT_FALSE(Phase2_Tool_Complete[1]);
    EXPECT_TRUE(level->getPanel()->isVisible());
    EXPECT_FALSE(dispatchOn());
    EXPECT_EQ(level->getHintLayer()->getHandSprite()->getPosition(), HintAnimation::kParkedPosition);

    // The way home takes 0.2 s, then the food swells to 1.1 by 0.3 s and is back at 1 by 0.5 s,
    // which is also when input comes back on.
    const double dropped = clock;
    at(dropped + 0.2 + kTick);
    EXPECT_EQ(level->getFood(1)->getPosition(), level->getFoodHome(1));
    EXPECT_TRUE(level->getFoodShadow(1)->isVisible());
    // The pick-up gave the first play, the drop home the second.
    EXPECT_EQ(played(kTapButton), 2);
    at(dropped + 0.3 + kTick);
    EXPECT_NEAR(level->getFood(1)->getScaleX(), 1.1, 0.03);
    at(dropped + 0.5 - 2 * kTick);
    EXPECT_FALSE(dispatchOn());
    at(dropped + 0.5 + kTick);
    EXPECT_TRUE(dispatchOn());
    EXPECT_FLOAT_EQ(level->getFood(1)->getScaleX(), 1);

    // Still waiting: a tap on the raccoon is ignored.
    at(dropped + 5.0);
    EXPECT_EQ(level->getRaccoon()->getTag(), Phase2_Main::kRaccoonReacting);
    game.tapNode(level->getRaccoon());
    EXPECT_EQ(played("Raccoon_Demanding_Food.mp3"), 0);
}

TEST_F(LevelTwoMain, AFoodDraggedWhileTheLevelIsBusyFollowsTheFingerAndIsFedOnlyOnceItIsFree) {
    enterLevel();
    at(0.6);
    feedFood(1);
    const double fed = clock;
    // Food 1 keeps the level busy until 2.25 s after its feeding, so this pick falls well inside
    // that time. It is allowed, but the hint hand stays parked because the food could not be given
    // yet.
    at(fed + 0.3);
    pickUp(4);
    EXPECT_EQ(level->getSelectedFood(), 4);
    EXPECT_EQ(level->getHintLayer()->getHandSprite()->getPosition(), HintAnimation::kParkedPosition);
    game.touchMove(mouthTouch());
    EXPECT_FALSE(Phase2_Tool_Complete[4]);
    // Converting the touch back to the layer gives (500, 360), and the lift of 80 puts the held
    // food at (500, 440).
    const Vec2 held = level->convertToNodeSpace(mouthTouch()) + Vec2(0, 80);
    EXPECT_NEAR(level->getFood(4)->getPositionX(), held.x, 0.01);
    EXPECT_NEAR(level->getFood(4)->getPositionY(), held.y, 0.01);

    at(fed + 2.25 + 2 * kTick);
    // The finger has stayed down and food 4 is still held, so once the level is free another move
    // at the same point is enough to feed it, without a new pick-up.
    game.touchMove(mouthTouch());
    EXPECT_TRUE(Phase2_Tool_Complete[4]);
    EXPECT_EQ(level->getLastFood(), 4);
    game.touchUp(mouthTouch());
}

TEST_F(LevelTwoMain, AFoodAlreadyGivenIsNeverPickedAgainWhileItIsEatenOrDrunk) {
    for (int food : {1, 3}) {
        SCOPED_TRACE(food);
        menus_testing::resetSharedState();
        enterLevel();
        at(0.6);
        feedFood(food);
        const double fed = clock;
        at(fed + (food == 1 ? 0.25 : 1.0));   // mid-jump; the soda hidden at the mouth
        game.tap(centreOf(level->getFood(food)));
        EXPECT_EQ(level->getSelectedFood(), 0);

        // Six seconds is past the busy time of both foods, 2.25 and 4.56, so these end states show
        // that the ignored tap did not disturb the running sequence.
        at(fed + 6.0);
        const Sprite* sprite = level->getFood(food);
        if (food == 1) {
            EXPECT_FLOAT_EQ(sprite->getScaleX(), 0);
        } else {
            EXPECT_TRUE(sprite->isVisible());
            EXPECT_FLOAT_EQ(sprite->getRotation(), 90);
        }
    }
}

// The raccoon is away, or getting up or down, for the whole trip: a tap where it sits finds nobody
// there until it has sat down again.
TEST_F(LevelTwoMain, TheTummyBubbleBlocksFeedingAndItsTapSendsTheRaccoonToTheToiletAndBackWhateverIsPicked) {
    constexpr const char* kDemand = "Raccoon_Demanding_Food.mp3";
    enterLevel();
    at(0.6);
    feedFood(3);
    // The soda's busy time of 4.56 s is over here, so it is the bubble, not a busy level, that
    // turns down the next feeding.
    at(0.6 + 4.6);
    ASSERT_EQ(level->getBubbleKind(), Phase2_Main::kBubbleTummy);
    feedFood(1);
    EXPECT_FALSE(Phase2_Tool_Complete[1]);
    at(clock + 0.6);   // the drop's lock

    game.tapNode(level->getBubble());
    const double trip = clock;
    // The tap takes the bubble away and also forgets the last food, so the soda no longer counts
    // as the food last given.
    EXPECT_EQ(level->getBubbleKind(), Phase2_Main::kBubbleNone);
    EXPECT_EQ(level->getLastFood(), 0);
    EXPECT_EQ(played("Raccoon_Standing_From_Sitting.mp3"), 1);
    EXPECT_EQ(playing(level->getRaccoon(), kDirectTrack), "Standing_From_Sitting");
    at(trip + 0.5);
    game.tapNode(level->getRaccoon());
    EXPECT_EQ(played(kDemand), 0);
    EXPECT_EQ(playing(level->getRaccoon(), kDirectTrack), "Standing_From_Sitting");

    // Seconds from the tap on the bubble until the sitting raccoon is hidden and the side view
    // takes over. The later times of the trip are counted from that change.
    const double standUp = 1.35;
    at(trip + standUp + kTick);
    EXPECT_FALSE(level->getRaccoon()->isVisible());
    EXPECT_TRUE(level->getSideRaccoon()->isVisible());
    EXPECT_EQ(playing(level->getSideRaccoon(), kSetStepTrack), "Running");
    EXPECT_EQ(playing(level->getSideRaccoonCopy(), kSetStepTrack), "Running");
    at(trip + standUp + 2.0 + 2 * kTick);
    // 490 - 850 = -360, which the squeeze about x = 512 puts at 512 - 872 * 0.8, or about -186 on
    // the screen, past the left edge.
    EXPECT_NEAR(level->getSideRaccoon()->getPositionX(), 490 - 850, 0.01);
    EXPECT_FLOAT_EQ(level->getSideRaccoon()->getScaleX(), -1);
    EXPECT_EQ(played("Pee Sound.mp3"), 1);
    EXPECT_EQ(played("Walk.mp3"), 2);
    at(trip + 3.5);
    game.tapNode(level->getRaccoon());
    EXPECT_EQ(played(kDemand), 0);

    // A food picked and dropped in the middle of the trip cannot stop the hidden raccoon.
    at(trip + 4.0);
    dropAway(1);
    EXPECT_FALSE(level->getRaccoon()->isVisible());

    // The sitting raccoon is back 1.35 + 9.0 = 10.35 s after the tap, and the side view is parked
    // far outside the layer. The level stays busy and taps are ignored while it sits down, which
    // takes 1.45 s more, to 11.8 s.
    at(trip + standUp + 9.0 + 2 * kTick);
    EXPECT_TRUE(level->getRaccoon()->isVisible());
    EXPECT_EQ(playing(level->getRaccoon(), kSetStepTrack), "Sitting_From_Standing");
    EXPECT_FALSE(level->getSideRaccoon()->isVisible());
    EXPECT_EQ(level->getSideRaccoon()->getPosition(), Vec2(10000, 10000));
    EXPECT_EQ(played("Flush.mp3"), 1);
    EXPECT_EQ(played("Walk.mp3"), 4);
    EXPECT_TRUE(level->isLevelBusy());
    game.tapNode(level->getRaccoon());
    EXPECT_EQ(played(kDemand), 0);
    EXPECT_EQ(playing(level->getRaccoon(), kSetStepTrack), "Sitting_From_Standing");
    at(trip + standUp + 9.0 + 1.45 + 2 * kTick);
    EXPECT_FALSE(level->isLevelBusy());
    EXPECT_TRUE(level->getRaccoon()->isVisible());
    EXPECT_EQ(level->getRaccoon()->getTag(), Phase2_Main::kRaccoonReady);
    game.tapNode(level->getRaccoon());
    EXPECT_EQ(played(kDemand), 1);
}

TEST_F(LevelTwoMain, TheCoinTossAfterTheMilkSendsTheRaccoonToTheMoonOrToTheTree) {
    struct TossCase {
        uint32_t draw;
        int bubble;
        const char* voice;
        const char* picture;
        // Seconds from the bubble to the start of the scene change.
        double leaveAfter;
        bool moon;
    };
    const TossCase cases[] = {
        {0, Phase2_Main::kBubbleMoon, "ALVIN IS DREAMING ABOUT SLEEPING ON THE MOON .mp3", "Phs2_Main_Popup1.png", 3.5,
         true},
        {1, Phase2_Main::kBubbleGoodNight, "NOW THAT HE IS HAD HIS MILK HE IS READY TO SLEEP GOOD NIGHT ALVIN .mp3",
         "Phs2_Main_Popup3.png", 6.3, false},
    };
    for (const TossCase& c : cases) {
        SCOPED_TRACE(c.draw);
        menus_testing::resetSharedState();
        which_level = 2;
        enterLevel();
        at(0.6);
        feedFood(2);
        // Giving the milk does not finish the level; the flag goes up with the toss, while the
        // level is still on the screen.
        EXPECT_FALSE(Phase2_Main_Done);
        waitForTheToss(c.draw);
        const double toss = clock;
        EXPECT_EQ(level->getBubbleKind(), c.bubble);
        EXPECT_TRUE(Phase2_Main_Done);
        EXPECT_EQ(played(c.voice), 1);
        EXPECT_TRUE(shows(level->getBubble(), c.picture));
        EXPECT_TRUE(level->getSleepParticle()->isActive());
        // Input is off from the bubble until the level leaves, so no touch can start anything in
        // between.
        EXPECT_FALSE(dispatchOn());

        at(toss + 0.5 + kTick);
        EXPECT_FLOAT_EQ(level->getBubble()->getScaleX(), 1);
        at(toss + 1.0 + kTick);
        EXPECT_EQ(level->getPopupBackground()->getOpacity(), 255);
        at(toss + c.leaveAfter - 2 * kTick);
        EXPECT_FALSE(level->isLeaving());
        EXPECT_FALSE(dispatchOn());
        at(toss + c.leaveAfter + kTick);
        ASSERT_TRUE(level->isLeaving());
        EXPECT_GE(calls("stopAllEffects"), 1);
        // With the keypad off, a back press can no longer ask for a second scene change while the
        // first one runs.
        EXPECT_FALSE(level->isKeypadEnabled());
        // During the change the running scene is the transition, so the dream has to be looked up
        // as the first child of the scene coming in.
        auto* fade = dynamic_cast<TransitionScene*>(game.runningScene());
        ASSERT_NE(fade, nullptr);
        Node* dream = fade->getInScene()->getChildren().front();
        EXPECT_EQ(dynamic_cast<phase_2_moon*>(dream) != nullptr, c.moon);
        EXPECT_EQ(dynamic_cast<phase_2_tree*>(dream) != nullptr, !c.moon);
        EXPECT_EQ(which_level, 2);
    }
}

TEST_F(LevelTwoMain, EnteredFinishedItSleepsAndOnlyBackFromADreamCelebratesAndLeaves) {
    for (bool fromDream : {true, false}) {
        SCOPED_TRACE(fromDream);
        menus_testing::resetSharedState();
        Phase2_Main_Done = true;
        // Tells a return from a dream, which celebrates and leaves, from a plain entry into the
        // finished level, which stays.
        Is_Phase2_SubView = fromDream;
        // Food 4 is left out on purpose of the check below: a food never given must keep its full
        // size even in the finished level.
        for (int food : {1, 2, 3}) Phase2_Tool_Complete[food] = true;
        enterLevel(1.0f);

        EXPECT_FLOAT_EQ(level->getFood(1)->getScaleX(), 0);
        EXPECT_TRUE(shows(level->getFood(2), "Phs2_Main_Food2_Change.png"));
        EXPECT_FLOAT_EQ(level->getFood(3)->getRotation(), 90);
        EXPECT_FLOAT_EQ(level->getFood(4)->getScaleX(), 1);
        EXPECT_TRUE(level->isRaccoonSleeping());
        EXPECT_EQ(trackNames(level->getRaccoon(), kDirectTrack), std::vector<std::string>{"Sleeping_Step_2"});
        EXPECT_EQ(trackNames(level->getRaccoonCopy(), kDirectTrack), std::vector<std::string>{"Sleeping_Step_2"});
        // A finished entry starts out as reacting and turns ready at 2.3 s, so an earlier tap on
        // the sleeping raccoon does nothing.
        EXPECT_EQ(level->getRaccoon()->getTag(), Phase2_Main::kRaccoonReacting);
        EXPECT_TRUE(level->getSleepParticle()->isActive());

        // Asked for with no delay, the first firework comes in the first tick, then one each 0.5 s.
        at(kTick);
        EXPECT_EQ(played("level finish particle.mp3"), fromDream ? 1 : 0);
        at(0.1 + kTick);
        EXPECT_EQ(level->getPopupBackground()->getOpacity(), 255);
        at(0.5 + kTick);
        EXPECT_EQ(played("GOOD NIGHT ALVIN AND GOOD NIGHT TO ALL OF YOU .mp3"), 1);
        EXPECT_EQ(played("ALVIN IS SLEEPY BUT HE IS STILL VERY HUNGRY LET'S FEED HIM SOME FOOD .mp3"), 0);
        EXPECT_EQ(played("level finish particle.mp3"), fromDream ? 2 : 0);

        at(2.3 + kTick);
        EXPECT_EQ(level->getRaccoon()->getTag(), Phase2_Main::kRaccoonReady);
        at(2.5 - 2 * kTick);
        EXPECT_FALSE(level->isLeaving());
        at(2.5 + kTick);
        EXPECT_EQ(level->isLeaving(), fromDream);
        if (fromDream) {
            EXPECT_NE(waitFor<LevelScreen>(1.5 + 0.1), nullptr);
            // The map has replaced the level in this round, so the checks below, which need the
            // level to stay, are for the plain entry alone.
            continue;
        }
        // Left as it is, it stays; every food wobbles instead of being picked.
        at(10.0);
        EXPECT_FALSE(level->isLeaving());
        const Vec2 home = level->getFood(4)->getPosition();
        // Food 4 was never given, yet in the finished level it cannot be picked. It rises 50
        // within 0.2 s and is home and upright again a second after the tap.
        game.tapNode(level->getFood(4));
        EXPECT_EQ(level->getSelectedFood(), 0);
        EXPECT_EQ(played(kTapButton), 1);
        at(10.2 + kTick);
        EXPECT_NEAR(level->getFood(4)->getPositionY(), home.y + 50, 0.01);
        at(11.0);
        EXPECT_EQ(level->getFood(4)->getPosition(), home);
        EXPECT_FLOAT_EQ(level->getFood(4)->getRotation(), 0);
    }
}

TEST_F(LevelTwoMain, TheRaccoonTappedDemandsFoodAndAsleepStirs) {
    enterLevel();
    at(0.6);
    game.tapNode(level->getRaccoon());
    EXPECT_EQ(played("Raccoon_Demanding_Food.mp3"), 1);
    const std::vector<std::string> demand{"Demanding_Food", "Idle", "Idle_EB"};
    EXPECT_EQ(trackNames(level->getRaccoon(), kDirectTrack), demand);
    EXPECT_EQ(trackNames(level->getRaccoonCopy(), kDirectTrack), demand);
    game.tapNode(level->getRaccoon());
    EXPECT_EQ(played("Raccoon_Demanding_Food.mp3"), 1);   // still reacting
    // The tap at 0.6 s holds the raccoon for 1.6 + 1.0 + 0.6 = 3.2 s, so it is ready again just
    // after 3.8 s.
    at(0.6 + 1.6 + 1.0 + 0.6 + 2 * kTick);
    EXPECT_EQ(level->getRaccoon()->getTag(), Phase2_Main::kRaccoonReady);

    Phase2_Main_Done = true;
    enterLevel();
    at(2.3 + kTick);
    game.tapNode(level->getRaccoon());
    EXPECT_EQ(played("Raccoon_Sleeping_Step_2.mp3"), 1);
    // Zero although the first half of the test played this sound once: both the counts and the
    // clock start over with the new entry.
    EXPECT_EQ(played("Raccoon_Demanding_Food.mp3"), 0);
    EXPECT_EQ(trackNames(level->getRaccoon(), kDirectTrack),
              (std::vector<std::string>{"Sleeping_Step_2_Tap", "Sleeping_Step_2"}));
    EXPECT_EQ(level->getRaccoon()->getTag(), Phase2_Main::kRaccoonReacting);
    // Tapped at 2.3 s, the sleeper stirs for 1.25 s and sleeps on for 2.3 s before it can be
    // tapped again.
    at(2.3 + 1.25 + 2.3 + 2 * kTick);
    EXPECT_EQ(level->getRaccoon()->getTag(), Phase2_Main::kRaccoonReady);
}

// After food 1 the free idle ticks alternate a look and the food's mood; a tick that finds the
// raccoon still moving is not counted. After the milk the idle timer does nothing.
TEST_F(LevelTwoMain, TheIdleTimerAlternatesALookAndTheMoodOfTheLastFoodOnFreeTicksOnly) {
    enterLevel();
    at(0.6);
    feedFood(1);
    const std::vector<std::string> looks{"Down", "Left", "Right", "Up"};
    struct Tick {
        int count;
        std::string animation;
        double at;
    };
    std::vector<Tick> seen;
    while (clock < 0.6 + 16.0) {
        tick();
        const int count = level->getIdleTicks();
        // Records a tick only when the counter has changed since the last one recorded, starting
        // from 0, so each counted idle tick is stored once with the animation it started.
        if (count == (seen.empty() ? 0 : seen.back().count)) continue;
        seen.push_back({count, playing(level->getRaccoon(), kDirectTrack), clock});
    }
    ASSERT_GE(seen.size(), 4u);
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].count, static_cast<int>(i) + 1);
        // Odd counts start a look in some direction, even counts the mood of the last food.
        if (seen[i].count % 2 == 0) {
            EXPECT_EQ(seen[i].animation, "After_Eating_Food");
        } else {
            EXPECT_NE(std::find(looks.begin(), looks.end(), seen[i].animation), looks.end()) << seen[i].animation;
        }
        // Each reaction holds the raccoon for more than two of the timer's seconds.
        if (i > 0) {
            EXPECT_GT(seen[i].at - seen[i - 1].at, 2.0);
        }
    }
    // One play comes from the feeding itself and one from each even tick. With five ticks seen
    // that makes 1 + 5 / 2 = 3.
    EXPECT_EQ(played("Raccoon_After_Eating_Food.mp3"), 1 + static_cast<int>(seen.size()) / 2);

    feedFood(2);
    waitForTheToss(1);   // the tree, 6.3 s after the bubble
    // By now the raccoon has finished its 2.3 s of falling asleep and is free, so a working idle
    // timer would be able to count. Another 1.5 s brings the time to 3.8 s after the bubble, still
    // before the level leaves at 6.3.
    at(clock + 2.3 + 2 * kTick);
    ASSERT_FALSE(LevelScene::isBusy(level->getRaccoon()));
    const std::vector<std::string> asleep = trackNames(level->getRaccoon(), kDirectTrack);
    at(clock + 1.5);
    EXPECT_FALSE(level->isLeaving());
    EXPECT_EQ(level->getIdleTicks(), 0);
    EXPECT_EQ(trackNames(level->getRaccoon(), kDirectTrack), asleep);
}

// A skeleton that lacks the waiting loop's animations times its loop at zero: the loop then runs
// once a frame and the frame goes on.
TEST_F(LevelTwoMain, AWaitingLoopOfMissingAnimationsDoesNotHangAFrame) {
    TempDir dir;
    std::ifstream in(FileUtils::getInstance()->fullPathForFilename("Raccoon.json"));
    nlohmann::ordered_json skeleton = nlohmann::ordered_json::parse(in);
    for (const char* name : {"Down", "Tapping_Food_Step__2_Idle", "Tapping_Food_Step__2_Idle_EB"}) {
        skeleton["animations"].erase(name);
    }
    // The unnamed stream is closed at the end of this statement, so the whole file is on disk
    // before the level loads it.
    std::ofstream(dir.file("Raccoon.json")) << skeleton.dump();
    // The temporary folder comes first, so its cut-down skeleton is found before the real one,
    // while all other files still come from the assets.
    FileUtils::getInstance()->setSearchPaths({dir.path(), BEDTIME_ASSETS_DIR});

    enterLevel();
    at(0.6);
    pickUp(1);
    EXPECT_TRUE(LevelScene::isBusy(level->getRaccoon()));
    // Half a second of frames passes with the zero-length loop running. The raccoon must still be
    // waiting, and the food must still be accepted afterwards.
    at(0.6 + 0.5);
    EXPECT_TRUE(LevelScene::isBusy(level->getRaccoon()));
    game.touchMove(mouthTouch());
    EXPECT_TRUE(Phase2_Tool_Complete[1]);
    game.touchUp(mouthTouch());
}

// The whole road: the map, level 2 fed its milk, a dream played to its end, level 2's
// finish and the map again, which marks level 2 finished.
TEST_F(LevelTwoMain, FromTheMapThroughADreamBackToTheFinishAndTheMapWithSparkleTwo) {
    for (bool moon : {true, false}) {
        SCOPED_TRACE(moon);
        menus_testing::resetSharedState();
        LevelScreen* map = enter<LevelScreen>(LevelScreen::scene(), 0.5f);
        ASSERT_NE(map, nullptr);
        at(3.1);
        EXPECT_FALSE(map->getSparkle(2)->isVisible());
        game.tapNode(map->getHitArea(2));
        level = waitForIncoming<Phase2_Main>(2.0);
        ASSERT_NE(level, nullptr);
        at(clock + 0.6);
        feedFood(1);
        // Food 1 keeps the level busy for 2.25 s, and milk offered earlier would not be taken.
        at(clock + 2.5);
        feedFood(2);
        waitForTheToss(moon ? 0 : 1);

        if (moon) {
            // The moon dream starts 3.5 s after the bubble, and the rest of the time covers the
            // change of scene.
            phase_2_moon* scene = waitFor<phase_2_moon>(3.5 + 1.1);
            ASSERT_NE(scene, nullptr);
            at(clock + 2.6);
            game.tapNode(scene->getRaccoon());
        } else {
            phase_2_tree* scene = waitFor<phase_2_tree>(6.3 + 1.1);
            ASSERT_NE(scene, nullptr);
            at(clock + 3.6);
            // The tree dream ends only after the raccoon has been found in all its places, with a
            // pause after each find for it to settle in the next.
            for (int find = 0; find < phase_2_tree::kPlaces; ++find) {
                game.tapNode(scene->getRaccoon());
                at(clock + 1.5);
            }
        }
        level = waitFor<Phase2_Main>(9.0);
        ASSERT_NE(level, nullptr);
        EXPECT_TRUE(Is_Phase2_SubView);
        EXPECT_TRUE(level->isRaccoonSleeping());
        // The foods given before the dream are still marked as given, so the level comes back as
        // it was left.
        EXPECT_FLOAT_EQ(level->getFood(1)->getScaleX(), 0);

        map = waitFor<LevelScreen>(2.5 + 1.5 + 0.1);
        ASSERT_NE(map, nullptr);
        at(clock + 0.6);
        EXPECT_TRUE(map->getSparkle(2)->isVisible());
        EXPECT_TRUE(map->getSparkle(2)->isActive());
        EXPECT_FALSE(map->getLight(LevelScreen::kLevelTwoLight)->isVisible());
        EXPECT_FALSE(map->getSparkle(1)->isVisible());
        // Back on the map the level's flags are cleared, so playing it again starts with all its
        // foods.
        EXPECT_FALSE(Is_Phase2_SubView);
        EXPECT_FALSE(Phase2_Tool_Complete[1]);
    }
}

TEST(LevelTwoMoment, TheBusiestMomentIsTheFourFireworksOverTheSleepingRaccoon) {
    menus_testing::resetSharedState();
    GameHarness game;
    // Brings a fresh game up to the moment under test; the rest only looks at what is there and
    // lets no time pass.
    playToLevel2BusiestMoment(game);
    auto* level = runningLayer<Phase2_Main>();
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->isRaccoonSleeping());
    EXPECT_TRUE(level->getSleepParticle()->isActive());
    EXPECT_EQ(level->getPopupBackground()->getOpacity(), 255);
    int fireworks = 0;
    for (const Node* child : level->getCelebration()->getChildren()) {
        fireworks += dynamic_cast<const ParticleSystemQuad*>(child) != nullptr;
    }
    // The first firework comes at once and the others follow 0.5 s apart, so the fourth is due at
    // 1.5 s, a second before the level leaves.
    EXPECT_EQ(fireworks, 4);
    EXPECT_FALSE(level->isLeaving());
}
