#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "GameHarness.h"
#include "Level4Moment.h"
#include "MenuTesting.h"
#include "SkeletonTracks.h"
#include "TempDir.h"
#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "kit/Globals.h"
#include "kit/ParticleSetup.h"
#include "kit/SkeletonSprite.h"
#include "kit/TransitionRoundFade.h"
#include "levels/phase_4.h"
#include "menus/LevelScreen.h"
#include "menus/SettingPanal.h"

using namespace engine;
using namespace menus_testing;

namespace {

constexpr double kTick = GameHarness::kTick;
constexpr float kEnterFade = 0.5f;
// A tap's lock cannot cut short the build's: the unlock already pending keeps its time.
constexpr double kPlayFrom = phase_4::kBuildLock + kTick;

// Lengths of the pack's animations.
constexpr double kFeelingSleepy = 2.5;
constexpr double kDuckSleepTap = 1.9;
constexpr double kDuckFallingAsleep = 2.1;
constexpr double kFireflySleepTap = 1.75;

std::string missingFiles() {
    std::string missing;
    for (const std::string& file : FileUtils::getInstance()->getMissingFiles()) missing += file + " ";
    return missing;
}

// Design points, which are the layer's own points.
struct FireflyPlaces {
    Vec2 start;
    Vec2 bed;
};
constexpr FireflyPlaces kPlaces[] = {
    {{100, 500}, {194, 647}}, {{200, 300}, {866, 642}}, {{750, 600}, {190, 245}},
    {{-300, 500}, {850, 190}}, {{-300, 500}, {692, 353}},
};

// Where a test holds the flying fireflies: apart from each other, the beds and the duck.
constexpr Vec2 kSpots[] = {{150, 550}, {330, 550}, {510, 550}, {690, 550}, {870, 550}};

// The custom actions' track: "Tap", "Sleep (loop)", or "" when it is empty.
std::string trackZero(const SkeletonAnimation* skeleton) {
    const SkeletonTrackEntry* entry = skeleton->getCurrent(0);
    return entry ? entry->animation + (entry->loop ? " (loop)" : "") : "";
}

float slotAlpha(SkeletonAnimation* skeleton, const char* slot) {
    return skeleton->findSlot(slot)->color.a;
}

// What `animation` on track 0 moves at this moment shows on `shown` whatever its other tracks
// hold: each bone value and slot attachment that the animation alone, on a fresh figure of the
// same files, puts away from the setup pose.
void expectShowsThrough(SkeletonAnimation* shown, const std::string& files, const char* animation) {
    SkeletonAnimation* alone = SkeletonAnimation::createWithFile(files + ".json", files + ".atlas", 1.0f);
    ASSERT_NE(alone, nullptr);
    ASSERT_NE(shown->getCurrent(0), nullptr);
    alone->setAnimation(0, animation, true);
    alone->update(shown->getCurrent(0)->getAnimationTime());
    int moved = 0;
    for (const SkeletonBone& bone : alone->getSkeleton().bones()) {
        const SkeletonBone& seen = *shown->findBone(bone.name);
        const BoneData& rest = *bone.data;
        const float values[][3] = {{bone.rotation, seen.rotation, rest.rotation}, {bone.x, seen.x, rest.x},
                                   {bone.y, seen.y, rest.y}, {bone.scaleX, seen.scaleX, rest.scaleX},
                                   {bone.scaleY, seen.scaleY, rest.scaleY}};
        for (const auto& [own, seenValue, restValue] : values) {
            if (std::abs(own - restValue) < 1e-3f) continue;   // not what the animation moves now
            ++moved;
            EXPECT_NEAR(seenValue, own, 1e-3f) << animation << ": bone " << bone.name;
        }
    }
    for (const SkeletonSlot& slot : alone->getSkeleton().slots()) {
        if (slot.attachment == slot.data->attachment) continue;
        ++moved;
        EXPECT_EQ(shown->findSlot(slot.name)->attachment, slot.attachment) << animation << ": slot " << slot.name;
    }
    EXPECT_GT(moved, 0) << animation << " moves nothing at this moment";
}

class LevelFour : public ::testing::Test {
protected:
    GameHarness game;
    phase_4* level = nullptr;
    double clock = 0;

    // Launched, then past the splash onto an empty stage, so that no other screen runs beside the level.
    void SetUp() override {
        resetSharedState();
        game.startGame();
        game.advance(0.3);
        Director::getInstance()->replaceScene(Scene::create());
        game.ticks(1);
        FileUtils::getInstance()->clearMissingFiles();
    }
    void TearDown() override { EXPECT_EQ(missingFiles(), ""); }

    phase_4* enter(bool finishedBefore = false) {
        level_complted_4 = finishedBefore ? 1 : 0;
        Scene* scene = phase_4::scene();
        level = dynamic_cast<phase_4*>(scene->getChildren().front());
        Director::getInstance()->replaceScene(TransitionRoundFade::create(kEnterFade, scene));
        game.ticks(1);
        clock = 0;
        game.audio().clearHistory();
        return level;
    }

    void at(double t) {
        const int ticks = static_cast<int>(std::lround((t - clock) / kTick));
        game.ticks(ticks);
        clock += ticks * kTick;
    }
    // Past a tap's input lock.
    void afterLock() { at(clock + phase_4::kTapLock + kTick); }

    int calls(const std::string& what) const {
        int count = 0;
        for (const AudioCall& call : game.audio().getHistory()) count += call.what == what;
        return count;
    }

    SkeletonAnimation* firefly(int i) const { return level->getFirefly(i); }
    // The flying fireflies stopped on their spots, where a tap finds each one alone.
    void holdApart() {
        for (int i = 1; i <= phase_4::kFireflyCount; ++i) {
            if (firefly(i)->getOpacity() != phase_4::kFlying) continue;
            firefly(i)->stopAllActions();
            firefly(i)->setPosition(kSpots[i - 1]);
        }
    }
    void tapFirefly(int i) { game.tapNode(firefly(i)); }
    void light(int i) {
        holdApart();
        tapFirefly(i);
        afterLock();
    }
    void putToBed(int i) {
        light(i);
        holdApart();
        tapFirefly(i);
        afterLock();
    }
    void putAllToBed() {
        for (int i = 1; i <= phase_4::kFireflyCount; ++i) putToBed(i);
    }
    // The fifth firefly sent to bed and the frame after it, when the finish starts; its time.
    double finishNow() {
        for (int i = 1; i < phase_4::kFireflyCount; ++i) putToBed(i);
        light(5);
        holdApart();
        tapFirefly(5);
        at(clock + kTick);
        return clock;
    }
    bool levelRuns() const { return runningLayer<phase_4>() == level; }
    bool mapRuns() const { return runningLayer<LevelScreen>() != nullptr; }
};

} // namespace

TEST_F(LevelFour, BuildsTheNightWithThreeFirefliesFlyingAndTwoWaitingOutside) {
    enter();
    EXPECT_EQ(which_level, 4);
    EXPECT_EQ(setting_phase_4, level->getPanel());
    EXPECT_EQ(level->getPanel()->getLocalZOrder(), 1001);
    EXPECT_FLOAT_EQ(level->getPanel()->getPositionX(), -50);
    EXPECT_EQ(phase_4_parti, level->getCelebration());
    EXPECT_EQ(level->getCelebration()->getLocalZOrder(), 101);
    EXPECT_FLOAT_EQ(level->getScaleX(), 0.8f);
    EXPECT_FLOAT_EQ(level->getSkySprite()->getScaleX(), 1.3f);
    EXPECT_FALSE(level->getPopupBackground()->isVisible());
    EXPECT_EQ(level->getPopupBackground()->getOpacity(), 0);
    EXPECT_FALSE(level->getSleepParticle()->isVisible());
    EXPECT_FALSE(level->getSleepParticle()->isActive());

    for (int i = 1; i <= phase_4::kFireflyCount; ++i) {
        SCOPED_TRACE(i);
        SkeletonAnimation* body = firefly(i);
        EXPECT_EQ(body->getPosition(), kPlaces[i - 1].start);
        EXPECT_EQ(body->getOpacity(), i <= 3 ? phase_4::kFlying : phase_4::kWaiting);
        EXPECT_FLOAT_EQ(body->getScaleX(), 0.35f);
        EXPECT_EQ(describeTracks(body), "1: Idle_EB (loop)");
        EXPECT_EQ(level->getFireflyState(i), phase_4::kDark);

        SkeletonSprite* rider = level->getBoneSprite(i);
        EXPECT_EQ(rider->getParent(), body);
        EXPECT_STREQ(rider->GetBoneName(), "13");
        EXPECT_EQ(Vec2(rider->GetOffsetX(), rider->GetOffsetY()), Vec2(10, -70));
        EXPECT_EQ(rider->getOpacity(), 0);
        EXPECT_EQ(rider->getLocalZOrder(), -1);
        ParticleSystemQuad* glow = level->getLightParticles(i);
        EXPECT_EQ(glow->getParent(), rider);
        EXPECT_EQ(glow->getPosition(), Vec2(20, 300));
        EXPECT_FALSE(glow->isVisible());
        EXPECT_FALSE(glow->isActive());
        ParticleSystemQuad* zs = level->getFireflySleepParticles(i);
        EXPECT_EQ(zs->getParent(), body);
        EXPECT_FALSE(zs->isVisible());
        EXPECT_TRUE(zs->isActive());
    }
    // The glow slots each firefly is built with.
    EXPECT_FLOAT_EQ(slotAlpha(firefly(1), "Glow_Red"), 0);
    EXPECT_FLOAT_EQ(slotAlpha(firefly(1), "Glow_Green"), slotAlpha(firefly(4), "Glow_Green"));
    EXPECT_FLOAT_EQ(slotAlpha(firefly(2), "Glow_Green"), 0);
    EXPECT_FLOAT_EQ(slotAlpha(firefly(3), "Glow_Pink"), 0);
    EXPECT_FLOAT_EQ(slotAlpha(firefly(4), "Glow_Red"), 1);
    EXPECT_FLOAT_EQ(slotAlpha(firefly(5), "Glow_Pink"), 0);

    // Locked while it is built; the entering fade lets input in, the level's own unlock is still to come.
    EXPECT_FALSE(dispatchOn());
    at(kEnterFade + 2 * kTick);
    EXPECT_TRUE(dispatchOn());
    EXPECT_TRUE(level->isScheduled(&LevelScene::setTouchOn));
    at(phase_4::kBuildLock + kTick);
    EXPECT_FALSE(level->isScheduled(&LevelScene::setTouchOn));
}

TEST_F(LevelFour, TheDuckIdlesTheAmbienceRepeatsAndTheIntroVoiceSpeaksOnce) {
    enter();
    EXPECT_EQ(describeTracks(level->getDuck()), "1: Feeling_Sleepy");
    at(0.1 + kTick);
    EXPECT_EQ(effectPlays("Night ambiance.mp3"), 1);
    at(0.5 - kTick);
    EXPECT_EQ(effectPlays("TAP ON THE FIRE FLIES SO THEY CAN SLEEP TOO .mp3"), 0);
    at(0.5 + kTick);
    EXPECT_EQ(effectPlays("TAP ON THE FIRE FLIES SO THEY CAN SLEEP TOO .mp3"), 1);
    at(kFeelingSleepy + 2 * kTick);
    EXPECT_EQ(describeTracks(level->getDuck()), "0: Idle");
    at(kFeelingSleepy + 1.3 + 2 * kTick);
    EXPECT_EQ(describeTracks(level->getDuck()), "0: Idle_EB");

    // From 10 s on a random pose every 2.4 s ends the idle loop for good.
    at(10.0 - kTick);
    EXPECT_EQ(level->getDuck()->getNumberOfRunningActions(), 1u);
    at(10.0 + kTick);
    EXPECT_EQ(level->getDuck()->getNumberOfRunningActions(), 0u);
    scriptRandom({1});   // 1 % 5 + 1
    level->idel_aniamtion();
    EXPECT_EQ(describeTracks(level->getDuck()), "1: Up");
    at(19.1 - kTick);
    EXPECT_EQ(effectPlays("Night ambiance.mp3"), 1);
    at(19.1 + kTick);
    EXPECT_EQ(effectPlays("Night ambiance.mp3"), 2);
}

TEST_F(LevelFour, ADuckWithoutItsIdlesDoesNotLoopANothing) {
    // A duck made of another figure: it has none of the duck's animations.
    TempDir pack;
    std::ifstream in(BEDTIME_FIXTURES_DIR "/skeleton/hero.json");
    std::string json((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (size_t at = json.find("\"Idle\""); at != std::string::npos; at = json.find("\"Idle\"")) {
        json.replace(at, 6, "\"Rest\"");
    }
    pack.write("Duck.json", json);
    std::filesystem::copy_file(BEDTIME_FIXTURES_DIR "/skeleton/hero.atlas", pack.file("Duck.atlas"));
    std::filesystem::copy_file(BEDTIME_FIXTURES_DIR "/skeleton/hero.png", pack.file("hero.png"));
    FileUtils::getInstance()->setSearchPaths({pack.path(), BEDTIME_ASSETS_DIR});

    enter();
    at(1.0);
    EXPECT_EQ(level->getDuck()->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(game.log().contains("the duck has no \"Idle\" or \"Idle_EB\" to loop"));
    FileUtils::getInstance()->clearMissingFiles();   // the fixture lacks the animations, not files
}

// Wander: every 9.5 s from 0.1 s on, two moves of 3.5 to 5.5 s to points inside the canvas, for
// flying fireflies only.
TEST_F(LevelFour, FlyingFirefliesWanderAndWaitingOnesStayOutside) {
    enter();
    EXPECT_TRUE(level->isScheduled(&phase_4::bee_random_pos));
    at(0.1 + kTick);
    EXPECT_NE(firefly(2)->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(firefly(4)->getNumberOfRunningActions(), 0u);

    // Firefly 1's two moves: 5.5 s to (950, 700), then 3.5 s to (100, 50).
    scriptRandom({4294967295u, 4294967295u, 4294967295u, 0, 0, 0});
    level->bee_random_pos();
    const double run = clock;
    at(run + 5.5);
    EXPECT_NEAR(firefly(1)->getPositionX(), 950, 5);
    EXPECT_NEAR(firefly(1)->getPositionY(), 700, 5);
    at(run + 9.0 + kTick);
    EXPECT_EQ(firefly(1)->getPosition(), Vec2(100, 50));
    EXPECT_EQ(firefly(4)->getPosition(), kPlaces[3].start);
    EXPECT_EQ(firefly(5)->getPosition(), kPlaces[4].start);
}

// A firefly's states and what a tap does in each.
TEST_F(LevelFour, EachTapMovesAFireflyOnByOneState) {
    enter();
    at(kPlayFrom);
    holdApart();

    // Dark: it lights up, keeps flying and the praise follows.
    scriptRandom({1, 2});   // voice 1 % 3 + 1 = 2; tap animation (2 & 3) + 1 = "Tap_3", idle turns 2.0 s later
    tapFirefly(1);
    EXPECT_EQ(level->getFireflyState(1), phase_4::kLit);
    EXPECT_EQ(effectPlays("Fairy Fly_Tap.mp3"), 1);
    EXPECT_TRUE(level->getLightParticles(1)->isVisible());
    EXPECT_TRUE(level->getLightParticles(1)->isActive());
    EXPECT_FLOAT_EQ(slotAlpha(firefly(1), "Glow_Green"), 0.5f);
    EXPECT_EQ(firefly(1)->getOpacity(), phase_4::kFlying);
    EXPECT_TRUE(game.log().contains("tool_count[1]==1"));
    EXPECT_FALSE(dispatchOn());
    at(clock + kTick);
    EXPECT_EQ(describeTracks(firefly(1)), "0: Tap_3");   // the tracks were cleared
    at(kPlayFrom + 0.5 + kTick);
    EXPECT_EQ(effectPlays("WELL DONE .mp3"), 1);
    at(kPlayFrom + 1.5 - kTick);
    EXPECT_FALSE(dispatchOn());
    at(kPlayFrom + 1.5 + kTick);
    EXPECT_TRUE(dispatchOn());
    at(kPlayFrom + 2.0 + kTick);
    const std::string turn = describeTracks(firefly(1));
    EXPECT_EQ(turn.rfind("1: Idle_", 0), 0u) << turn;

    // Lit: to bed, smaller and without its white glow; its coloured glow stays.
    const double bedTap = clock;
    holdApart();
    tapFirefly(1);
    EXPECT_EQ(level->getFireflyState(1), phase_4::kInBed);
    EXPECT_EQ(firefly(1)->getOpacity(), phase_4::kGoingToBed);
    EXPECT_FLOAT_EQ(firefly(1)->getScaleX(), 0.34f);
    EXPECT_FLOAT_EQ(firefly(1)->getScaleY(), 0.35f);
    EXPECT_FLOAT_EQ(slotAlpha(firefly(1), "Glow"), 0);
    EXPECT_FLOAT_EQ(slotAlpha(firefly(1), "Glow_Green"), 0.5f);
    EXPECT_FALSE(level->getLightParticles(1)->isVisible());
    EXPECT_TRUE(level->getLightParticles(1)->isActive());
    EXPECT_EQ(effectPlays("Fairy Fly_Tap.mp3"), 2);
    EXPECT_FALSE(dispatchOn());

    // Settling: a tap does nothing.
    at(bedTap + 1.5 - 2 * kTick);
    Director::getInstance()->getEventDispatcher()->setEnabled(true);
    tapFirefly(1);
    EXPECT_EQ(effectPlays("Fairy Fly_Tap.mp3"), 2);
    EXPECT_FALSE(level->getFireflySleepParticles(1)->isVisible());
    at(bedTap + 1.5 + kTick);
    EXPECT_EQ(firefly(1)->getPosition(), kPlaces[0].bed);
    EXPECT_EQ(firefly(1)->getOpacity(), phase_4::kSettled);
    EXPECT_TRUE(level->getFireflySleepParticles(1)->isVisible());

    // In bed: it stirs and sleeps on, and no other sleeper stirs until that has played.
    putToBed(2);
    at(clock + 0.1);
    game.tapNode(firefly(1));
    EXPECT_EQ(effectPlays("Fairy Fly_Tap.mp3"), 5);
    EXPECT_TRUE(dispatchOn());   // no lock
    at(clock + kTick);
    EXPECT_EQ(describeTracks(firefly(1)), "0: Sleep_Tap");   // the tracks were cleared
    EXPECT_TRUE(LevelScene::isBusy(level->getSkySprite()));
    game.tapNode(firefly(2));
    EXPECT_EQ(effectPlays("Fairy Fly_Tap.mp3"), 5);
    at(clock + kFireflySleepTap + 2 * kTick);
    EXPECT_EQ(trackZero(firefly(1)), "Sleep (loop)");
    game.tapNode(firefly(2));
    EXPECT_EQ(effectPlays("Fairy Fly_Tap.mp3"), 6);
    // Cancelling a voice, a settling or an unlock that is not pending is the usual case.
    EXPECT_FALSE(game.log().contains("not scheduled"));
}

TEST_F(LevelFour, OneTouchOnOverlappingFirefliesMovesEachOn) {
    enter();
    at(kPlayFrom);
    holdApart();
    firefly(2)->setPosition(firefly(1)->getPosition());
    tapFirefly(1);
    EXPECT_EQ(level->getFireflyState(1), phase_4::kLit);
    EXPECT_EQ(level->getFireflyState(2), phase_4::kLit);
}

// The bed-time sequences: the bed tap, then "Sleep" after the firefly's delay; the awake idle
// bridges the gap only when the bed tap ends first, so every firefly ends up asleep.
TEST_F(LevelFour, EveryFireflyEndsAsleepInBed) {
    struct Case {
        int firefly;
        const char* bedTap;
        double sleepAfter;
        bool bridged;   // its bed tap ends before "Sleep" starts
    };
    const Case cases[] = {{1, "Tap", 2.0, true}, {2, "Tap_2", 2.0, true}, {3, "Tap_3", 1.5, false},
                          {4, "Tap_4", 2.0, true}, {5, "Tap_2", 1.5, true}};
    enter();
    at(kPlayFrom);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firefly);
        light(c.firefly);
        holdApart();
        tapFirefly(c.firefly);
        const double bedTap = clock;
        at(clock + kTick);
        EXPECT_EQ(trackZero(firefly(c.firefly)), c.bedTap);
        at(bedTap + c.sleepAfter - 2 * kTick);
        EXPECT_EQ(trackZero(firefly(c.firefly)), c.bridged ? "Idle_EB (loop)" : c.bedTap);
        at(bedTap + c.sleepAfter + kTick);
        EXPECT_EQ(trackZero(firefly(c.firefly)), "Sleep (loop)");
        at(bedTap + 3.0);
        EXPECT_EQ(trackZero(firefly(c.firefly)), "Sleep (loop)");
        EXPECT_EQ(firefly(c.firefly)->getPosition(), kPlaces[c.firefly - 1].bed);
    }
}

// Idle turns play on track 1 and nothing clears it at the bed tap, so the last turn a firefly
// made stays there, holding its end pose, while "Sleep" plays on track 0 beneath it: whatever
// "Sleep" moves must show through it.
TEST_F(LevelFour, TheLastIdleTurnHidesNothingOfTheSleep) {
    struct Case {
        int firefly;
        unsigned turn;   // random & 3
        const char* name;
        double sleepAfter;
    };
    const Case cases[] = {{1, 0, "Idle_Down", 2.0}, {2, 1, "Idle_Left", 2.0}, {3, 2, "Idle_Rght", 1.5},
                          {4, 3, "Idle_Up", 2.0}};
    enter();
    at(kPlayFrom);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SkeletonAnimation* body = firefly(c.firefly);
        light(c.firefly);
        scriptRandom({c.turn});
        level->bee_rendom_animation();
        holdApart();
        tapFirefly(c.firefly);
        const double sleepsFrom = clock + c.sleepAfter;
        at(sleepsFrom + 1.2);   // "Sleep" held at its pose
        ASSERT_EQ(describeTracks(body), std::string("0: Sleep (loop); 1: ") + c.name);
        expectShowsThrough(body, "Fair_fly_big", "Sleep");
    }
}

TEST_F(LevelFour, TheWaitingFirefliesComeInOnePerBedAtTheNextWander) {
    enter();
    at(kPlayFrom);
    // Out of reach: left of the screen, box and all.
    for (int i : {4, 5}) {
        EXPECT_LT(centreOf(firefly(i)).x + firefly(i)->getBoundingBox().size.width * 0.8f / 2, 0) << i;
    }

    putToBed(1);
    EXPECT_EQ(level->getNewcomerCount(), 1);
    EXPECT_EQ(firefly(4)->getOpacity(), phase_4::kFlying);
    EXPECT_EQ(firefly(5)->getOpacity(), phase_4::kWaiting);
    at(9.6 - kTick);
    EXPECT_EQ(firefly(4)->getPosition(), kPlaces[3].start);
    at(9.6 + 0.5);
    EXPECT_NE(firefly(4)->getPosition(), kPlaces[3].start);
    EXPECT_EQ(firefly(5)->getPosition(), kPlaces[4].start);

    putToBed(2);
    EXPECT_EQ(level->getNewcomerCount(), 2);
    EXPECT_EQ(firefly(5)->getOpacity(), phase_4::kFlying);
    putToBed(3);
    EXPECT_EQ(level->getNewcomerCount(), 2);
}

TEST_F(LevelFour, TheFinishStartsOnTheFrameAfterTheFifthBedAndLeavesAfterEightSeconds) {
    enter();
    at(kPlayFrom);
    for (int i = 1; i <= 4; ++i) putToBed(i);
    light(5);
    holdApart();
    tapFirefly(5);
    EXPECT_EQ(level_complted_4, 0);
    at(clock + kTick);
    EXPECT_EQ(level_complted_4, 1);
    const double finish = clock;
    EXPECT_FALSE(level->isScheduled(&phase_4::update_main));
    EXPECT_FALSE(level->isScheduled(&phase_4::idel_aniamtion));
    EXPECT_EQ(describeTracks(level->getDuck()), "1: Idle_EB (loop)");
    EXPECT_TRUE(level->getSleepParticle()->isActive());
    game.audio().clearHistory();

    at(finish + 1.0 - kTick);
    EXPECT_EQ(effectPlays("FINALLY WOBBET CAN GO TO SLEEP GOOD NIGHT WOBBET .mp3"), 0);
    at(finish + 1.0 + kTick);
    EXPECT_EQ(effectPlays("FINALLY WOBBET CAN GO TO SLEEP GOOD NIGHT WOBBET .mp3"), 1);
    at(finish + 4.0 - kTick);
    EXPECT_EQ(describeTracks(level->getDuck()), "1: Idle_EB (loop)");
    at(finish + 4.0 + kTick);
    EXPECT_EQ(describeTracks(level->getDuck()), "0: Sleeping_Step_1; 1: Idle_EB (loop)");

    at(finish + 5.5 - kTick);
    EXPECT_EQ(effectPlays("level finish particle.mp3"), 0);
    EXPECT_FALSE(level->getPopupBackground()->isVisible());
    at(finish + 5.5 + kTick);
    EXPECT_EQ(effectPlays("level finish particle.mp3"), 1);
    EXPECT_TRUE(level->getPopupBackground()->isVisible());
    at(finish + 4.0 + kDuckFallingAsleep + kTick);
    EXPECT_EQ(describeTracks(level->getDuck()), "0: Sleeping_Step_2_Continue (loop); 1: Idle_EB (loop)");
    at(finish + 3.0 + 2 * kDuckFallingAsleep - kTick);
    EXPECT_FALSE(level->getSleepParticle()->isVisible());
    at(finish + 3.0 + 2 * kDuckFallingAsleep + kTick);
    EXPECT_TRUE(level->getSleepParticle()->isVisible());
    at(finish + 7.5 + kTick);
    EXPECT_EQ(level->getPopupBackground()->getOpacity(), 255);
    // Asleep under its awake idle, which track 1 keeps looping: the sleep must show through it.
    expectShowsThrough(level->getDuck(), "Duck", "Sleeping_Step_2_Continue");
    EXPECT_EQ(effectPlays("level finish particle.mp3"), 4);

    at(finish + 8.0 - kTick);
    EXPECT_FALSE(Director::getInstance()->isSceneChangePending());
    at(finish + 8.0 + kTick);
    EXPECT_EQ(calls("stopAllEffects"), 1);
    EXPECT_NE(dynamic_cast<TransitionRoundFade*>(game.runningScene()), nullptr);
    at(finish + 8.5 + 2 * kTick);
    EXPECT_TRUE(mapRuns());
}

// The leave ends the level's timers: the outgoing level runs on through the fade, and its 19 s
// ambience must not start over the map.
TEST_F(LevelFour, TheAmbienceDueDuringTheLeavingFadeStaysSilent) {
    enter();
    at(16.3);
    const double finish = finishNow();   // just before 30.1 s: the leave before 38.1 s, when the ambience is due
    ASSERT_EQ(level_complted_4, 1);
    ASSERT_LT(finish + 8.0, 38.1);
    ASSERT_GT(finish + 8.5, 38.1);
    at(finish + 8.0 + kTick);
    const int ambiences = effectPlays("Night ambiance.mp3");
    at(finish + 8.5 + 2 * kTick);
    ASSERT_TRUE(mapRuns());
    EXPECT_EQ(effectPlays("Night ambiance.mp3"), ambiences);
}

TEST_F(LevelFour, TheDuckTappedDuringTheFinishSleepsAtOnceAndBeforeItDoesNothing) {
    enter();
    at(0.6);
    game.tapNode(level->getDuck());
    EXPECT_EQ(effectPlays("Other button.mp3"), 0);
    EXPECT_TRUE(dispatchOn());

    at(kPlayFrom);
    putAllToBed();
    game.tapNode(level->getDuck());
    EXPECT_EQ(effectPlays("Other button.mp3"), 1);
    EXPECT_FALSE(dispatchOn());
    at(clock + kTick);
    EXPECT_EQ(describeTracks(level->getDuck()), "0: Sleep_Tap");
    const double tap = clock;
    at(tap + kDuckSleepTap + 2 * kTick);
    EXPECT_TRUE(dispatchOn());
    EXPECT_EQ(describeTracks(level->getDuck()), "0: Sleeping_Step_2_Continue (loop)");
}

TEST_F(LevelFour, EnteredAgainAfterTheFinishEveryoneSleepsAndSnores) {
    enter(true);
    EXPECT_EQ(effectPlays("Hippo_Sleep_Wtih_Blanket.mp3"), 0);   // played while it was built
    int snores = 0;
    for (const PlayingEffect& effect : game.audio().getPlayingEffects()) {
        snores += effect.file == "Hippo_Sleep_Wtih_Blanket.mp3" && effect.loop;
    }
    EXPECT_EQ(snores, 1);
    EXPECT_TRUE(level->getPopupBackground()->isVisible());
    EXPECT_EQ(level->getPopupBackground()->getOpacity(), 255);
    EXPECT_TRUE(level->getSleepParticle()->isVisible());
    EXPECT_TRUE(level->getSleepParticle()->isActive());
    for (int i = 1; i <= phase_4::kFireflyCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(level->getFireflyState(i), phase_4::kInBed);
        EXPECT_EQ(firefly(i)->getOpacity(), phase_4::kSettled);
        EXPECT_EQ(firefly(i)->getPosition(), kPlaces[i - 1].bed);
        EXPECT_EQ(describeTracks(firefly(i)), "1: Sleep (loop)");
        EXPECT_TRUE(level->getFireflySleepParticles(i)->isVisible());
    }
    // The duck sleeps on in its loop, past its first pass.
    at(kEnterFade + 4.0);
    EXPECT_EQ(describeTracks(level->getDuck()), "1: Sleeping_Step_2_Continue (loop)");
    EXPECT_TRUE(dispatchOn());
    EXPECT_EQ(effectPlays("Night ambiance.mp3"), 0);
    EXPECT_EQ(firefly(1)->getNumberOfRunningActions(), 0u);

    game.tapNode(firefly(3));
    EXPECT_EQ(effectPlays("Fairy Fly_Tap.mp3"), 1);
    game.tapNode(level->getDuck());
    EXPECT_EQ(effectPlays("Other button.mp3"), 1);
    EXPECT_FALSE(dispatchOn());
    EXPECT_EQ(level_complted_4, 1);
}

TEST_F(LevelFour, TheBackKeyFromOneSecondOnFadesToTheMapAndStopsEverySound) {
    enter();
    at(0.9);
    game.backKey();
    EXPECT_FALSE(Director::getInstance()->isSceneChangePending());
    at(1.0);
    game.backKey();
    EXPECT_TRUE(Director::getInstance()->isSceneChangePending());
    EXPECT_EQ(calls("stopAllEffects"), 1);
    EXPECT_EQ(level->getNumberOfRunningActions(), 0u);   // the intro voice's action too
    EXPECT_FALSE(level->isScheduled(&phase_4::night_ambiyance_sound));
    at(1.0 + 1.5 + 2 * kTick);
    EXPECT_TRUE(mapRuns());
}

// The whole road from the start-up hook: the map, level 4 to its end and back to the map, which
// marks level 4 finished; entering again shows the finished night.
TEST(LevelFourRoad, PlayedFromTheMapItComesBackWithSparkleFourAndLightSixOut) {
    resetSharedState();
    GameHarness game;
    FileUtils::getInstance()->clearMissingFiles();
    playToLevel4BusiestMoment(game);
    ASSERT_EQ(level_complted_4, 1);
    ASSERT_NE(runningLayer<phase_4>(), nullptr);

    game.advance(0.8 + 0.5 + 0.2);
    LevelScreen* map = runningLayer<LevelScreen>();
    ASSERT_NE(map, nullptr);
    game.advance(0.6);
    EXPECT_TRUE(map->getSparkle(4)->isVisible());
    EXPECT_TRUE(map->getSparkle(4)->isActive());
    EXPECT_FALSE(map->getLight(6)->isVisible());   // level 4's light
    EXPECT_TRUE(map->getLight(4)->isVisible());    // level 1's, not finished
    for (int other : {1, 2, 3, 5, 6}) EXPECT_FALSE(map->getSparkle(other)->isVisible());

    game.advance(2.0);
    game.tapNode(map->getHitArea(4));
    game.advance(1.0 + 0.5 + 0.1);
    phase_4* level = runningLayer<phase_4>();
    ASSERT_NE(level, nullptr);
    for (int i = 1; i <= phase_4::kFireflyCount; ++i) EXPECT_EQ(level->getFirefly(i)->getOpacity(), phase_4::kSettled);
    EXPECT_EQ(missingFiles(), "");
}
