/*
 * Plays the cold bedroom level headlessly through scripted taps and a tick-driven clock, and
 * checks what shows, what sounds and when input is accepted. A play runs in a fixed order: the
 * fire and the blanket in either order, then five body parts that answer only in turn, then sleep
 * and the return to the map. The fixture's helpers wait for input before tapping, because taps
 * made during a reaction's lock would be lost. The blanket's opacity serves as the progress
 * counter: 255 before use, 254 once it covers the hippo, then one less per answered part. Timed
 * checks sit two or more ticks beyond the due moment, since time moves only in whole ticks.
 */
#include <gtest/gtest.h>

#include <string>

#include "HippoRoomTesting.h"
#include "engine/EventDispatcher.h"
#include "engine/ParticleSystem.h"
#include "engine/Sprite.h"
#include "kit/SkeletonSprite.h"
#include "levels/phase_3_night.h"

using namespace engine;
using namespace hippo_testing;

namespace {

// Seconds the hippo's "Happy" and "Balnket_On_Character" reactions last. Later due times are sums
// built on these, so a changed animation length shifts several expectations at once.
constexpr float kHappy = 1.7f;
constexpr float kBlanketOn = 2.05f;

// Each body part's answer and the next prompt's first animation and sound.
struct BodyPart {
    // Serves both as the argument of zoneRect() and as the value getBodyPartStep() must have for
    // the part to answer. It also feeds the opacity sums, so it has to run from 1 without gaps.
    int zone;
    const char* answer;
    const char* promptSound;
    const char* promptFirst;
};
// Rows stand in playing order; the loops over this table tap them from top to bottom.
constexpr BodyPart kBodyParts[phase_3_night::kBodyParts] = {
    {1, "R_Hand_Move_Step_3", "Hippo_R_Hand_Move.mp3", "R_Hand_Move_Step_1"},
    {2, "R_Hand_Leg_Move_Step_3", "Hippo_R_Hand_Leg_Move.mp3", "R_Hand_Leg_Move_Step_1"},
    {3, "L_Hand_Move_Step_3", "Hippo_L_Hand_Move.mp3", "L_Hand_Move_Step_1"},
    {4, "L_Leg_Move_Step_3", "Hippo_L_Leg_Move.mp3", "L_Leg_Move_Step_1"},
    {5, "Hand_Move_On_Blanket_Step_3", "Hippo_Hand_Move_On_Blanket.mp3", "Hand_Move_On_Blanket_Step_1"},
};

// The entry lock is ended by the entering fade, but its unlock stays pending until 9.0 s, and
// the fire's own unlock, scheduled while it is pending, keeps that time.
constexpr double kPastEntryLock = 9.1;

class ColdRoom : public HippoRoomTest<phase_3_night> {
protected:
    SkeletonAnimation* hippo() const { return room->getHippo(); }

    // Works from the static zone rectangle, so it gives a point even for a part that has not been
    // asked for yet.
    Vec2 zoneCentre(int k) const {
        const Rect rect = phase_3_night::zoneRect(k);
        return {rect.getMidX(), rect.getMidY()};
    }
    void tapZone(int k) { tapInRoom(zoneCentre(k)); }
    void tapWood() { game.tapNode(room->getWood()); }
    void tapBlanket() { game.tapNode(room->getBlanket()); }

    // Ticks until input is back (at most `seconds`).
    void untilInput(double seconds = 5) {
        // Passes no time at all when input is already on, so a tap that follows happens at the
        // current moment. A timeout is silent: a test that depends on input must check
        // dispatchOn() itself.
        while (!dispatchOn() && seconds > 0) {
            after(kTick);
            seconds -= kTick;
        }
    }
    void useTool(bool fire) {
        untilInput();
        fire ? tapWood() : tapBlanket();
    }
    // The fire and the blanket, each once input is back.
    void useBothTools(bool fireFirst) {
        // The second call waits out the lock set by the first tool's reaction.
        useTool(fireFirst);
        useTool(!fireFirst);
    }
    // Each body part once its prompt has been given and input is back.
    void answerEveryPart() {
        for (const BodyPart& part : kBodyParts) {
            // Both conditions matter, as a tap needs the right step and unlocked input. The cap of
            // 600 ticks turns a stuck game into a failed expectation instead of an endless loop.
            for (int i = 0; i < 600 && (room->getBodyPartStep() != part.zone || !dispatchOn()); ++i) after(kTick);
            tapZone(part.zone);
        }
    }
};

TEST_F(ColdRoom, EnteredToPlayTheHippoShiversAndTheToolsWait) {
    enter();
    after(kTick);
    EXPECT_EQ(room->getBlanket()->getOpacity(), 255);
    EXPECT_EQ(room->getBlanket()->getPosition(), Vec2(264, 50));
    EXPECT_EQ(room->getBlanket()->getAnchorPoint(), Vec2(0.5f, 0));
    EXPECT_EQ(room->getWood()->getOpacity(), 255);
    EXPECT_GT(room->getWood()->getNumberOfRunningActions(), 0u);
    // An unlit fire is squashed to zero height; lighting it brings the scale to 1.
    EXPECT_EQ(room->getFire()->getScaleY(), 0);
    EXPECT_EQ(room->getFire()->getParent(), room->getWood());
    EXPECT_EQ(showing(hippo()), "Cold");
    EXPECT_EQ(slotAlpha(hippo(), "Blanket"), 0);
    EXPECT_TRUE(playsNow("Hippo_Cold.mp3", true));
    EXPECT_EQ(room->getHintHand()->getParent(), hippo());
    EXPECT_FALSE(room->getHintHand()->isVisible());
    EXPECT_TRUE(room->getSnow()->isActive());
    EXPECT_FLOAT_EQ(room->getBackground()->getScaleX(), 1.3f);

    at(0.1 + 2 * kTick);
    EXPECT_EQ(played("Night ambiance.mp3"), 1);
    at(0.5 + 2 * kTick);
    EXPECT_EQ(played("RONNIE IS UNABLE TO SLEEP AS HIS ROOM IS REALLY COLD .mp3"), 1);
    EXPECT_TRUE(dispatchOn());   // the entering fade ended the entry lock
    at(6.5 + 2 * kTick);
    EXPECT_EQ(played("IGNITE THE FIRE PLACE TO MAKE RONNIE FEEL WARM .mp3"), 1);
    // The first ambience starts at 0.1 s, so a repeat 19 s later falls at 19.1 s.
    at(19.1 + 2 * kTick);
    EXPECT_EQ(played("Night ambiance.mp3"), 2);
    EXPECT_EQ(calls("stopEffect") > 0, true);   // each ambience stops the one before
}

TEST_F(ColdRoom, EnteredFinishedTheFireBurnsTheHippoSleepsAndNoPartAnswers) {
    enter(true);
    at(0.5 + 2 * kTick);
    EXPECT_TRUE(room->getPopupBackground()->isVisible());
    EXPECT_EQ(room->getPopupBackground()->getOpacity(), 255);
    // An opacity of 254 instead of 255 marks the wood as already used, a difference the eye cannot
    // see.
    EXPECT_EQ(room->getWood()->getOpacity(), 254);
    EXPECT_TRUE(room->isFireLit());
    EXPECT_FLOAT_EQ(room->getFire()->getScaleY(), 1);
    EXPECT_FLOAT_EQ(room->getGlow()->getScaleY(), 1);
    EXPECT_EQ(showing(hippo()), "Sleep_Wtih_Blanket");
    EXPECT_TRUE(playsNow("Hippo_Sleep_Wtih_Blanket.mp3", true));
    EXPECT_TRUE(room->getSleepParticle()->isVisible());

    // An accepted part would lower the blanket's opacity, so the unchanged 255 below shows that no
    // tap counted.
    for (int k = 1; k <= phase_3_night::kBodyParts; ++k) tapZone(k);
    tapBlanket();
    EXPECT_EQ(room->getBlanket()->getOpacity(), 255);
    EXPECT_EQ(room->getBlanket()->getPosition(), Vec2(264, 50));
    // Late enough to cover both the first ambience at 0.1 s and its repeat at 19.1 s.
    at(20.0);
    EXPECT_EQ(played("Night ambiance.mp3"), 0);
    EXPECT_EQ(played("RONNIE IS UNABLE TO SLEEP AS HIS ROOM IS REALLY COLD .mp3"), 0);

    // The burst's position is in room coordinates, so the wood's centre is converted before the
    // two are compared.
    const Vec2 woodPoint = room->convertToNodeSpace(centreOf(room->getWood()));
    tapWood();
    EXPECT_EQ(room->getTapBurst()->getPosition().distance(woodPoint) < 1, true);

    game.tapNode(hippo());
    after(kTick);
    EXPECT_EQ(showing(hippo()), "Sleep_Wtih_Blanket_Tap");
    EXPECT_FALSE(dispatchOn());
    after(1.25 + 2 * kTick);
    EXPECT_TRUE(dispatchOn());
    EXPECT_EQ(showing(hippo()), "Sleep_Wtih_Blanket");
}

// Fire first: the blanket is asked for; blanket first: nothing until the second tool.
struct ToolOrder {
    const char* name;
    bool fireFirst;
    // Expected plays of the voice asking for the blanket. It is checked again after the second
    // tool, when the count must not have grown.
    int blanketVoices;
    const char* firstReaction;
    // Also the moment when input returns and the cold loop starts again.
    float firstLength;
    const char* coldAfterFirst;
};
constexpr ToolOrder kToolOrders[] = {
    {"fire first", true, 1, "Happy", kHappy, "Cold"},
    {"blanket first", false, 0, "Balnket_On_Character", kBlanketOn, "Cold2"},
};

TEST_F(ColdRoom, EitherToolFirstThenTheOtherStartsTheBodyPartGame) {
    for (const ToolOrder& order : kToolOrders) {
        SCOPED_TRACE(order.name);
        enter();
        at(kPastEntryLock);
        // Restarts the clock, so the at() times below count from the first tool's tap.
        startClock();
        useTool(order.fireFirst);
        EXPECT_EQ(room->getToolCount(), 1);
        EXPECT_EQ(showing(hippo()), order.firstReaction);
        EXPECT_FALSE(playsNow("Hippo_Cold.mp3", true));   // each tool tap stops the cold loop
        EXPECT_FALSE(dispatchOn());
        at(0.2 + 2 * kTick);
        EXPECT_EQ(played("COVER HIM WITH THE BLANKET .mp3"), order.blanketVoices);
        at(order.firstLength + 2 * kTick);
        EXPECT_TRUE(dispatchOn());
        EXPECT_EQ(showing(hippo()), order.coldAfterFirst);
        EXPECT_TRUE(playsNow("Hippo_Cold.mp3", true));

        useTool(!order.fireFirst);
        const double second = clock;
        EXPECT_EQ(room->getToolCount(), 2);
        EXPECT_TRUE(room->isFireLit());
        EXPECT_EQ(room->getBlanket()->getOpacity(), 254);
        EXPECT_EQ(slotAlpha(hippo(), "Blanket"), 1);
        at(second + 0.2 + 2 * kTick);
        EXPECT_EQ(played("LET'S PLAY SOMETIME WITH RONNIE BEFORE WE GO TO SLEEP .mp3"), 1);
        EXPECT_EQ(played("COVER HIM WITH THE BLANKET .mp3"), order.blanketVoices);
        // The first prompt is due 2.05 + 1.5 = 3.55 s after the second tool, whichever tool that
        // is. Checking on both sides of that moment catches a prompt that comes early as well as
        // one that comes late.
        at(second + kBlanketOn + 1.5 - 2 * kTick);
        EXPECT_EQ(room->getBodyPartStep(), 0);
        EXPECT_EQ(played("Hippo_R_Hand_Move.mp3"), 0);
        at(second + kBlanketOn + 1.5 + 2 * kTick);
        EXPECT_EQ(room->getBodyPartStep(), 1);
        EXPECT_EQ(played("Hippo_R_Hand_Move.mp3"), 1);
        EXPECT_EQ(showing(hippo()), "R_Hand_Move_Step_1");
        EXPECT_TRUE(dispatchOn());
        EXPECT_FALSE(room->getHintHand()->isVisible());
        // The hand follows the prompt by 0.3 s (1.8 - 1.5).
        at(second + kBlanketOn + 1.8 + 2 * kTick);
        EXPECT_TRUE(room->getHintHand()->isVisible());
    }
}

TEST_F(ColdRoom, TheLitWoodBurstsWhereTappedAtMostOnceASecond) {
    enter();
    at(kPastEntryLock);
    tapWood();
    EXPECT_EQ(played("Touch Fire.mp3"), 1);
    EXPECT_EQ(room->getWood()->getNumberOfRunningActions(), 0u);
    untilInput();
    const Vec2 left = room->getWood()->getBoundingBox().origin + Vec2(20, 20);
    tapInRoom(left);
    EXPECT_LT(room->getTapBurst()->getPosition().distance(left), 1.5f);
    EXPECT_TRUE(room->getTapBurst()->isActive());
    // 150 units away, far beyond the 1.5 tolerance, so a burst that moved cannot be mistaken for
    // one that stayed.
    const Vec2 right = left + Vec2(150, 0);
    after(0.9);
    tapInRoom(right);
    EXPECT_LT(room->getTapBurst()->getPosition().distance(left), 1.5f);
    // Now 1.1 s after the accepted tap but only 0.2 s after the refused one, so a refused tap must
    // not restart the one-second wait.
    after(0.2);
    tapInRoom(right);
    EXPECT_LT(room->getTapBurst()->getPosition().distance(right), 1.5f);
    // Taps on burning wood only move the burst: they neither light it again nor count as another
    // tool.
    EXPECT_EQ(played("Touch Fire.mp3"), 1);
    EXPECT_EQ(room->getToolCount(), 1);
}

TEST_F(ColdRoom, TheFiveBodyPartsAnswerInTurnThenTheHippoSleepsAndTheRoomLeaves) {
    enter();
    at(kPastEntryLock);
    useBothTools(true);
    for (const BodyPart& part : kBodyParts) {
        SCOPED_TRACE(part.answer);
        for (int i = 0; i < 600 && (room->getBodyPartStep() != part.zone || !dispatchOn()); ++i) after(kTick);
        // The wait above can also end by running out of ticks, and the checks below would then
        // mean nothing.
        ASSERT_EQ(room->getBodyPartStep(), part.zone);
        EXPECT_GE(played(part.promptSound), 1);
        // A later part does not answer ahead of its turn.
        if (part.zone < phase_3_night::kBodyParts) tapZone(part.zone + 1);
        // For part 1 this is 254 before and 253 after its tap; for part 5 it is 250 and then 249.
        // The early tap on the next zone must leave the first value alone.
        EXPECT_EQ(room->getBlanket()->getOpacity(), 255 - part.zone);
        tapZone(part.zone);
        EXPECT_EQ(room->getBlanket()->getOpacity(), 254 - part.zone);
        EXPECT_EQ(showing(hippo()), part.answer);
        EXPECT_FALSE(dispatchOn());
        if (part.zone == 1) {
            EXPECT_FALSE(room->getHintHand()->isVisible());
        }
        const double answered = clock;
        at(answered + lengthOf(hippo(), part.answer) + 2 * kTick);
        EXPECT_EQ(showing(hippo()), "Happy");
    }
    const double happy = clock;
    EXPECT_EQ(level_complted_3, 0);
    while (level_complted_3 == 0 && clock < happy + 2.0) after(kTick);
    const double asleep = clock;
    // The tolerance covers the two ticks already spent in "Happy" when the clock was read, plus
    // the tick-by-tick polling for the end.
    EXPECT_NEAR(asleep - happy, kHappy, 4 * kTick);
    EXPECT_EQ(showing(hippo()), "Sleep_Wtih_Blanket");
    EXPECT_TRUE(playsNow("Hippo_Sleep_Wtih_Blanket.mp3", true));
    EXPECT_FALSE(dispatchOn());
    at(asleep + 0.2 + 2 * kTick);
    EXPECT_EQ(played("FINALLY THE ROOM SEEMS TO BE NICE AND .mp3"), 1);
    at(asleep + 0.5 + 2.0 + 2 * kTick);
    EXPECT_EQ(room->getPopupBackground()->getOpacity(), 255);
    EXPECT_TRUE(room->getSleepParticle()->isVisible());
    at(asleep + 8.2 - 2 * kTick);
    EXPECT_TRUE(roomRuns());
    EXPECT_EQ(calls("stopAllEffects"), 0);
    at(asleep + 8.2 + 2 * kTick);
    EXPECT_EQ(calls("stopAllEffects"), 1);
    // The leave ends the room's timers: the night ambience cannot sound over the fade or the map.
    EXPECT_FALSE(room->isScheduled(&phase_3_night::night_ambiyance_sound));
    // Counted after the leave; the 20 s wait below exceeds the ambience's 19 s interval, so a
    // surviving timer would be heard.
    const int ambience = played("Night ambiance.mp3");
    at(asleep + 8.2 + 0.5 + 3 * kTick);
    EXPECT_TRUE(mapRuns());
    after(20);
    EXPECT_EQ(played("Night ambiance.mp3"), ambience);
}

// Obvious faults mended.

TEST_F(ColdRoom, BodyPartsTappedAheadOfTheirPromptsWaitSoThePlayStillFinishes) {
    enter();
    at(kPastEntryLock);
    tapBlanket();
    untilInput();
    for (const BodyPart& part : kBodyParts) {
        tapZone(part.zone);
        // With only the blanket used, the counter must stay at 254 for every early tap.
        EXPECT_EQ(room->getBlanket()->getOpacity(), 254);
        untilInput();
    }
    tapWood();
    answerEveryPart();
    for (int i = 0; i < 600 && level_complted_3 == 0; ++i) after(kTick);
    EXPECT_EQ(level_complted_3, 1);
    // 254 less five answers; a lower value would mean an early tap had been counted too.
    EXPECT_EQ(room->getBlanket()->getOpacity(), 249);
}

TEST_F(ColdRoom, TheHintHandStaysHiddenOnceItsPartIsAnswered) {
    enter();
    at(kPastEntryLock);
    useTool(false);
    useTool(true);   // the fire's own unlock stands: input returns after its "Happy"
    for (int i = 0; i < 600 && room->getBodyPartStep() != 1; ++i) after(kTick);
    ASSERT_TRUE(dispatchOn());
    tapZone(1);   // within 0.3 s of the prompt, before the hand was due
    EXPECT_EQ(room->getBlanket()->getOpacity(), 253);
    // Asserts on every tick, so even a brief appearance of the hand fails.
    for (int i = 0; i < 180; ++i) {
        after(kTick);
        ASSERT_FALSE(room->getHintHand()->isVisible());
    }
}

TEST(ColdRoomRoad, PlayedFromTheMapItReturnsToTheMapWithSparkleThree) {
    // Level progress lives in globals that outlast a test, so it is reset before the game is
    // built.
    menus_testing::resetSharedState();
    GameHarness game;
    skipDrawing();
    FileUtils::getInstance()->clearMissingFiles();
    ASSERT_TRUE(enterLevel3FromTheMap(game, 2));
    // The map created this room, so it is fetched from the running scene.
    phase_3_night* room = runningLayer<phase_3_night>();
    playColdRoomToItsFinish(game, *room);
    // The sum is 11.9 s and includes the last "Happy" (1.7), the sleep before leaving (8.2) and
    // the fade (0.5).
    expectBackOnTheMapWithSparkleThree(game, kHappy + 1.0 + 8.2 + 0.5 + 0.5);
}

} // namespace
