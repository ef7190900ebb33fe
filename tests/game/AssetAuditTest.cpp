// Plays every screen the game has, from launch, and fails on any file the game asked for and
// did not find: the pack must hold every asset the code names. Each stop of the road starts
// from a fresh launch, so that one stop stays short.

#include <ostream>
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

    // The level's play (level 2's through the dream `room` names), then the app sent away and
    // back; a level that has not left by itself is left with the back key.
    void playLevel(LevelScreen* map, int level, int room) {
        game.tapNode(map->getHitArea(level));
        game.advance(3.0);
        ASSERT_EQ(runningLayer<LevelScreen>(), nullptr) << "the map opened no level";
        if (level == 1) playLevelOne(game);
        if (level == 2) playLevelTwo(game, room);
        if (level == 3) playLevelThree(game);
        if (level == 4) playLevelFour(game);
        if (level == 5) playLevelFive(game);
        if (level == 6) playLevelSix(game);
        game.background();
        game.foreground();
        game.advance(20.0);
        if (!runningLayer<LevelScreen>()) game.backKey(); // a finished level has left by itself
    }

    GameHarness game;
};

// One stop of the road: a level, or 0 for the menus alone; for level 3 the room (1 hot, 2 cold),
// for level 2 the dream the coin toss sends it to (0 the moon, 1 the tree).
struct AuditStop {
    const char* name;
    int level;
    int room;
};
constexpr AuditStop kAuditStops[] = {
    {"TitleMapAndPanel", 0, 0},
    {"LevelOne", 1, 1},
    {"LevelTwoMoon", 2, 0},
    {"LevelTwoTree", 2, 1},
    {"LevelThreeHotRoom", 3, 1},
    {"LevelThreeColdRoom", 3, 2},
    {"LevelFour", 4, 1},
    {"LevelFive", 5, 1},
    {"LevelSix", 6, 1},
};

// Names the stop where a test's parameter is printed.
void PrintTo(const AuditStop& stop, std::ostream* out) { *out << stop.name; }

class EveryScreenFindsEveryFileItAsksFor : public AssetAuditTest, public ::testing::WithParamInterface<AuditStop> {};

TEST_P(EveryScreenFindsEveryFileItAsksFor, AtItsStop) {
    const AuditStop& stop = GetParam();
    MainScreen* title = waitForTitle();
    ASSERT_NE(title, nullptr);
    useTheTitle(title);
    LevelScreen* map = waitForMap(game);
    ASSERT_NE(map, nullptr);
    if (stop.level > 0) {
        if (stop.level == 3) level_three_check = stop.room;
        ASSERT_NE(findLevelScene(stop.level, level_three_check), nullptr);
        playLevel(map, stop.level, stop.room);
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

// Each room of level 3 (1 hot, 2 cold) played to its end and then entered again finished.
class LevelThreesRoomFindsEveryFileInPlayAndWhenFinished : public AssetAuditTest,
                                                           public ::testing::WithParamInterface<int> {};

TEST_P(LevelThreesRoomFindsEveryFileInPlayAndWhenFinished, InItsRoom) {
    const int room = GetParam();
    MainScreen* title = waitForTitle();
    ASSERT_NE(title, nullptr);
    game.tapNode(title->getPlayItem());
    level_three_check = room;
    for (const char* visit : {"played", "finished"}) {
        SCOPED_TRACE(visit);
        LevelScreen* map = waitForMap(game);
        ASSERT_NE(map, nullptr);
        playLevel(map, 3, room);
        EXPECT_EQ(level_complted_3, 1);
    }
    EXPECT_NE(waitForMap(game), nullptr);
    EXPECT_EQ(missingFiles(), "");
}

INSTANTIATE_TEST_SUITE_P(AssetAudit, LevelThreesRoomFindsEveryFileInPlayAndWhenFinished, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == 1 ? "HotRoom" : "ColdRoom");
                         });

} // namespace
