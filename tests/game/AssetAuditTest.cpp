// Plays every screen the game has, from launch, and fails on any file the game asked for and
// did not find: the pack must hold every asset the code names. Each stop of the road starts
// from a fresh launch, so that one stop stays short.

#include <string>

#include <gtest/gtest.h>

#include "GameHarness.h"
#include "LevelRoads.h"
#include "MenuTesting.h"
#include "engine/FileUtils.h"
#include "engine/Sprite.h"   // before Menu.h, which uses SpriteFrame undeclared
#include "engine/Menu.h"
#include "kit/Globals.h"
#include "menus/LevelScreen.h"
#include "menus/LevelTable.h"
#include "menus/MainScreen.h"
#include "menus/SettingPanal.h"

using namespace engine;
using namespace menus_testing;

namespace {

class AssetAuditTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetSharedState();
        FileUtils::getInstance()->clearMissingFiles();
        game.startGame();
    }

    static std::string missingFiles() {
        std::string missing;
        for (const std::string& file : FileUtils::getInstance()->getMissingFiles()) missing += file + " ";
        return missing;
    }

    MainScreen* waitForTitle() {
        for (int i = 0; i < 600 && !runningLayer<MainScreen>(); ++i) game.ticks(1);
        game.advance(3.6);   // the title answers once its opening voice ends
        return runningLayer<MainScreen>();
    }

    // The title's language popup opened and closed, both sound buttons, then play.
    void useTheTitle(MainScreen* title) {
        title->ButtonAction(title->getLanguageItem()); // its button lies off the canvas
        game.advance(1.0);
        game.backKey();
        game.tapNode(title->getEffectsItem());
        game.tapNode(title->getMusicItem());
        game.tapNode(title->getPlayItem());
    }

    // The level's play, then the app sent away and back; a level that has not left by itself
    // is left with the back key.
    void playLevel(LevelScreen* map, int level) {
        game.tapNode(map->getHitArea(level));
        game.advance(3.0);
        ASSERT_EQ(runningLayer<LevelScreen>(), nullptr) << "the map opened no level";
        if (level == 1) playLevelOne(game);
        if (level == 2) playLevelTwoThroughBothDreams();
        if (level == 3) playLevelThree(game);
        if (level == 4) playLevelFour(game);
        if (level == 5) playLevelFive(game);
        if (level == 6) playLevelSix(game);
        game.background();
        game.foreground();
        game.advance(20.0);
        if (!runningLayer<LevelScreen>()) game.backKey(); // a finished level has left by itself
    }

    // Level 2 played twice from the map, the coin toss sending it once to each dream.
    void playLevelTwoThroughBothDreams() {
        playLevelTwo(game, 0);
        LevelScreen* map = waitForMap(game);
        ASSERT_NE(map, nullptr);
        Phase2_Main_Done = false;   // as a visit to the title leaves it
        game.tapNode(map->getHitArea(2));
        game.advance(3.0);
        playLevelTwo(game, 1);
    }

    GameHarness game;
};

// One stop of the road: a level (with its room for level 3), or 0 for the menus alone.
struct AuditStop {
    const char* name;
    int level;
    int room;
};
constexpr AuditStop kAuditStops[] = {
    {"TitleMapAndPanel", 0, 0}, {"LevelOne", 1, 1},  {"LevelTwo", 2, 1},  {"LevelThreeHotRoom", 3, 1},
    {"LevelThreeColdRoom", 3, 2}, {"LevelFour", 4, 1}, {"LevelFive", 5, 1}, {"LevelSix", 6, 1},
};

class EveryScreenFindsEveryFileItAsksFor : public AssetAuditTest, public ::testing::WithParamInterface<AuditStop> {};

TEST_P(EveryScreenFindsEveryFileItAsksFor, AtItsStop) {
    const AuditStop& stop = GetParam();
    MainScreen* title = waitForTitle();
    ASSERT_NE(title, nullptr);
    useTheTitle(title);
    LevelScreen* map = waitForMap(game);
    ASSERT_NE(map, nullptr);
    if (stop.level > 0) {
        ASSERT_NE(findLevelScene(stop.level, stop.room), nullptr);
        level_three_check = stop.room;
        playLevel(map, stop.level);
        map = waitForMap(game);
        ASSERT_NE(map, nullptr);
    } else {
        which_level = 1;
        SettingPanal* panel = SettingPanal::create();
        map->addChild(panel, 1001);
        panel->Sound(nullptr);
        panel->Sound_effect(nullptr);
        game.advance(1.0);
    }
    EXPECT_EQ(missingFiles(), "");
}

INSTANTIATE_TEST_SUITE_P(AssetAudit, EveryScreenFindsEveryFileItAsksFor, ::testing::ValuesIn(kAuditStops),
                         [](const ::testing::TestParamInfo<AuditStop>& info) { return std::string(info.param.name); });

// Both rooms of level 3, each played to its end and then entered again finished.
TEST_F(AssetAuditTest, LevelThreesRoomsFindEveryFileInPlayAndWhenFinished) {
    MainScreen* title = waitForTitle();
    ASSERT_NE(title, nullptr);
    game.tapNode(title->getPlayItem());

    for (int room : {1, 2}) {
        level_complted_3 = 0;
        level_three_check = room;
        for (const char* visit : {"played", "finished"}) {
            SCOPED_TRACE("room " + std::to_string(room) + " " + visit);
            LevelScreen* map = waitForMap(game);
            ASSERT_NE(map, nullptr);
            playLevel(map, 3);
            EXPECT_EQ(level_complted_3, 1);
        }
    }
    EXPECT_NE(waitForMap(game), nullptr);
    EXPECT_EQ(missingFiles(), "");
}

} // namespace
