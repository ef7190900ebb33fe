#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "LevelTesting.h"
#include "MenuTesting.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/Menu.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "kit/Globals.h"
#include "kit/HintAnimation.h"
#include "kit/TransitionRoundFade.h"
#include "levels/Phase1.h"
#include "menus/LevelScreen.h"
#include "menus/MainScreen.h"
#include "menus/SettingPanal.h"

using namespace engine;
using namespace menus_testing;
using namespace level_testing;

namespace {

constexpr double kTick = GameHarness::kTick;
constexpr float kEnterFade = 0.5f;

EventDispatcher& dispatcher() { return *Director::getInstance()->getEventDispatcher(); }

// Level 1 entered through a round fade, with a clock that counts from its entry.
class LevelOne : public ::testing::Test {
protected:
    GameHarness game;
    Phase1* level = nullptr;
    double clock = 0;

    // Launched, then past the splash and the title onto an empty stage, so that no other
    // screen's timers run during the level's entering fade.
    void SetUp() override {
        resetSharedState();
        game.startGame();
        game.advance(0.3);
        Director::getInstance()->replaceScene(Scene::create());
        game.ticks(1);
        FileUtils::getInstance()->clearMissingFiles();
    }
    // Every picture, skeleton, particle file and sound the level asked for is in the pack.
    void TearDown() override { EXPECT_EQ(missingFiles(), ""); }

    Phase1* enter(bool finishedBefore = false) {
        Phase1_Done = finishedBefore;
        Scene* scene = Phase1::scene();
        level = dynamic_cast<Phase1*>(scene->getChildren().front());
        Director::getInstance()->replaceScene(TransitionRoundFade::create(kEnterFade, scene));
        game.ticks(1);   // the switch: the level enters and its timers start counting
        startClock();
        return level;
    }

    // Plays the level to its end and waits for the map's entering fade to end.
    LevelScreen* finishAndReturn() {
        at(0.6);
        for (int player = 1; player <= Phase1::kPlayerCount; ++player) sendToSleep(player);
        level = nullptr;
        return waitFor<LevelScreen>(game, 8.5 + 1.5 + 0.5);
    }

    // A tap on level 1's picture; the level is entered 1.0 s later through a 0.5 s fade.
    Phase1* enterFromMap(LevelScreen* map) {
        game.tapNode(map->getHitArea(1));
        for (int i = 0; i < 120 && !level; ++i) {
            game.ticks(1);
            if (auto* fade = dynamic_cast<TransitionScene*>(game.runningScene())) {
                level = dynamic_cast<Phase1*>(fade->getInScene()->getChildren().front());
            }
        }
        startClock();
        return level;
    }

    void startClock() {
        clock = 0;
        game.audio().clearHistory();
    }

    // Advances to `t` seconds after the entry.
    void at(double t) {
        const int ticks = static_cast<int>(std::lround((t - clock) / kTick));
        game.ticks(ticks);
        clock += ticks * kTick;
    }


    void tapPlayer(int player) { game.tapNode(level->getPlayer(player)); }
    void tapCat() { game.tapNode(level->getCat()); }
    void sendToSleep(int player) {
        tapPlayer(player);
        tapPlayer(player);
    }
    bool levelRuns() const { return runningLayer<Phase1>() == level; }
    bool mapRuns() const { return runningLayer<LevelScreen>() != nullptr; }
};

// Per player: its clips and reactions and their lengths in the pack's skeletons.
struct PlayerCase {
    int player;
    const char* awakeClip;
    const char* drowsyClip;
    const char* awakeTap;
    double drowsyClipAt;   // the first idle firing after a tap at 1.5 s and the reaction's length
    const char* sleep;
    const char* sleepLoop;
    const char* asleepTap;
    double asleepTapHold;  // 1.3 times the asleep reaction
};

const PlayerCase kPlayers[] = {
    {1, "Drum 1_1.mp3", "Drum 1_2.mp3", "Tap_3", 4.0, "Sleep", "Sleep", "Tap_4", 1.3 * 1.5},
    {2, "Piano 1_1.mp3", "Piano 1_2.mp3", "Tap_2", 5.0, "Sleep", "Sleep", "Sleep_Tap", 1.3 * 1.6},
    {3, "Trumpet 1_1.mp3", "Trumpet 1_2.mp3", "Sit", 4.0, "Sleep_Step_1", "Sleep_Step_2", "Sleep_Step_2_Tap",
     1.3 * 1.65},
};

} // namespace

// The frame, told through level 1.

TEST_F(LevelOne, BackKeyDoesNothingInTheFirstSecondThenFadesToTheMap) {
    enter();
    at(0.9);
    game.backKey();
    dispatcher().handleKeyReleased(KeyCode::Menu);
    EXPECT_FALSE(Director::getInstance()->isSceneChangePending());
    EXPECT_TRUE(levelRuns());

    at(1.0);
    dispatcher().handleKeyReleased(KeyCode::Menu);
    EXPECT_FALSE(Director::getInstance()->isSceneChangePending());
    game.backKey();
    EXPECT_TRUE(Director::getInstance()->isSceneChangePending());
    EXPECT_FALSE(dispatcher().isEnabled());
    EXPECT_EQ(calls("stopAllEffects"), 1);

    at(1.0 + 1.5 - 2 * kTick);
    EXPECT_FALSE(mapRuns());
    at(1.0 + 1.5 + 2 * kTick);
    EXPECT_TRUE(mapRuns());
}

TEST_F(LevelOne, OneBackPressReachesTheHandlerTwiceAndLeavesOnce) {
    enter();
    at(2.1);
    ASSERT_TRUE(level->isKeypadEnabled());
    ASSERT_TRUE(level->getKeyListener()->isEnabled());
    game.log().clear();
    SceneChanges changes;

    game.backKey();

    EXPECT_EQ(calls("stopAllEffects"), 1);
    EXPECT_FALSE(game.log().contains("already pending"));
    EXPECT_FALSE(level->isKeypadEnabled());
    at(2.1 + 1.6);
    EXPECT_TRUE(mapRuns());
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(calls("playMusic"), 1);   // one level map was built
}

TEST_F(LevelOne, ALockSetWhileBuildingEndsWithTheEnteringFade) {
    enter(true);   // the replay state locks input for 2.0 s while it is built
    at(kEnterFade - 2 * kTick);
    EXPECT_FALSE(dispatcher().isEnabled());
    at(kEnterFade + 2 * kTick);
    EXPECT_TRUE(dispatcher().isEnabled());
    EXPECT_TRUE(level->isScheduled(&LevelScene::setTouchOn));   // its own unlock is still to come
}

TEST_F(LevelOne, ATouchWhileInputIsLockedIsLost) {
    enter();
    at(0.25);
    tapPlayer(1);
    at(0.6);
    EXPECT_EQ(level->getPlayer(1)->getTag(), Phase1::kAwake);
    EXPECT_FALSE(game.log().contains("touch ended"));
    tapPlayer(1);
    EXPECT_EQ(level->getPlayer(1)->getTag(), Phase1::kDrowsy);
}

TEST_F(LevelOne, EveryTouchIsFollowedInTheLayersOwnSpaceAndItsEndLogged) {
    enter();
    at(0.6);
    // The layer is squeezed to 0.8 about x = 512: design x 112 is the layer's x 12.
    game.touchDown({112, 300});
    game.touchMove({192, 320});
    EXPECT_NEAR(level->getTouchLocation().x, 112, 0.01);
    EXPECT_NEAR(level->getTouchLocation().y, 320, 0.01);
    game.touchUp({112, 300});
    EXPECT_TRUE(game.log().contains("touch ended at 12, 300"));
}

// Level 1's own play.

TEST_F(LevelOne, TheBandStartsTogetherOnTheFirstIdleFiring) {
    enter();
    at(1.0 - kTick);
    for (const PlayerCase& c : kPlayers) EXPECT_EQ(played(c.awakeClip), 0);
    at(1.0);
    for (const PlayerCase& c : kPlayers) {
        SCOPED_TRACE(c.player);
        EXPECT_EQ(played(c.awakeClip), 1);
        EXPECT_TRUE(game.audio().isEffectPlaying(level->getClipId(c.player)));
        for (SkeletonAnimation* figure : {level->getPlayer(c.player), level->getPlayerCopy(c.player)}) {
            ASSERT_NE(figure->getCurrent(LevelScene::kAnimationTrack), nullptr);
            EXPECT_EQ(currentAnimation(figure), "Tap");
            EXPECT_TRUE(figure->getCurrent(LevelScene::kAnimationTrack)->loop);
        }
    }
    // The clips come back about every 10.69 s.
    at(11.0);
    for (const PlayerCase& c : kPlayers) EXPECT_EQ(played(c.awakeClip), 1);
    at(12.0);
    for (const PlayerCase& c : kPlayers) EXPECT_EQ(played(c.awakeClip), 2);
}

TEST_F(LevelOne, AnAwakeTapStopsTheClipAtOnceAndTheDrowsyClipFollowsTheReaction) {
    for (const PlayerCase& c : kPlayers) {
        SCOPED_TRACE(c.player);
        enter();
        at(1.5);   // busy with its clip
        const unsigned clip = level->getClipId(c.player);
        tapPlayer(c.player);
        EXPECT_FALSE(game.audio().isEffectPlaying(clip));
        EXPECT_EQ(level->getPlayer(c.player)->getTag(), Phase1::kDrowsy);
        EXPECT_EQ(currentAnimation(level->getPlayer(c.player)), c.awakeTap);
        EXPECT_EQ(currentAnimation(level->getPlayerCopy(c.player)), c.awakeTap);

        at(c.drowsyClipAt - kTick);
        EXPECT_EQ(played(c.drowsyClip), 0);
        at(c.drowsyClipAt);
        EXPECT_EQ(played(c.drowsyClip), 1);
        EXPECT_TRUE(hasName(trackNames(level->getPlayer(c.player)), "Tap_2"));
        EXPECT_TRUE(hasName(trackNames(level->getPlayerCopy(c.player)), "Tap_2"));
    }
}

TEST_F(LevelOne, TwoQuickTapsPutAPlayerToSleep) {
    enter();
    at(1.5);
    for (const PlayerCase& c : kPlayers) {
        SCOPED_TRACE(c.player);
        const unsigned clip = level->getClipId(c.player);
        sendToSleep(c.player);

        SkeletonAnimation* player = level->getPlayer(c.player);
        EXPECT_EQ(player->getTag(), Phase1::kAsleep);
        EXPECT_FALSE(game.audio().isEffectPlaying(clip));
        EXPECT_EQ(currentAnimation(player), c.sleep);
        EXPECT_EQ(trackNames(level->getPlayerCopy(c.player)).back(), c.sleepLoop);
        EXPECT_TRUE(level->getPlayerSleepParticles(c.player)->isActive());
        EXPECT_FALSE(level->getNoteParticles(c.player)->isActive());
        EXPECT_FALSE(level->getSpotlight(c.player)->isVisible());
    }
}

TEST_F(LevelOne, ASleepingPlayerNeverPlaysItsClipAgainWhileTheOthersDo) {
    enter();
    at(1.5);
    sendToSleep(2);
    game.audio().clearHistory();
    at(12.0 + kTick);   // past the clips' next round
    EXPECT_EQ(played("Piano 1_1.mp3") + played("Piano 1_2.mp3"), 0);
    EXPECT_EQ(played("Drum 1_1.mp3"), 1);
    EXPECT_EQ(played("Trumpet 1_1.mp3"), 1);
    EXPECT_EQ(level->getPlayer(2)->getTag(), Phase1::kAsleep);
}

TEST_F(LevelOne, ASleeperTappedReactsOnceAndIgnoresTapsForItsReactionTimesOnePointThree) {
    for (const PlayerCase& c : kPlayers) {
        SCOPED_TRACE(c.player);
        enter();
        at(1.5);
        sendToSleep(c.player);
        SkeletonAnimation* player = level->getPlayer(c.player);

        tapPlayer(c.player);
        EXPECT_EQ(player->getTag(), Phase1::kAsleepReacting);
        EXPECT_EQ(trackNames(player), (std::vector<std::string>{c.asleepTap, c.sleepLoop}));
        at(1.5 + 0.5);
        tapPlayer(c.player);
        EXPECT_GT(player->getCurrent(LevelScene::kAnimationTrack)->trackTime, 0.4);   // not restarted
        at(1.5 + c.asleepTapHold - 2 * kTick);
        EXPECT_EQ(player->getTag(), Phase1::kAsleepReacting);
        at(1.5 + c.asleepTapHold + kTick);
        EXPECT_EQ(player->getTag(), Phase1::kAsleep);
    }
}

TEST_F(LevelOne, ATappedCatReactsAndIgnoresTapsForThreeSeconds) {
    enter();
    at(1.0);
    tapCat();
    SkeletonAnimation* cat = level->getCat();
    EXPECT_EQ(cat->getTag(), Phase1::kCatReacting);
    const std::vector<std::string> names = trackNames(cat);
    ASSERT_EQ(names.size(), 5u);
    const bool hand = names[0] == "Hand_Movement";
    EXPECT_TRUE(hand || names[0] == "scratch_Eyes") << names[0];
    EXPECT_EQ(names, (std::vector<std::string>{names[0], "Idle", "Idle_EB", "Idle", "Idle_EB"}));
    EXPECT_EQ(trackNames(level->getCatCopy()), names);
    EXPECT_EQ(played(hand ? "Cat_Hand_Movement.mp3" : "Cat_scratch_Eyes.mp3"), 1);

    at(2.0);
    tapCat();
    EXPECT_EQ(played("Cat_Hand_Movement.mp3") + played("Cat_scratch_Eyes.mp3"), 1);
    at(4.0 + kTick);
    EXPECT_EQ(cat->getTag(), Phase1::kCatReady);
    tapCat();
    EXPECT_EQ(played("Cat_Hand_Movement.mp3") + played("Cat_scratch_Eyes.mp3"), 2);
}

TEST_F(LevelOne, TheSleepingCatTappedStirsAndSnoresOn) {
    enter(true);
    at(3.0 + kTick);   // the replay state's 3.0 s on the cat are over
    SkeletonAnimation* cat = level->getCat();
    ASSERT_EQ(cat->getTag(), Phase1::kCatReady);
    game.audio().clearHistory();
    tapCat();
    EXPECT_EQ(cat->getTag(), Phase1::kCatReacting);
    const std::vector<std::string> stirring{"Sleep_Tap", "Sleep_Idle"};
    EXPECT_EQ(trackNames(cat), stirring);
    EXPECT_EQ(trackNames(level->getCatCopy()), stirring);
    EXPECT_EQ(played("Cat_Sleep_Tap.mp3"), 1);
    EXPECT_EQ(played("Cat_Hand_Movement.mp3") + played("Cat_scratch_Eyes.mp3"), 0);
    // The snore loop was built again: its next snore comes 2 to 3 s after the tap.
    at(3.0 + 2.0 - kTick);
    EXPECT_EQ(played("Cat_Sleep_Idle.mp3"), 0);
    at(3.0 + 3.0 + kTick);
    EXPECT_EQ(played("Cat_Sleep_Idle.mp3"), 1);
}

TEST_F(LevelOne, TheCatsIdlesWaitWhileItIsBusyButTheYawnDoesNot) {
    static const char* const kIdles[] = {"Down", "Left", "Right", "Up", "Hand_Movement"};
    auto idleQueued = [this] {
        const std::vector<std::string> names = trackNames(level->getCat());
        return std::any_of(std::begin(kIdles), std::end(kIdles),
                           [&](const char* idle) { return hasName(names, idle); });
    };
    enter();
    // Waking up takes "Sleep_Idle" and "Wake_up", 4.2 s: the firings up to 4.0 s find it busy.
    at(5.0 - kTick);
    EXPECT_FALSE(idleQueued());
    at(5.0);
    EXPECT_TRUE(idleQueued());
    EXPECT_TRUE(LevelScene::isBusy(level->getCat()));

    at(20.0 - kTick);
    EXPECT_EQ(level->getYawnCounter(), 19);
    EXPECT_EQ(played("Cat_Yawn.mp3"), 0);
    at(20.0);
    EXPECT_EQ(played("Cat_Yawn.mp3"), 1);
    EXPECT_EQ(currentAnimation(level->getCat()), "Yawn");
    EXPECT_EQ(currentAnimation(level->getCatCopy()), "Yawn");
    EXPECT_EQ(level->getYawnCounter(), 0);
}

TEST_F(LevelOne, TheFinishPutsTheCatToSleepCelebratesAndLeavesAfterEightAndAHalfSeconds) {
    enter();
    at(0.6);
    for (int player = 1; player <= Phase1::kPlayerCount; ++player) sendToSleep(player);
    const double finish = clock;

    EXPECT_TRUE(Phase1_Done);
    EXPECT_TRUE(level->isCatAsleep());
    EXPECT_EQ(level->getCat()->getTag(), Phase1::kCatReacting);
    const std::vector<std::string> falling{"Yawn", "Sleep", "Sleep_Tap", "Sleep_Idle"};
    EXPECT_EQ(trackNames(level->getCat()), falling);
    EXPECT_EQ(trackNames(level->getCatCopy()), falling);

    at(finish + 1.0);
    EXPECT_GT(level->getPopupBackground()->getOpacity(), 100);
    EXPECT_LT(level->getPopupBackground()->getOpacity(), 155);
    at(finish + 2.0 - kTick);
    EXPECT_FALSE(level->getSleepParticle()->isActive());
    at(finish + 2.0 + kTick);
    EXPECT_EQ(level->getPopupBackground()->getOpacity(), 255);
    EXPECT_TRUE(level->getSleepParticle()->isActive());

    // The finish ended every timer, the pending key-listener and keypad ones too.
    EXPECT_FALSE(level->getKeyListener()->isEnabled());
    EXPECT_FALSE(level->isKeypadEnabled());

    at(finish + 6.0 - kTick);
    EXPECT_EQ(played("level finish particle.mp3"), 0);
    at(finish + 6.0 + kTick);
    EXPECT_EQ(played("level finish particle.mp3"), 1);
    at(finish + 7.5 + kTick);
    EXPECT_EQ(played("level finish particle.mp3"), 4);

    // From now on the idle timer visits the cat alone: the band stays silent.
    for (const PlayerCase& c : kPlayers) {
        EXPECT_EQ(played(c.awakeClip), 0);
        EXPECT_EQ(played(c.drowsyClip), 0);
    }

    at(finish + 8.5 - 2 * kTick);
    EXPECT_FALSE(Director::getInstance()->isSceneChangePending());
    at(finish + 8.5 + kTick);
    EXPECT_NE(dynamic_cast<TransitionRoundFade*>(game.runningScene()), nullptr);
    EXPECT_EQ(calls("stopAllEffects"), 1);
    // The idle firing at 7.0 s restarted the snore loop, due again 2 to 3 s later: within the
    // fade, while the leaving level still runs. It must not snore over the map.
    const int snores = played("Cat_Sleep_Idle.mp3");
    at(finish + 8.5 + 1.5 + 2 * kTick);
    EXPECT_TRUE(mapRuns());
    EXPECT_EQ(played("Cat_Sleep_Idle.mp3"), snores);
}

TEST_F(LevelOne, AfterTheFinishEachIdleFiringRestartsTheSnore) {
    enter();
    at(0.6);
    for (int player = 1; player <= Phase1::kPlayerCount; ++player) sendToSleep(player);
    const double finish = clock;
    // The first sleeping idle comes 4.0 s after the finish, then every 3.0 s.
    at(finish + 4.0 + kTick);
    const std::string first = currentAnimation(level->getCat());
    EXPECT_TRUE(first == "Sleep_Idle" || first == "Sleep_Tap") << first;
    EXPECT_TRUE(LevelScene::isBusy(level->getCat()));
    const int snores = played("Cat_Sleep_Idle.mp3");
    at(finish + 7.0 + kTick + 3.1);
    EXPECT_GT(played("Cat_Sleep_Idle.mp3"), snores);
}

TEST_F(LevelOne, APlayerStillReactingHoldsTheFinishBackUntilALaterTouch) {
    enter();
    at(0.6);
    sendToSleep(1);
    tapPlayer(1);   // reacting (tag 4) for 1.3 x 1.5 s
    sendToSleep(2);
    sendToSleep(3);
    EXPECT_FALSE(Phase1_Done);
    at(0.6 + 2.0);
    EXPECT_FALSE(Phase1_Done);
    game.tap({900, 100});   // anywhere
    EXPECT_TRUE(Phase1_Done);
}

TEST_F(LevelOne, TheHintBlinksOverItsPlayerAfterThreeSecondsAndAPlayerTapHidesIt) {
    enter();
    Sprite* hand = level->getHintLayer()->getHandSprite();
    const Vec2 spot = level->getPlayer(level->getHintPlayer())->getPosition() + Vec2(50, 100);
    EXPECT_EQ(hand->getPosition(), spot);
    at(3.0 - kTick);
    EXPECT_FLOAT_EQ(hand->getScaleX(), 0);
    at(3.0 + kTick);
    EXPECT_FLOAT_EQ(hand->getScaleX(), 1);
    EXPECT_FLOAT_EQ(hand->getScaleY(), 1);

    tapCat();
    EXPECT_EQ(hand->getPosition(), spot);   // only a player tap hides it
    tapPlayer(level->getHintPlayer() % 3 + 1);
    EXPECT_EQ(hand->getPosition(), HintAnimation::kParkedPosition);
    EXPECT_EQ(hand->getOpacity(), 0);
}

TEST_F(LevelOne, EnteredAgainFromTheMapItOpensAsleepWithoutBandOrHint) {
    enter();
    LevelScreen* map = finishAndReturn();
    ASSERT_NE(map, nullptr);
    ASSERT_NE(enterFromMap(map), nullptr);
    EXPECT_EQ(calls("playEffect"), 0);
    at(0.5 + kTick);
    EXPECT_EQ(level->getPopupBackground()->getOpacity(), 255);
    for (const PlayerCase& c : kPlayers) {
        SCOPED_TRACE(c.player);
        SkeletonAnimation* player = level->getPlayer(c.player);
        EXPECT_EQ(player->getTag(), Phase1::kAsleepReacting);
        EXPECT_EQ(trackNames(level->getPlayerCopy(c.player)).back(), c.sleepLoop);
        EXPECT_FALSE(level->getSpotlight(c.player)->isVisible());
        EXPECT_TRUE(level->getPlayerSleepParticles(c.player)->isActive());
        EXPECT_FALSE(level->getNoteParticles(c.player)->isActive());
    }
    EXPECT_TRUE(level->isCatAsleep());
    EXPECT_EQ(trackNames(level->getCat()), (std::vector<std::string>{"Sleep", "Sleep_Idle"}));
    EXPECT_TRUE(level->getSleepParticle()->isActive());

    at(3.1);
    EXPECT_EQ(played("Cat_Sleep_Idle.mp3"), 1);   // the snore loop, 2 to 3 s in
    for (const PlayerCase& c : kPlayers) EXPECT_EQ(level->getPlayer(c.player)->getTag(), Phase1::kAsleep);

    at(15.0);
    for (const PlayerCase& c : kPlayers) {
        EXPECT_EQ(played(c.awakeClip), 0);
        EXPECT_EQ(played(c.drowsyClip), 0);
    }
    EXPECT_EQ(level->getHintLayer()->getHandSprite()->getOpacity(), 0);
    EXPECT_EQ(level->getHintLayer()->getHandSprite()->getPosition(), HintAnimation::kBuiltPosition);
    // Taps on sleepers still react, but the level does not finish again.
    tapPlayer(2);
    EXPECT_EQ(level->getPlayer(2)->getTag(), Phase1::kAsleepReacting);
}

TEST_F(LevelOne, LeftByThePanelsMenuButtonTheSleepingCatDoesNotSnoreOverTheMap) {
    enter(true);   // the snore loop starts with the replay state; its first snore is due 2 to 3 s in
    at(2.0);
    game.tapNode(level->getPanel()->getMenuButton().item);
    ASSERT_TRUE(Director::getInstance()->isSceneChangePending());
    at(2.0 + 1.0 + 2 * kTick);   // the panel's 1.0 s fade, while the level still runs
    ASSERT_TRUE(mapRuns());
    EXPECT_EQ(played("Cat_Sleep_Idle.mp3"), 0);
}

// The whole road: start-up hook, splash, title, map, level 1 to its end, back to the map.
TEST(LevelOneRoad, PlayedFromTheStartUpHookTheMapShowsSparkleOneAndPutsLightFourOut) {
    resetSharedState();
    GameHarness game;
    FileUtils::getInstance()->clearMissingFiles();
    game.startGame();
    MainScreen* title = waitFor<MainScreen>(game, 1.0);
    ASSERT_NE(title, nullptr);
    game.advance(3.6);   // the title's opening
    game.tapNode(title->getPlayItem());

    LevelScreen* map = waitFor<LevelScreen>(game, 3.0);
    ASSERT_NE(map, nullptr);
    ASSERT_FALSE(Phase1_Done);
    EXPECT_TRUE(map->getLight(4)->isVisible());
    game.tapNode(map->getHitArea(1));

    Phase1* level = waitFor<Phase1>(game, 2.0);
    ASSERT_NE(level, nullptr);
    game.advance(0.5);
    for (int player = 1; player <= Phase1::kPlayerCount; ++player) {
        for (int tap = 0; tap < 2; ++tap) game.tapNode(level->getPlayer(player));
    }
    EXPECT_TRUE(Phase1_Done);

    map = waitFor<LevelScreen>(game, 8.5 + 1.5 + 0.5);
    ASSERT_NE(map, nullptr);
    game.advance(0.6);
    EXPECT_TRUE(map->getSparkle(1)->isVisible());
    EXPECT_TRUE(map->getSparkle(1)->isActive());
    EXPECT_FALSE(map->getLight(4)->isVisible());
    for (int other = 2; other <= LevelScreen::kLevels; ++other) EXPECT_FALSE(map->getSparkle(other)->isVisible());
    EXPECT_TRUE(map->getLight(6)->isVisible());
    EXPECT_EQ(missingFiles(), "");
}
