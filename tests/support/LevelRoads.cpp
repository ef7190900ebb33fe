/*
 * Plays the levels by sending taps and drags through the harness, with fixed stretches of game
 * time between them. Each level's function first fetches its running layer and fails the test when
 * it is absent. `playFromTheMap` joins the pieces: it enters from the map, plays, and waits for
 * the map to return. The finished flags are globals, so an earlier play can change what a later
 * one meets.
 */
#include "LevelRoads.h"

#include <gtest/gtest.h>

#include <iterator>

#include "GameHarness.h"
#include "Level3Moment.h"
#include "Level4Moment.h"
#include "Level5Moment.h"
#include "engine/Random.h"
#include "engine/Sprite.h"   // before Menu.h, which uses SpriteFrame undeclared
#include "engine/Menu.h"
#include "engine/SkeletonAnimation.h"
#include "kit/Globals.h"
#include "levels/Phase1.h"
#include "levels/Phase2_Main.h"
#include "levels/Phase5.h"
#include "levels/Phase_6.h"
#include "levels/phase_2_moon.h"
#include "levels/phase_2_tree.h"
#include "levels/phase_3_day.h"
#include "levels/phase_3_night.h"
#include "levels/phase_4.h"
#include "menus/LevelScreen.h"

using namespace engine;

namespace {

constexpr int kPatienceTicks = 600;
constexpr double kMapOpening = 2.6;   // the map takes touches after its opening steps
constexpr double kIntoLevel = 3.0;    // the picture's wait, the fade and the level's first moment

// The drop point is in the layer's own coordinates and is converted, while the food's centre is
// already what the drag expects.
void feed(GameHarness& game, Phase2_Main* level, int food) {
    game.drag(centreOf(level->getFood(food)), level->convertToWorldSpace({500, 360}));
}

// The particles draw every tick after the actions, so spare draws queued before each tick
// leave the toss a scripted one.
void tossFor(GameHarness& game, Phase2_Main* level, uint32_t toss) {
    // Ends at the first bubble, or after 900 ticks without one. Running out is not reported here;
    // the caller's wait for a dream fails instead.
    seedRandom(1);
    for (int i = 0; i < 900 && level->getBubbleKind() == Phase2_Main::kBubbleNone; ++i) {
        for (int spare = 0; spare < 64; ++spare) scriptRandom({toss});
        game.ticks(1);
    }
}

// From the milk: the sleep, the bubble and the fade into either dream.
constexpr double kDreamComes = 24.0;

void playMoon(GameHarness& game, phase_2_moon* moon) {
    game.advance(2.6);
    game.tapNode(moon->getStar());
    game.advance(1.5);
    game.tapNode(moon->getRaccoon());
}

void playTree(GameHarness& game, phase_2_tree* tree) {
    game.advance(3.6);
    // The sums give (-35, 180) in the layer's own coordinates, left of its origin, so the tap has
    // to go through the conversion to world space.
    game.tap(tree->convertToWorldSpace({10 - 120 + 75, 105 + 75}));
    for (int find = 0; find < phase_2_tree::kPlaces; ++find) {
        game.tapNode(tree->getRaccoon());
        game.advance(1.5);
    }
}

} // namespace

void playLevelOne(GameHarness& game) {
    Phase1* level = runningLayer<Phase1>();
    ASSERT_NE(level, nullptr);
    // Players are numbered from 1, so the loop includes `kPlayerCount` itself.
    auto tapEachPlayer = [&] {
        for (int player = 1; player <= Phase1::kPlayerCount; ++player) game.tapNode(level->getPlayer(player));
    };
    game.tapNode(level->getCat());
    tapEachPlayer();
    game.advance(4.0);
    tapEachPlayer();
    // Expected straight after the second round of taps, with no wait between; the four seconds
    // that follow belong to the finish.
    EXPECT_TRUE(Phase1_Done);
    game.advance(4.0);
    game.tapNode(level->getCat());
    game.tapNode(level->getPlayer(1));
}

void playLevelTwo(GameHarness& game, int toss) {
    Phase2_Main* level = runningLayer<Phase2_Main>();
    ASSERT_NE(level, nullptr);
    game.tapNode(level->getRaccoon());
    game.advance(3.5);
    feed(game, level, 3);
    game.advance(5.0);
    game.tapNode(level->getBubble());
    game.advance(12.5);
    feed(game, level, 1);
    game.advance(2.5);
    // Dropped at (800, 520) instead of the (500, 360) that `feed` uses, so this food is let go
    // elsewhere first and fed properly 0.6 seconds later.
    game.drag(centreOf(level->getFood(4)), level->convertToWorldSpace({800, 520}));
    game.advance(0.6);
    feed(game, level, 4);
    game.advance(2.5);
    feed(game, level, 2);
    // `kEitherDream` is -1 and would wrap to a huge unsigned value in the cast, so it is kept out
    // of the script here.
    if (toss != kEitherDream) tossFor(game, level, static_cast<uint32_t>(toss));
    // Polls tick by tick rather than advancing the full 24 seconds, so the waits inside `playMoon`
    // and `playTree` count from the dream's first moments.
    for (int i = 0; i < kDreamComes / GameHarness::kTick; ++i) {
        if (runningLayer<phase_2_moon>() || runningLayer<phase_2_tree>()) break;
        game.ticks(1);
    }
    if (phase_2_moon* moon = runningLayer<phase_2_moon>()) {
        // Toss 0 must lead to the moon and 1 to the tree; with `kEitherDream` neither expectation
        // can fail, so both dreams are accepted.
        EXPECT_NE(toss, 1);
        playMoon(game, moon);
    } else if (phase_2_tree* tree = runningLayer<phase_2_tree>()) {
        EXPECT_NE(toss, 0);
        playTree(game, tree);
    } else {
        FAIL() << "no dream came";
    }
    ASSERT_NE(waitFor<Phase2_Main>(game, 10.0), nullptr);
}

void playLevelThree(GameHarness& game) {
    // Either room may be running, so both types are looked up and the null one is skipped below.
    auto* hot = runningLayer<phase_3_day>();
    auto* cold = runningLayer<phase_3_night>();
    ASSERT_TRUE(hot || cold);
    // A room entered already finished has no play left to drive, so a few taps replace the whole
    // road.
    if (level_complted_3 == 1) {
        if (hot) game.tapNode(hot->getHippo());
        if (cold) game.tapNode(cold->getWood());
        if (cold) game.tapNode(cold->getHippo());
        game.advance(1.5);
        return;
    }
    if (hot) playHotRoomToItsFinish(game, *hot);
    if (cold) playColdRoomToItsFinish(game, *cold);
}

void playLevelFour(GameHarness& game) {
    phase_4* level = runningLayer<phase_4>();
    ASSERT_NE(level, nullptr);
    game.tapNode(level->getDuck());
    for (int i = 1; i <= phase_4::kFireflyCount; ++i) {
        // The newcomers are flown in at once, without waiting for the next wander.
        if (i > 3) level->bee_random_pos();
        // Stops at the first firefly that does not reach its bed, naming its number, instead of
        // playing on towards a finish that is checked below.
        ASSERT_TRUE(tapFireflyTo(game, *level, i, phase_4::kInBed)) << "firefly " << i;
    }
    game.advance(2.0);
    EXPECT_EQ(level_complted_4, 1);
    game.tapNode(level->getDuck());
    game.advance(2.0);
    game.tapNode(level->getFirefly(1));
}

void playLevelFive(GameHarness& game) {
    Phase5* level = runningLayer<Phase5>();
    ASSERT_NE(level, nullptr);
    level5::playToItsEnd(game, *level);
    EXPECT_TRUE(level->getIsFinale());
    game.tapNode(level->getElephant());
}

void playLevelSix(GameHarness& game) {
    Phase_6* level = runningLayer<Phase_6>();
    ASSERT_NE(level, nullptr);
    game.tapNode(level->getTelevision());
    game.tapNode(level->getTrain(0).body);
    for (Phase_6::Toy toy : {Phase_6::Car, Phase_6::Plane, Phase_6::Spaceship, Phase_6::Ball}) {
        Sprite* body = level->getToy(toy).body;
        // Each toy gets up to 1200 rounds with a 0.25 second wait, 300 seconds of waiting in all.
        // Opacity equal to `kStored` is the sign that the toy has been put away.
        for (int i = 0; i < 1200 && body->getOpacity() != Phase_6::kStored; ++i) {
            const Rect box = body->getBoundingBox();
            // Tapped only while its whole box lies between x 0 and 1024; a toy partly or wholly
            // outside is left to move on until a later round.
            if (box.getMinX() > 0 && box.getMaxX() < 1024) game.tapNode(body);
            game.advance(0.25);
        }
    }
    game.advance(1.1);
    game.drag(centreOf(level->getTeddy()), {585, 330});
    EXPECT_EQ(level_complted_6, 1);
}

LevelScreen* waitForMap(GameHarness& game) {
    for (int i = 0; i < kPatienceTicks && !runningLayer<LevelScreen>(); ++i) game.ticks(1);
    // Runs even when the patience ran out. The layer is looked up again afterwards, so the result
    // reflects what runs after the opening.
    game.advance(kMapOpening);
    return runningLayer<LevelScreen>();
}

void enterFromTheMap(GameHarness& game, LevelScreen& map, int level) {
    game.tapNode(map.getHitArea(level));
    game.advance(kIntoLevel);
    // Shows only that the map has gone. Whether the right level came is checked by that level's
    // own function, which looks for its layer type.
    EXPECT_EQ(runningLayer<LevelScreen>(), nullptr) << "the map opened no level " << level;
}

LevelScreen* playFromTheMap(GameHarness& game, LevelScreen* map, int level) {
    using Play = void (*)(GameHarness&);
    // Indexed by level minus one, so the order must follow the level numbers. Level two takes a
    // second argument and is wrapped in a lambda without captures, which converts to the plain
    // function pointer.
    constexpr Play kPlays[] = {
        playLevelOne, [](GameHarness& g) { playLevelTwo(g, kEitherDream); }, playLevelThree,
        playLevelFour, playLevelFive, playLevelSix,
    };
    if (!map || level < 1 || level > static_cast<int>(std::size(kPlays))) return nullptr;
    enterFromTheMap(game, *map, level);
    // A fatal assertion inside returns from that function alone, so the wait for the map still
    // follows a failed level.
    kPlays[level - 1](game);
    return waitForMap(game);
}
