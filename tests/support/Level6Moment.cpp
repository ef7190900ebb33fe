/*
 * Drives a fresh harness through the title and the map into the toys layer, polling for each layer
 * in turn. It returns quietly at the first one that never appears, so the caller must check which
 * layer runs.
 */
#include "Level6Moment.h"

#include "GameHarness.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "levels/Phase_6.h"
#include "menus/LevelScreen.h"
#include "menus/MainScreen.h"

namespace {

constexpr int kPatienceTicks = 600;

template <class T>
T* waitFor(GameHarness& game) {
    // Looks before ticking, so a layer that already runs costs no game time.
    for (int i = 0; i < kPatienceTicks && !runningLayer<T>(); ++i) game.ticks(1);
    return runningLayer<T>();
}

} // namespace

void playToLevel6BusiestMoment(GameHarness& game) {
    game.startGame();
    MainScreen* title = waitFor<MainScreen>(game);
    if (!title) return;
    game.advance(3.6);   // the title answers once its opening ends
    game.tapNode(title->getPlayItem());
    LevelScreen* map = waitFor<LevelScreen>(game);
    if (!map) return;
    game.advance(2.6);   // the map's opening steps
    game.tapNode(map->getHitArea(6));
    if (!waitFor<Phase_6>(game)) return;
    game.advance(5.0);
}
