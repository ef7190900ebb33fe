/*
 * Plays the hot room from entry to the return to the map: the towel wipes the drops, the leaf
 * heals the marks that follow, and the hippo then falls asleep. Touches are given as layer points
 * and turned into screen points, and a held tool hangs above the finger. Times given to at() count
 * from the entry or from the last startClock(), those given to after() from the present moment.
 * Spots show their state by position or opacity: a wiped drop is moved far away, while a healed
 * mark stays at opacity 254.
 */
#include <gtest/gtest.h>

#include <string>

#include "HippoRoomTesting.h"
#include "Level3Moment.h"
#include "engine/Event.h"
#include "engine/EventDispatcher.h"
#include "engine/Menu.h"
#include "engine/ParticleSystem.h"
#include "engine/Sprite.h"
#include "levels/phase_3_day.h"
#include "menus/SettingPanal.h"

using namespace engine;
using namespace hippo_testing;
using menus_testing::SceneChanges;

namespace {

// A drop found here has been wiped; the tests tell wiped drops from the others by this place.
constexpr Vec2 kParked{10000, 10000};
constexpr Vec2 kToolReady{664, 416};
constexpr Vec2 kToolParked{1300, 416};
// Where each drop starts, with drop n at index n - 1. The drops run down from here, so a moving
// drop lies at or below its place.
constexpr Vec2 kDropPlaces[phase_3_day::kDropCount] = {
    {275, 468}, {225, 455}, {346, 426}, {209, 372}, {238, 317}, {264, 379}, {317, 351},
    {364, 374}, {299, 304}, {220, 261}, {352, 321}, {276, 339}, {265, 276},
};
// The entry lock, ended by the entering fade, is still pending until then: a release before
// it would keep input off until it fires.
constexpr double kPastEntryLock = 7.6;

class HotRoom : public HippoRoomTest<phase_3_day> {
protected:
    SkeletonAnimation* hippo() const { return room->getHippo(); }
    // Length of an animation taken from the hippo's own skeleton, so the waits below follow the
    // asset instead of a number written here.
    float length(const char* name) const { return lengthOf(room->getHippo(), name); }

    // Holds the towel (or the leaf) where it waits.
    void holdTowel() { game.touchDown(onScreen(room, room->getTowel()->getPosition())); }
    // The touch lands where the tool is at that moment, so the leaf has to have come in from its
    // parked place first.
    void holdLeaf() { game.touchDown(onScreen(room, room->getLeaf()->getPosition())); }
    void moveTo(Vec2 layerPoint) { game.touchMove(onScreen(room, layerPoint)); }

    // Past the entry lock with the towel step over and the leaf ready to be held.
    void toLeafStep() {
        at(kPastEntryLock);
        wipeEveryDrop(game, *room);
        // A failed ASSERT leaves only this helper and not the test that called it, so such a test
        // goes on and fails further down as well.
        ASSERT_EQ(room->getStep(), phase_3_day::Step::Leaf);
        // Input is off for a while after the last drop, and a touch on the leaf before that ends
        // would be lost.
        after(phase_3_day::kTowelEndLock + 0.1);
    }
};

TEST_F(HotRoom, EnteredToPlayTheDropsRunTheTowelComesAndTheVoicesAsk) {
    enter();
    at(kTick);
    for (int drop = 1; drop <= phase_3_day::kDropCount; ++drop) {
        SCOPED_TRACE(drop);
        const Sprite* sprite = room->getDrop(drop);
        ASSERT_NE(sprite, nullptr);
        EXPECT_FLOAT_EQ(sprite->getPositionX(), kDropPlaces[drop - 1].x);
        EXPECT_LE(sprite->getPositionY(), kDropPlaces[drop - 1].y);
        // The drops are already running, so the height is checked as a range of 150 below the
        // start, while x must not change at all.
        EXPECT_GT(sprite->getPositionY(), kDropPlaces[drop - 1].y - 150);
        EXPECT_TRUE(sprite->isVisible());
    }
    // The marks do not exist before the leaf step, so asking for one gives null.
    EXPECT_EQ(room->getMark(1), nullptr);
    EXPECT_EQ(showing(hippo()), "Sad_Hand_Movement_Normal");
    EXPECT_EQ(slotAlpha(hippo(), "Blanket"), 0);
    EXPECT_EQ(room->getLamp()->getPosition(), Vec2(957 + 120, 758));
    EXPECT_EQ(room->getLamp()->getAnchorPoint(), Vec2(0.8f, 0.9f));
    EXPECT_FLOAT_EQ(room->getScaleX(), 0.8f);
    EXPECT_FLOAT_EQ(room->getBackground()->getScaleX(), 1.3f);

    at(0.5 - kTick);
    EXPECT_EQ(played("RONNIE IS VERY SLEEPY BUT HIS ROOM IS SO HOT.mp3"), 0);
    at(0.5 + kTick);
    EXPECT_EQ(played("RONNIE IS VERY SLEEPY BUT HIS ROOM IS SO HOT.mp3"), 1);
    EXPECT_TRUE(dispatchOn());   // the entering fade ended the entry lock
    at(1.0 + kTick);
    EXPECT_EQ(room->getTowel()->getPosition(), kToolReady);
    EXPECT_EQ(room->getLeaf()->getPosition(), kToolParked);
    at(6.5 + kTick);
    EXPECT_EQ(played("WIPE HIS SWEAT .mp3"), 1);
}

TEST_F(HotRoom, EnteredFinishedTheHippoSleepsUnderTheZsWithNothingToDo) {
    enter(true);
    at(kTick * 2);
    EXPECT_EQ(showing(hippo()), "Sleep_Wtihout_Blanket");
    EXPECT_EQ(slotAlpha(hippo(), "Blanket"), 1);
    EXPECT_TRUE(playsNow("Hippo_Sleep_Wtih_Blanket.mp3", true));
    EXPECT_TRUE(room->getPopupBackground()->isVisible());
    EXPECT_EQ(room->getPopupBackground()->getOpacity(), 255);
    EXPECT_TRUE(room->getSleepParticle()->isVisible());
    EXPECT_TRUE(room->getSleepParticle()->isActive());
    EXPECT_EQ(room->getDrop(1), nullptr);
    EXPECT_EQ(room->getStep(), phase_3_day::Step::Done);
    // Eight seconds is past everything a played entry would have started, the towel at 1.0 s and
    // the voices at 0.5 and 6.5 s, so none of it is still to come.
    at(8.0);
    EXPECT_EQ(room->getTowel()->getPosition(), kToolParked);
    EXPECT_EQ(played("RONNIE IS VERY SLEEPY BUT HIS ROOM IS SO HOT.mp3"), 0);
    EXPECT_TRUE(dispatchOn());
}

// Offsets of the finger from a spot's box: the finger's 10 x 10 square reaches up and right.
struct Reach {
    const char* what;
    Vec2 offset;
    bool fromLowerLeft;   // the offset counts from the box's lower-left corner, else from its centre
    bool touches;
};
// The square reaches 10 to the right and up from the finger. At 7 left of the box it spans -7 to 3
// and overlaps, at 13 left it spans -13 to -3 and misses; the same holds from below.
constexpr Reach kReaches[] = {
    {"the finger on the spot", {0, 0}, false, true},
    {"7 left of it", {-7, 2}, true, true},
    {"13 left of it", {-13, 2}, true, false},
    {"7 below it", {2, -7}, true, true},
    {"13 below it", {2, -13}, true, false},
    {"the tool picture over it, the finger 80 below", {0, -80}, false, false},
};

Vec2 fingerFor(const Sprite* spot, const Reach& reach) {
    // The box is read at the moment of the call, and a drop keeps running, so the finger has to
    // move there before the next tick.
    const Rect box = spot->getBoundingBox();
    const Vec2 base = reach.fromLowerLeft ? box.origin : Vec2(box.getMidX(), box.getMidY());
    return base + reach.offset;
}

TEST_F(HotRoom, TheTowelWipesWhatTheFingersSquareTouches) {
    enter();
    at(kPastEntryLock);
    holdTowel();
    for (const Reach& reach : kReaches) {
        SCOPED_TRACE(reach.what);
        // A reach that touches may wipe its target and neighbours too, so each case looks for the
        // first drop still left.
        int target = 1;
        while (room->getDrop(target)->getPosition() == kParked) ++target;
        const Vec2 finger = fingerFor(room->getDrop(target), reach);
        moveTo(finger);
        EXPECT_EQ(room->getDrop(target)->getPosition() == kParked, reach.touches);
        // The picture rides 80 above the finger, which is why a test of the picture against the
        // spot would give a different answer from a test of the finger.
        EXPECT_NEAR(room->getTowel()->getPositionY(), finger.y + 80, 0.01);
    }
}

TEST_F(HotRoom, TheLeafHealsWhatTheFingersSquareTouchesOnceTheMarkShowsFully) {
    enter();
    toLeafStep();
    holdLeaf();
    for (const Reach& reach : kReaches) {
        SCOPED_TRACE(reach.what);
        // Healed marks stay in place, so unlike the drops they are told apart by their opacity of
        // 254.
        int target = 1;
        while (room->getMark(target)->getOpacity() == 254) ++target;
        Sprite* sprite = room->getMark(target);
        // A mark fading through its loop does not heal: wait for it to show fully.
        for (int i = 0; i < 60 && sprite->getOpacity() != 255; ++i) game.ticks(1);
        ASSERT_EQ(sprite->getOpacity(), 255);
        moveTo(fingerFor(sprite, reach));
        EXPECT_EQ(sprite->getOpacity() == 254, reach.touches);
    }
}

TEST_F(HotRoom, AMarkFadingInItsLoopCannotBeHealed) {
    enter();
    toLeafStep();
    holdLeaf();
    Sprite* fading = nullptr;
    for (int i = 0; i < 600 && !fading; ++i) {
        game.ticks(1);
        for (int mark = 1; mark <= phase_3_day::kMarkCount && !fading; ++mark) {
            Sprite* sprite = room->getMark(mark);
            // The upper limit of 250 keeps out healed marks, which stand at 254, and marks that
            // show fully at 255.
            if (sprite->getOpacity() > 0 && sprite->getOpacity() < 250) fading = sprite;
        }
    }
    ASSERT_NE(fading, nullptr);
    const uint8_t opacity = fading->getOpacity();
    moveTo(fading->getPosition());
    EXPECT_EQ(room->getHealedMarks(), 0);
    EXPECT_NE(fading->getOpacity(), 254);
    // The touch must not have lifted the mark out of its fade either, so its opacity can only be
    // the same or lower.
    EXPECT_LE(fading->getOpacity(), opacity);
}

TEST_F(HotRoom, TheTowelSoundPlaysAtMostOnceASecond) {
    enter();
    at(kPastEntryLock);
    holdTowel();
    moveTo(room->getDrop(1)->getPosition());
    moveTo(room->getDrop(3)->getPosition());
    after(0.9);
    moveTo(room->getDrop(5)->getPosition());
    // One move may touch several drops that lie close together, so three moves wipe at least
    // three.
    EXPECT_GE(room->getWipedDrops(), 3);
    EXPECT_EQ(played("towel.mp3"), 1);
    // 0.9 + 0.2 = 1.1 s after the first sound the pause of one second is over, and the next wipe
    // is heard again.
    after(0.2);
    moveTo(room->getDrop(7)->getPosition());
    EXPECT_EQ(played("towel.mp3"), 2);
}

TEST_F(HotRoom, ADragMakesTheHippoReachAndAReleasePutsTheTowelBack) {
    enter();
    at(kPastEntryLock);
    holdTowel();
    // No drop lies here: the hippo reaches out because a held tool is dragged, not because
    // something is wiped.
    moveTo({600, 600});
    after(kTick);
    EXPECT_EQ(showing(hippo()), "Sad_Hand_Movement_Step_1");
    game.touchUp(onScreen(room, {600, 600}));
    EXPECT_EQ(showing(hippo()), "Sad_Hand_Movement_Step_3");
    EXPECT_FALSE(dispatchOn());
    // The release turns input off for the length of the hippo's third step plus 0.5 s. The check
    // sits three ticks before that end and the next one a tick after it.
    after(length("Sad_Hand_Movement_Step_3") + 0.5 - 3 * kTick);
    EXPECT_FALSE(dispatchOn());
    EXPECT_EQ(room->getTowel()->getPosition(), kToolReady);
    after(4 * kTick);
    EXPECT_TRUE(dispatchOn());
    EXPECT_EQ(showing(hippo()), "Sad_Hand_Movement_Normal");
}

TEST_F(HotRoom, TheThirteenthDropEndsTheTowelStepOnceWhileTheFingerIsDown) {
    enter();
    at(kPastEntryLock);
    wipeEveryDrop(game, *room);
    // The clock starts again at the last wipe, so the times below count from the end of the towel
    // step.
    startClock();
    EXPECT_EQ(room->getStep(), phase_3_day::Step::Leaf);
    // The tool is taken from the finger although it is still down, so further moves of that finger
    // drag nothing.
    EXPECT_EQ(room->getHeldTool(), phase_3_day::kNoTool);
    EXPECT_EQ(room->getTowel()->getOpacity(), 254);
    // A wiped drop has opacity 254. Once the whole step has ended, drop 1 stands at 253 instead.
    EXPECT_EQ(room->getDrop(1)->getOpacity(), 253);
    EXPECT_EQ(showing(hippo()), "Sad_Hand_Movement_Step_3");
    EXPECT_FALSE(dispatchOn());

    at(0.5 + kTick);
    EXPECT_EQ(played("RONNIE IS FEELING EATCHI USE THE LEAF TO HEAL HIS EATCHING .mp3"), 1);
    EXPECT_EQ(room->getTowel()->getPosition(), kToolParked);
    at(0.9 + kTick);
    EXPECT_EQ(played("Hippo_Happy.mp3"), 1);
    EXPECT_EQ(showing(hippo()), "Happy");
    EXPECT_EQ(room->getMark(1), nullptr);
    at(1.0 + kTick);
    ASSERT_NE(room->getMark(phase_3_day::kMarkCount), nullptr);
    EXPECT_EQ(room->getLeaf()->getPosition(), kToolReady);
    at(2.5 - 3 * kTick);
    EXPECT_FALSE(dispatchOn());
    at(2.5 + 2 * kTick);
    EXPECT_TRUE(dispatchOn());
    // The happy hippo starts at 0.9 s and lasts 1.7 s, so the first animation of the leaf step
    // shows from 2.6 s.
    at(0.9 + 1.7 + kTick);
    EXPECT_EQ(showing(hippo()), "Sad_Right_Step_1");
    // Still a single play of each: the end of the step ran once, even with the finger left on the
    // screen.
    EXPECT_EQ(played("RONNIE IS FEELING EATCHI USE THE LEAF TO HEAL HIS EATCHING .mp3"), 1);
    EXPECT_EQ(played("Hippo_Happy.mp3"), 1);
}

TEST_F(HotRoom, TheNineteenthMarkMakesTheHippoHappyThenItSleepsAndTheRoomLeaves) {
    enter();
    toLeafStep();
    healEveryMark(game, *room);
    startClock();
    EXPECT_EQ(room->getStep(), phase_3_day::Step::Done);
    EXPECT_EQ(room->getMark(1)->getOpacity(), 253);
    EXPECT_EQ(showing(hippo()), "Happy");
    EXPECT_TRUE(playsNow("Hippo_Happy.mp3", false));
    EXPECT_FALSE(dispatchOn());

    // The sad idles still pending from the drag do not come back over the happy hippo.
    at(1.7 - 3 * kTick);
    EXPECT_EQ(showing(hippo()), "Happy");
    EXPECT_EQ(level_complted_3, 0);
    while (level_complted_3 == 0 && clock < 2.0) after(kTick);
    // Takes the tick at which the level was marked as completed, since the times that follow count
    // from the hippo falling asleep and not from the nominal 1.7 s.
    const double asleep = clock;
    EXPECT_NEAR(asleep, 1.7, 2 * kTick);
    EXPECT_EQ(showing(hippo()), "Sleep_Wtih_Blanket");
    EXPECT_TRUE(playsNow("Hippo_Sleep_Wtih_Blanket.mp3", true));
    at(asleep + 0.1 + 2 * kTick);
    EXPECT_EQ(played("GOOD NIGHT RONNIE IT'S TIME FOR YOU TO SLEEP TOO .mp3"), 1);
    at(asleep + 0.5 - 2 * kTick);
    EXPECT_FALSE(room->getPopupBackground()->isVisible());
    at(asleep + 1.5 + 2 * kTick);
    EXPECT_TRUE(room->getSleepParticle()->isVisible());
    at(asleep + 2.5 + 2 * kTick);
    EXPECT_EQ(room->getPopupBackground()->getOpacity(), 255);
    EXPECT_EQ(room->getLeaf()->getPosition(), kToolParked);
    // The clock already stands past 2.5 s of sleep, so the samples that move it on cover the time
    // from there to just before the room leaves at 4.2 s. An idle left over from earlier would
    // show up in one of them.
    for (double t = asleep; t < asleep + 4.2 - 2 * kTick; t += 0.1) {
        at(t);
        ASSERT_EQ(showing(hippo()), "Sleep_Wtih_Blanket");
    }
    EXPECT_EQ(calls("stopAllEffects"), 0);
    at(asleep + 4.2 + 2 * kTick);
    EXPECT_EQ(calls("stopAllEffects"), 1);
    EXPECT_FALSE(roomRuns());
    at(asleep + 4.2 + 0.5 + 3 * kTick);
    EXPECT_TRUE(mapRuns());
    EXPECT_TRUE(dispatchOn());
}

// Obvious faults mended.

TEST_F(HotRoom, ToolsArePickedUpOnlyInTheirOwnStep) {
    enter();
    at(kPastEntryLock);
    // The wide leaf reaches onto the screen from where it waits, off the right edge.
    const Vec2 leafEdge{1022, 416};
    ASSERT_TRUE(room->getLeaf()->getBoundingBox().containsPoint(room->convertToNodeSpace(leafEdge)));
    game.touchDown(leafEdge);
    EXPECT_EQ(room->getHeldTool(), phase_3_day::kNoTool);
    game.touchMove({300, 350});
    game.touchUp({300, 350});
    // Letting go without a tool does not turn input off, unlike the release of a held towel.
    EXPECT_TRUE(dispatchOn());

    // A second finger on the leaf while the first holds the towel.
    holdTowel();
    auto& dispatcher = *Director::getInstance()->getEventDispatcher();
    // Goes straight to the dispatcher with finger 1, because the harness touches above stand for
    // the first finger. The held tool must stay the towel, and the second finger's moves must heal
    // nothing.
    dispatcher.handleTouchBegan(1, convertToUI(leafEdge));
    EXPECT_EQ(room->getHeldTool(), phase_3_day::kTowel);
    dispatcher.handleTouchMoved(1, convertToUI({300, 350}));
    EXPECT_EQ(room->getHealedMarks(), 0);
}

TEST_F(HotRoom, ADropFadingThroughTheWipedOpacityDoesNotEndTheTowelStep) {
    enter();
    at(kPastEntryLock);
    holdTowel();
    // The last drop, held mid-fade in its loop away from the others, shows the opacity that
    // marks a wiped drop.
    Sprite* last = room->getDrop(phase_3_day::kDropCount);
    // Stopping its loop keeps the drop at the opacity set below; otherwise the next tick would
    // fade it on.
    last->stopAllActions();
    last->setPosition(600, 650);
    last->setOpacity(254);
    for (int drop = 1; drop < phase_3_day::kDropCount; ++drop) moveTo(room->getDrop(drop)->getPosition());
    EXPECT_EQ(room->getWipedDrops(), phase_3_day::kDropCount - 1);
    // Twelve drops are wiped and the last one only looks wiped, so the step must go by the wipes
    // made and not by the opacities shown.
    EXPECT_EQ(room->getStep(), phase_3_day::Step::Towel);
    moveTo(room->getDrop(phase_3_day::kDropCount)->getPosition());
    EXPECT_EQ(room->getStep(), phase_3_day::Step::Leaf);
}

TEST_F(HotRoom, TouchMovesHideThePanelAndTouchEndsBringItBackWithTheGear) {
    enter();
    at(kPastEntryLock);
    SettingPanal* panel = setting_phase_3_day;
    ASSERT_EQ(panel, room->getPanel());
    // Before the first touch the gear waits far off the right side. A move pushes it and the
    // corner button out to 10000, and the release brings both to x = -30.
    EXPECT_FLOAT_EQ(panel->getSettingButton().menu->getPositionX(), 6000);
    game.touchDown({900, 100});
    game.touchMove({910, 110});
    EXPECT_FLOAT_EQ(panel->getSettingButton().menu->getPositionX(), 10000);
    EXPECT_FLOAT_EQ(panel->getMenuButton().menu->getPositionX(), 10000);
    game.touchUp({910, 110});
    EXPECT_FLOAT_EQ(panel->getSettingButton().menu->getPositionX(), -30);
    EXPECT_FLOAT_EQ(panel->getMenuButton().menu->getPositionX(), -30);
    EXPECT_FLOAT_EQ(panel->getSettingButton().menu->getPositionY(), 710);

    // The gear under the corner button takes the tap there and opens its column.
    SceneChanges changes;
    game.tapNode(panel->getMenuButton().item);
    EXPECT_EQ(panel->getSettingState(), 2);
    after(1.1);
    EXPECT_FLOAT_EQ(panel->getMusicButton().item->getScaleX(), 1.2f);
    // The corner button at the same place would have left the room, so no scene change shows that
    // the gear took the tap.
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(HotRoom, TheSleepingHippoTappedStirsAndLocksInputForItsTap) {
    enter(true);
    at(1.0);
    game.tapNode(hippo());
    EXPECT_EQ(played("Other button.mp3"), 1);
    after(kTick);
    EXPECT_EQ(showing(hippo()), "Sleep_Wtihout_Blanket_Tap");
    EXPECT_FALSE(dispatchOn());
    // Input stays off for exactly this animation, after which the hippo goes back to its sleeping
    // loop by itself.
    const float tap = length("Sleep_Wtihout_Blanket_Tap");
    after(tap - 3 * kTick);
    EXPECT_FALSE(dispatchOn());
    after(4 * kTick);
    EXPECT_TRUE(dispatchOn());
    EXPECT_EQ(showing(hippo()), "Sleep_Wtihout_Blanket");
}

TEST_F(HotRoom, OneBackPressDeliveredTwiceLeavesOnce) {
    enter();
    at(2.1);
    // Created after the entry, so only changes caused by the back key are counted.
    SceneChanges changes;
    game.backKey();
    at(2.1 + 1.5 + 3 * kTick);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_TRUE(mapRuns());
    EXPECT_EQ(played("WIPE HIS SWEAT .mp3"), 0);
}

// From the start-up hook to the map with the level's sparkle.
TEST(HotRoomRoad, PlayedFromTheMapItReturnsToTheMapWithSparkleThree) {
    menus_testing::resetSharedState();
    GameHarness game;
    skipDrawing();
    FileUtils::getInstance()->clearMissingFiles();
    playToLevel3BusiestMoment(game);
    phase_3_day* room = runningLayer<phase_3_day>();
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->getHeldTool(), phase_3_day::kLeaf);
    // The road ends with the leaf still in hand, so the finger has to be lifted before the helper
    // can start its own drag.
    game.touchUp({600, 600});
    game.advance(0.6);
    healEveryMark(game, *room);
    // Healing the last mark does not complete the level; that happens when the hippo falls asleep,
    // 1.7 s later.
    EXPECT_EQ(level_complted_3, 0);

    // 1.7 s happy, 4.2 s asleep and 0.5 s of scene change make 6.4 s, and the last 0.5 s is slack.
    expectBackOnTheMapWithSparkleThree(game, 1.7 + 4.2 + 0.5 + 0.5);
}

} // namespace
