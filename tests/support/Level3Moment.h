#pragma once

#include "engine/Math.h"

class GameHarness;
class phase_3_day;
class phase_3_night;

namespace engine {
class Node;
}

// Where a point of a level layer's own space shows on the screen, in design points: the layer
// is drawn at 0.8 of its width.
engine::Vec2 onScreen(const engine::Node* layer, engine::Vec2 layerPoint);

// The hot room's two drags, each following the spots as they run: the towel picked up and
// every drop wiped; the leaf picked up and every mark healed once it shows fully. The finger
// stays down when the step ends (input is then locked). Each gives up after `seconds`.
void wipeEveryDrop(GameHarness& game, phase_3_day& room, double seconds = 10);
void healEveryMark(GameHarness& game, phase_3_day& room, double seconds = 10);

// Each room played from its entry to its finish, as a child would: the hot room's two drags;
// the cold room's fire, blanket and five body parts, each once input is back. The room then
// leaves by itself.
void playHotRoomToItsFinish(GameHarness& game, phase_3_day& room);
void playColdRoomToItsFinish(GameHarness& game, phase_3_night& room);

// From a fresh harness: launch, the title, the map, and a tap on level 3's picture with
// `room` chosen (1 hot, 2 cold); true once the room runs.
bool enterLevel3FromTheMap(GameHarness& game, int room);

// From a fresh harness: launch, the title, the map and the hot room, its drops wiped, and the
// leaf held over the bed while all 19 marks run their loops and frames, the lamp swings and
// the panel stands by: the most things moving and drawn in level 3.
void playToLevel3BusiestMoment(GameHarness& game);
