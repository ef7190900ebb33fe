/*
 * Reaches level 3 from launch and plays its two rooms with simulated touches. The wiping and
 * healing drags read the sprites' current positions on each tick and move the finger onto them
 * until the room's step changes or time runs out. The cold room is tapped through instead, with a
 * bounded wait for input before each tap. The room is picked through the level_three_check global,
 * which is set before the map's picture is tapped.
 */
#include "Level3Moment.h"

#include "GameHarness.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Node.h"
#include "engine/Sprite.h"   // before Menu.h, which uses SpriteFrame undeclared
#include "engine/Menu.h"
#include "kit/Globals.h"
#include "levels/phase_3_day.h"
#include "levels/phase_3_night.h"
#include "menus/LevelScreen.h"
#include "menus/MainScreen.h"

using engine::Vec2;

namespace {

// A drop at exactly this position is passed over by wipeEveryDrop().
constexpr Vec2 kParked{10000, 10000};

} // namespace

Vec2 onScreen(const engine::Node* layer, Vec2 layerPoint) {
    return layer->convertToWorldSpace(layerPoint);
}

void wipeEveryDrop(GameHarness& game, phase_3_day& room, double seconds) {
    game.touchDown(centreOf(room.getTowel()));
    for (int tick = 0; tick < static_cast<int>(seconds / GameHarness::kTick); ++tick) {
        for (int drop = 1; drop <= phase_3_day::kDropCount; ++drop) {
            // Looked at before each drop and not once a tick, because a move may itself end the
            // step.
            if (room.getStep() != phase_3_day::Step::Towel) return;
            const engine::Sprite* sprite = room.getDrop(drop);
            if (sprite && sprite->getPosition() != kParked) game.touchMove(onScreen(&room, sprite->getPosition()));
        }
        game.ticks(1);
    }
}

void healEveryMark(GameHarness& game, phase_3_day& room, double seconds) {
    game.touchDown(centreOf(room.getLeaf()));
    for (int tick = 0; tick < static_cast<int>(seconds / GameHarness::kTick); ++tick) {
        for (int mark = 1; mark <= phase_3_day::kMarkCount; ++mark) {
            if (room.getStep() != phase_3_day::Step::Leaf) return;
            const engine::Sprite* sprite = room.getMark(mark);
            // A mark that is not fully opaque is left for a later tick, when the pass starts again
            // from mark 1.
            if (sprite && sprite->getOpacity() == 255) game.touchMove(onScreen(&room, sprite->getPosition()));
        }
        game.ticks(1);
    }
}

void playHotRoomToItsFinish(GameHarness& game, phase_3_day& room) {
    wipeEveryDrop(game, room);
    // Goes 0.1 s (6 ticks) beyond the lock, so that input is back when the leaf is picked up.
    game.advance(phase_3_day::kTowelEndLock + 0.1);
    healEveryMark(game, room);
}

void playColdRoomToItsFinish(GameHarness& game, phase_3_night& room) {
    auto untilInput = [&game] {
        // Gives up after 1200 ticks, which is 20 s of play.
        for (int i = 0; i < 1200 && !dispatchOn(); ++i) game.ticks(1);
    };
    untilInput();
    game.tapNode(room.getWood());
    untilInput();
    game.tapNode(room.getBlanket());
    for (int part = 1; part <= phase_3_night::kBodyParts; ++part) {
        // Both conditions are needed: the room must have reached this part and input must be on.
        // The zone is in the layer's space, so its centre is converted before the tap.
        for (int i = 0; i < 1200 && (room.getBodyPartStep() != part || !dispatchOn()); ++i) game.ticks(1);
        const engine::Rect zone = phase_3_night::zoneRect(part);
        game.tap(onScreen(&room, {zone.getMidX(), zone.getMidY()}));
    }
}

bool enterLevel3FromTheMap(GameHarness& game, int room) {
    game.startGame();
    MainScreen* title = waitFor<MainScreen>(game, 1.0);
    if (!title) return false;
    game.advance(3.6);   // the title's opening
    game.tapNode(title->getPlayItem());
    LevelScreen* map = waitFor<LevelScreen>(game, 3.0);
    if (!map) return false;
    game.advance(2.6);   // the map's opening steps
    level_three_check = room;
    game.tapNode(map->getHitArea(3));
    // Any value other than 1 waits for the night room.
    const bool entered = room == 1 ? waitFor<phase_3_day>(game, 2.0) != nullptr
                                   : waitFor<phase_3_night>(game, 2.0) != nullptr;
    game.advance(0.6);   // past the entering fade
    return entered;
}

void playToLevel3BusiestMoment(GameHarness& game) {
    if (!enterLevel3FromTheMap(game, 1)) return;
    phase_3_day* room = runningLayer<phase_3_day>();
    wipeEveryDrop(game, *room);
    game.advance(phase_3_day::kTowelEndLock + 0.1);
    game.touchDown(centreOf(room->getLeaf()));
    game.touchMove(onScreen(room, designScale().point(664, 600)));
    game.advance(0.5);
}
