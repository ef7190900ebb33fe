/*
 * Walks the game from launch to the title, the map, level 1 and back, one function per step. Each
 * gives the input that leads on, waits a bounded time for the next screen, then lets its opening
 * pass so that the following tap is answered. Steps that take a screen return null when handed
 * null, so calls can be nested without checks between them.
 */
#include "GameRoad.h"

#include "engine/Menu.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "levels/Phase1.h"
#include "menus/LevelScreen.h"
#include "menus/MainScreen.h"

namespace {

constexpr double kSplash = 1.0;
constexpr double kTitleOpening = 3.6;   // the title answers once its opening voice ends
constexpr double kToMap = 3.0;          // the play button's wait and the fade
constexpr double kMapFadeIn = 1.0;
constexpr double kToLevel = 2.0;        // the picture's wait and the fade
constexpr double kBandStarts = 1.5;     // the band comes in 1.0 s after the level
constexpr double kLevelFinale = 8.5 + 1.5 + 0.5;

} // namespace

MainScreen* startToTitle(GameHarness& game) {
    game.startGame();
    MainScreen* title = waitFor<MainScreen>(game, kSplash);
    if (title) game.advance(kTitleOpening);
    return title;
}

LevelScreen* titleToMap(GameHarness& game, MainScreen* title) {
    if (!title) return nullptr;
    game.tapNode(title->getPlayItem());
    LevelScreen* map = waitFor<LevelScreen>(game, kToMap);
    if (map) game.advance(kMapFadeIn);
    return map;
}

Phase1* mapToLevelOne(GameHarness& game, LevelScreen* map) {
    if (!map) return nullptr;
    game.tapNode(map->getHitArea(1));
    Phase1* level = waitFor<Phase1>(game, kToLevel);
    if (level) game.advance(kBandStarts);
    return level;
}

LevelScreen* finishLevelOne(GameHarness& game, Phase1* level) {
    if (!level) return nullptr;
    // Players are numbered from 1. A missing one ends the step before the long wait for the
    // finale.
    for (int player = 1; player <= Phase1::kPlayerCount; ++player) {
        if (!level->getPlayer(player)) return nullptr;
        for (int tap = 0; tap < 2; ++tap) game.tapNode(level->getPlayer(player));
    }
    LevelScreen* map = waitFor<LevelScreen>(game, kLevelFinale);
    if (map) game.advance(kMapFadeIn);
    return map;
}

MainScreen* mapToTitle(GameHarness& game) {
    // The key goes to whichever screen is running, so the map must already be up.
    game.backKey();
    MainScreen* title = waitFor<MainScreen>(game, kToMap);
    if (title) game.advance(kTitleOpening);
    return title;
}
