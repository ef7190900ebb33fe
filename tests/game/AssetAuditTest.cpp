// Plays every screen the game has, from launch, and fails on any file the game asked for and
// did not find: the pack must hold every asset the code names.

#include <string>

#include <gtest/gtest.h>

#include "GameHarness.h"
#include "Level5Moment.h"
#include "MenuTesting.h"
#include "engine/FileUtils.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "kit/Globals.h"
#include "levels/Phase1.h"
#include "levels/Phase5.h"
#include "levels/Phase_6.h"
#include "menus/LevelScreen.h"
#include "menus/LevelTable.h"
#include "menus/MainScreen.h"
#include "menus/SettingPanal.h"

using namespace engine;
using namespace menus_testing;

namespace {

// Every level scene the map can open; level 3 has two rooms, chosen by the map from
// `level_three_check`, and the others ignore it.
struct LevelStop {
    int level;
    int room;
};
constexpr LevelStop kLevelStops[] = {{1, 1}, {2, 1}, {3, 1}, {3, 2}, {4, 1}, {5, 1}, {6, 1}};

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

    // A coarse grid of taps over the whole canvas, a moment apart, reaches what a level shows
    // on a tap without the test knowing where each thing stands.
    void tapAcrossTheScreen() {
        for (float y = 64; y < 768; y += 128) {
            for (float x = 64; x < 1024; x += 128) {
                game.tap({x, y});
                game.advance(0.25);
            }
        }
    }

    // Level 1's road, where the grid would wake the map once the level has left: the awake cat
    // tapped, each player made drowsy and, once its drowsy clip has played, put to sleep; then
    // the sleeping cat and a sleeper tapped. The level then leaves by itself.
    void playLevelOne() {
        Phase1* level = runningLayer<Phase1>();
        ASSERT_NE(level, nullptr);
        auto tapEachPlayer = [&] {
            for (int player = 1; player <= Phase1::kPlayerCount; ++player) game.tapNode(level->getPlayer(player));
        };
        game.tapNode(level->getCat());
        tapEachPlayer();
        game.advance(4.0);
        tapEachPlayer();
        EXPECT_TRUE(Phase1_Done);
        game.advance(4.0);
        game.tapNode(level->getCat());
        game.tapNode(level->getPlayer(1));
    }

    // Level 5's road: five mosquitoes swatted, the tube squeezed, every bite rubbed away, the net
    // pulled shut and the sleeper tapped. The level then leaves by itself.
    void playLevelFive() {
        Phase5* level = runningLayer<Phase5>();
        ASSERT_NE(level, nullptr);
        level5::playToItsEnd(game, *level);
        EXPECT_TRUE(level->getIsFinale());
        game.tapNode(level->getElephant());
    }

    // Level 6's road: the television, each small toy stopped and stored (each waits until it is
    // in sight), a train, and the teddy dragged onto the monkey. The level then leaves by itself.
    void playLevelSix() {
        Phase_6* level = runningLayer<Phase_6>();
        ASSERT_NE(level, nullptr);
        game.tapNode(level->getTelevision());
        game.tapNode(level->getTrain(0).body);
        for (Phase_6::Toy toy : {Phase_6::Car, Phase_6::Plane, Phase_6::Spaceship, Phase_6::Ball}) {
            Sprite* body = level->getToy(toy).body;
            for (int i = 0; i < 1200 && body->getOpacity() != Phase_6::kStored; ++i) {
                const Rect box = body->getBoundingBox();
                if (box.getMinX() > 0 && box.getMaxX() < 1024) game.tapNode(body);
                game.advance(0.25);
            }
        }
        game.advance(1.1);
        game.drag(centreOf(level->getTeddy()), {585, 330});
        EXPECT_EQ(level_complted_6, 1);
    }

    LevelScreen* waitForMap() {
        for (int i = 0; i < 600 && !runningLayer<LevelScreen>(); ++i) game.ticks(1);
        game.advance(2.6); // the map takes touches after its opening steps
        return runningLayer<LevelScreen>();
    }

    void playLevel(LevelScreen* map, int level) {
        game.tapNode(map->getHitArea(level));
        game.advance(3.0);
        if (runningLayer<LevelScreen>()) return; // the map stays when the level is not built
        if (level == 1) {
            playLevelOne();
        } else if (level == 5) {
            playLevelFive();
        } else if (level == 6) {
            playLevelSix();
        } else {
            tapAcrossTheScreen();
        }
        game.background();
        game.foreground();
        game.advance(20.0);
        if (!runningLayer<LevelScreen>()) game.backKey(); // a finished level has left by itself
    }

    GameHarness game;
};

TEST_F(AssetAuditTest, EveryScreenFindsEveryFileItAsksFor) {
    for (int i = 0; i < 600 && !runningLayer<MainScreen>(); ++i) game.ticks(1);
    MainScreen* title = runningLayer<MainScreen>();
    ASSERT_NE(title, nullptr);
    game.advance(3.6);
    title->ButtonAction(title->getLanguageItem()); // its button lies off the canvas
    game.advance(1.0);
    game.backKey();
    game.tapNode(title->getEffectsItem());
    game.tapNode(title->getMusicItem());
    game.tapNode(title->getPlayItem());

    for (const LevelStop& stop : kLevelStops) {
        SCOPED_TRACE("level " + std::to_string(stop.level) + " room " + std::to_string(stop.room));
        LevelScreen* map = waitForMap();
        ASSERT_NE(map, nullptr);
        if (!findLevelScene(stop.level, stop.room)) continue;
        level_three_check = stop.room;
        playLevel(map, stop.level);
    }

    LevelScreen* map = waitForMap();
    ASSERT_NE(map, nullptr);
    which_level = 1;
    SettingPanal* panel = SettingPanal::create();
    map->addChild(panel, 1001);
    panel->Sound(nullptr);
    panel->Sound_effect(nullptr);
    game.advance(1.0);

    EXPECT_EQ(missingFiles(), "");
}

} // namespace
