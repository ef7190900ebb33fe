/*
 * Drives the level map inside the whole running game and checks what finished levels, level taps,
 * the home button and the back key do to it. Every test begins on the title, puts the map on
 * stage, moves game time on by hand, then reads the map's nodes, the shared globals, the log and
 * the recorded audio and host calls. Timing carries much of the meaning, since the map does some
 * of its work at set moments after its entry. Progress flags are globals, so a test sets them
 * before it enters the map.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameHarness.h"
#include "MenuTesting.h"
#include "engine/Director.h"
#include "engine/ParticleSystem.h"
#include "engine/Sprite.h"
#include "kit/LanguageSelection.h"
#include "kit/SceneWith.h"
#include "menus/LevelScreen.h"
#include "menus/LevelTable.h"
#include "menus/MainScreen.h"

using namespace engine;
using namespace menus_testing;

namespace {

// The back-key test hangs the picker on the map under this tag; the title's tests use a different
// number, so the two cannot be shared.
constexpr int kLanguagePickerTag = 6470;

class LevelMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The globals outlive a test, so flags left by the one before must go before the game
        // starts.
        resetSharedState();
        game.startGame();
        // The title has to come first: its entry clears the done flags and flips level 3's room,
        // which would wipe anything a test had set earlier. The limit of 120 ticks keeps a title
        // that never comes from hanging the run.
        for (int i = 0; i < 120 && !runningLayer<MainScreen>(); ++i) game.ticks(1);
    }

    // The map, entered straight (no fade): event dispatch stays off until its 2.5 s step.
    LevelScreen* enterMap() {
        Director::getInstance()->replaceScene(LevelScreen::scene());
        // One tick lets the Director make the switch; callers check for null, which means that the
        // map is not the running layer.
        game.ticks(1);
        return runningLayer<LevelScreen>();
    }

    GameHarness game;
};

struct FinishedCase {
    const char* name;
    // Called in the loop, after that round's reset; a flag set while the table is built would be
    // wiped again.
    std::function<void()> finish;
    int level;
    // Ids of the lights this level puts out; level 6 darkens three, and every id not listed must
    // stay lit.
    std::vector<int> lights;
};

TEST_F(LevelMapTest, FinishedLevelsShowASparkleAndPutTheirLightsOut) {
    const std::vector<FinishedCase> cases = {
        {"level 1", [] { Phase1_Done = true; }, 1, {4}},
        {"level 2", [] { Phase2_Main_Done = true; }, 2, {LevelScreen::kLevelTwoLight}},
        {"level 3", [] { level_complted_3 = 1; }, 3, {LevelScreen::kLevelThreeLight}},
        {"level 4", [] { level_complted_4 = 1; }, 4, {6}},
        {"level 5", [] { Phase5_Done = true; }, 5, {3}},
        {"level 6", [] { level_complted_6 = 1; }, 6, {2, 5, 7}},
    };
    for (const FinishedCase& c : cases) {
        SCOPED_TRACE(c.name);
        resetSharedState();
        c.finish();
        LevelScreen* map = enterMap();
        ASSERT_NE(map, nullptr);

        // The lights go out about half a second after entry: at 0.45 s all still show, at 0.55 s
        // the finished level's are dark.
        game.advance(0.45);
        for (int id = 1; id <= LevelScreen::kLevelThreeLight; ++id) EXPECT_TRUE(map->getLight(id)->isVisible()) << id;
        game.advance(0.1);
        for (int id = 1; id <= LevelScreen::kLevelThreeLight; ++id) {
            const bool out = std::find(c.lights.begin(), c.lights.end(), id) != c.lights.end();
            EXPECT_EQ(map->getLight(id)->isVisible(), !out) << "light " << id;
            // A light is put out by hiding it, not by stopping it, so even a dark one keeps its
            // running action.
            EXPECT_GT(map->getLight(id)->getNumberOfRunningActions(), 0u) << "light " << id << " pulses on";
        }
        for (int level = 1; level <= LevelScreen::kLevels; ++level) {
            ParticleSystemQuad* sparkle = map->getSparkle(level);
            EXPECT_EQ(sparkle->isVisible(), level == c.level) << "sparkle " << level;
            EXPECT_EQ(sparkle->isActive(), level == c.level) << "sparkle " << level;
        }
    }
}

TEST_F(LevelMapTest, EveryEntryClearsLevelTwosProgressAndStartsTheMusic) {
    Is_Phase2_SubView = true;
    for (int food = 1; food <= 4; ++food) Phase2_Tool_Complete[food] = true;
    ASSERT_NE(enterMap(), nullptr);
    EXPECT_FALSE(Is_Phase2_SubView);
    for (int food = 1; food <= 4; ++food) EXPECT_FALSE(Phase2_Tool_Complete[food]) << food;
    // The title shown in SetUp had set this to true and the width below to 120, so both checks
    // prove that the map wrote its own values.
    EXPECT_FALSE(isMainScreen);
    EXPECT_EQ(I5_Width, 130);
    AudioEngine* audio = AudioEngine::getInstance();
    EXPECT_EQ(audio->getBackgroundMusicFile(), "NEW MUSIC.mp3");
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 0.3f);
}

TEST_F(LevelMapTest, ALevelTapBurstsLocksAndOpensTheLevelOrGivesInputBack) {
    for (int level = 1; level <= LevelScreen::kLevels; ++level) {
        SCOPED_TRACE(level);
        LevelScreen* map = enterMap();
        ASSERT_NE(map, nullptr);
        // Just past the 2.5 s step that turns event dispatch on; an earlier tap would not reach
        // the map.
        game.advance(2.6);
        ASSERT_TRUE(dispatchOn());
        const int bursts = effectPlays("particle 1.mp3");
        // Created once the map is running, so the map's own entry is not counted, and renewed in
        // each round, so the count starts at zero for each level.
        SceneChanges changes;

        game.tapNode(map->getHitArea(level));
        EXPECT_EQ(which_level, level);
        EXPECT_FALSE(dispatchOn());
        EXPECT_FALSE(map->isKeypadEnabled());
        game.advance(0.15);
        EXPECT_EQ(effectPlays("particle 1.mp3"), bursts + 1);

        game.advance(0.9);
        // Both outcomes are accepted, depending on whether a scene exists for this level and room:
        // either exactly one scene change, or a log line and a map that takes input again.
        if (findLevelScene(level, level_three_check)) {
            EXPECT_EQ(changes.count(), 1);
            game.advance(0.6);   // the fade ends before the next map comes
            continue;
        }
        EXPECT_EQ(changes.count(), 0);
        // For level 4 in room 1 the text reads "level 4 (room 1) is not there yet".
        EXPECT_TRUE(game.log().contains("level " + std::to_string(level) + " (room " +
                                         std::to_string(level_three_check) + ") is not there yet"));
        EXPECT_TRUE(dispatchOn());
        EXPECT_TRUE(map->isKeypadEnabled());
        EXPECT_FALSE(map->isLeaving());
    }
}

TEST_F(LevelMapTest, OneBackPressAfterTwoSecondsLeavesForTheTitleOnce) {
    ASSERT_NE(enterMap(), nullptr);
    game.advance(2.6);
    ASSERT_TRUE(runningLayer<LevelScreen>()->isKeypadEnabled());   // the press arrives twice
    SceneChanges changes;
    game.backKey();
    game.advance(0.7);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_NE(runningLayer<MainScreen>(), nullptr);
    // The log would hold these words if the second arrival of the press had asked for another
    // scene change while the first was under way.
    EXPECT_FALSE(game.log().contains("already pending"));
}

TEST_F(LevelMapTest, TheHomeButtonFadesToTheTitle) {
    LevelScreen* map = enterMap();
    ASSERT_NE(map, nullptr);
    game.advance(2.6);
    SceneChanges changes;
    const int sounds = effectPlays("Other button.mp3");
    game.tapNode(map->getHomeButton());
    // Touches and the back key are both shut off at the tap itself, so nothing can start a second
    // leave during the fade.
    EXPECT_FALSE(dispatchOn());
    EXPECT_FALSE(map->isKeypadEnabled());
    EXPECT_EQ(effectPlays("Other button.mp3"), sounds + 1);
    game.advance(0.6);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_NE(runningLayer<MainScreen>(), nullptr);
}

// One press reaches the handler twice; closing the picker must not also leave the map.
TEST_F(LevelMapTest, TheBackKeyWithThePickerOpenOnlyClosesIt) {
    LevelScreen* map = enterMap();
    ASSERT_NE(map, nullptr);
    game.advance(2.6);
    map->addChild(LanguageSelection::create(), 150, kLanguagePickerTag);
    SceneChanges changes;
    // Only the difference counts, as the menus may have made the same host call before.
    const int popupsOff = hostCalls("mainScreenFalse");
    game.backKey();
    EXPECT_EQ(map->getChildByTag(kLanguagePickerTag), nullptr);
    EXPECT_EQ(hostCalls("mainScreenFalse"), popupsOff + 1);
    // Longer than the 0.6 s in which the home button's leave is over, so a leave started by the
    // same press would show up here.
    game.advance(1.0);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(runningLayer<LevelScreen>(), map);
}

} // namespace

namespace {

// Once the map is leaving, its 2.5 s step must not bring the more-button back or ask for an
// advertisement over the next screen's fade.
TEST_F(LevelMapTest, ALeaveSilencesTheMoreButtonStep) {
    // The tap times differ because the leaves do: a level tap may take about a second to start its
    // scene change, so it comes at 1.2 s, while the home button's whole leave fits in 0.6 s, so
    // 2.2 s still puts the 2.5 s step inside its fade.
    const struct {
        const char* what;
        double tapAt;   // after the map was asked for; its step falls inside the leave's fade
        std::function<Node*(LevelScreen*)> target;
    } cases[] = {
        {"level tap", 1.2, [](LevelScreen* map) { return static_cast<Node*>(map->getHitArea(1)); }},
        {"home button", 2.2, [](LevelScreen* map) { return static_cast<Node*>(map->getHomeButton()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Entered through a fade, unlike in enterMap, because the map then takes touches before
        // its 2.5 s step, which the early taps need.
        ASSERT_TRUE(fadeToScene(0.5f, LevelScreen::scene()));
        game.advance(c.tapAt);
        LevelScreen* map = runningLayer<LevelScreen>();
        ASSERT_NE(map, nullptr);
        ASSERT_TRUE(dispatchOn());
        const int moreButtons = hostCalls("showMore");
        const int ads = hostCalls("showInterstitialAd");
        game.tapNode(c.target(map));
        // Brings the time to 3.2 s or 4.2 s, well past the moment the step was due.
        game.advance(2.0);
        EXPECT_EQ(runningLayer<LevelScreen>(), nullptr);
        EXPECT_EQ(hostCalls("showInterstitialAd"), ads);
        // The home button leads to the title, which can call showMore itself, so there the count
        // would not tell whose call it was.
        if (std::string(c.what) == "level tap") {
            EXPECT_EQ(hostCalls("showMore"), moreButtons);
        }
        // Lets the next screen settle before the following case asks for its own fade.
        game.advance(2.0);
    }
}

} // namespace
