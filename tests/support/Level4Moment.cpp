#include "Level4Moment.h"

#include "GameHarness.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "engine/SkeletonAnimation.h"
#include "levels/phase_4.h"
#include "menus/LevelScreen.h"
#include "menus/MainScreen.h"

using namespace engine;

namespace {

constexpr double kPatience = 40.0;   // seconds

// The whole box inside the canvas, where a finger can reach it.
bool onCanvas(const Node* node) {
    const Vec2 centre = centreOf(node);
    const Rect box = node->getBoundingBox();
    return centre.x - box.size.width / 2 > 0 && centre.x + box.size.width / 2 < 1024 &&
           centre.y - box.size.height / 2 > 0 && centre.y + box.size.height / 2 < 768;
}

} // namespace

bool tapFireflyTo(GameHarness& game, phase_4& level, int i, int state) {
    SkeletonAnimation* firefly = level.getFirefly(i);
    if (!firefly) return false;
    for (int tick = 0; tick < kPatience / GameHarness::kTick && level.getFireflyState(i) < state; ++tick) {
        if (dispatchOn() && firefly->getOpacity() == phase_4::kFlying && onCanvas(firefly)) game.tapNode(firefly);
        game.ticks(1);
    }
    return level.getFireflyState(i) >= state;
}

void playToLevel4BusiestMoment(GameHarness& game) {
    game.startGame();
    MainScreen* title = waitFor<MainScreen>(game, kPatience);
    if (!title) return;
    game.advance(3.6);   // the title answers once its opening ends
    game.tapNode(title->getPlayItem());
    LevelScreen* map = waitFor<LevelScreen>(game, kPatience);
    if (!map) return;
    game.advance(2.6);   // the map takes touches after its opening steps
    game.tapNode(map->getHitArea(4));
    phase_4* level = waitFor<phase_4>(game, kPatience);
    if (!level) return;
    for (int i = 1; i <= phase_4::kFireflyCount; ++i) {
        if (!tapFireflyTo(game, *level, i, phase_4::kInBed)) return;
    }
    game.ticks(1);   // the completion test starts the finish
    game.advance(7.2);
}
