// The whole game played from the start-up hook with the harness's seeded random source: every
// level from the map and back, the title visited again, and level 3's other room. Each return
// to the map shows a sparkle over each level finished since the title, and no other.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "GameRoad.h"
#include "LevelRoads.h"
#include "MenuTesting.h"
#include "engine/ParticleSystem.h"
#include "engine/Sprite.h"   // before Menu.h, which uses SpriteFrame undeclared
#include "engine/Menu.h"
#include "kit/Globals.h"
#include "levels/phase_3_day.h"
#include "levels/phase_3_night.h"
#include "menus/LevelScreen.h"
#include "menus/MainScreen.h"

namespace {

struct LevelOnTheRoad {
    int level;
    std::function<void(GameHarness&)> play;
    std::function<bool()> finished;
};

const LevelOnTheRoad kRoad[] = {
    {1, playLevelOne, [] { return Phase1_Done; }},
    {2, [](GameHarness& game) { playLevelTwo(game, kEitherDream); }, [] { return Phase2_Main_Done; }},
    // The title's first visit chose the hot room.
    {3,
     [](GameHarness& game) {
         ASSERT_NE(runningLayer<phase_3_day>(), nullptr);
         playLevelThree(game);
     },
     [] { return level_complted_3 == 1; }},
    {4, playLevelFour, [] { return level_complted_4 == 1; }},
    {5, playLevelFive, [] { return Phase5_Done; }},
    {6, playLevelSix, [] { return level_complted_6 == 1; }},
};

// The pictures whose sparkle shows are the ones `lit` names, and no other.
void expectSparkles(const LevelScreen& map, const std::function<bool(int)>& lit) {
    for (int level = 1; level <= LevelScreen::kLevels; ++level) {
        const engine::ParticleSystemQuad* sparkle = map.getSparkle(level);
        ASSERT_NE(sparkle, nullptr) << "level " << level;
        EXPECT_EQ(sparkle->isVisible(), lit(level)) << "level " << level;
    }
}

void expectNothingFinished() {
    for (const LevelOnTheRoad& stop : kRoad) EXPECT_FALSE(stop.finished()) << "level " << stop.level;
}

// Normal play writes no warning and no error: one that comes in every play would bury the real ones.
void expectQuietLog(const LogCapture& log) {
    for (const engine::LogLine& line : log.lines()) {
        EXPECT_LT(line.priority, engine::LogPriority::Warn) << line.tag << ": " << line.message;
    }
}

// A tap on the picture, the level played, and the level's own way back to the map.
LevelScreen* playFromTheMap(GameHarness& game, LevelScreen* map, const LevelOnTheRoad& stop) {
    enterFromTheMap(game, *map, stop.level);
    stop.play(game);
    return waitForMap(game);
}

TEST(WholeGame, EveryLevelFromTheMapThenTheTitleAndLevelThreesOtherRoom) {
    menus_testing::resetSharedState();
    GameHarness game;   // its ticks go undrawn: it reads scenes, sounds and nodes, no pixels
    MainScreen* title = startToTitle(game);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(level_three_check, 1);   // the first visit chooses the hot room
    ASSERT_NE(titleToMap(game, title), nullptr);
    LevelScreen* map = waitForMap(game);
    ASSERT_NE(map, nullptr);
    expectSparkles(*map, [](int) { return false; });

    // The road takes the levels in the map's order, so each return shows one sparkle more.
    for (const LevelOnTheRoad& stop : kRoad) {
        SCOPED_TRACE("level " + std::to_string(stop.level));
        map = playFromTheMap(game, map, stop);
        ASSERT_NE(map, nullptr);
        EXPECT_TRUE(stop.finished());
        expectSparkles(*map, [&](int level) { return level <= stop.level; });
    }

    // The title starts the progress afresh and turns level 3 to its other room.
    title = mapToTitle(game);
    ASSERT_NE(title, nullptr);
    expectNothingFinished();
    EXPECT_EQ(which_level, 0);
    EXPECT_EQ(level_three_check, 2);
    ASSERT_NE(titleToMap(game, title), nullptr);
    map = waitForMap(game);
    ASSERT_NE(map, nullptr);
    expectSparkles(*map, [](int) { return false; });

    SCOPED_TRACE("the cold room");
    enterFromTheMap(game, *map, 3);
    ASSERT_NE(runningLayer<phase_3_night>(), nullptr);
    playLevelThree(game);
    map = waitForMap(game);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(level_complted_3, 1);
    expectSparkles(*map, [](int level) { return level == 3; });
    expectQuietLog(game.log());
}

} // namespace
