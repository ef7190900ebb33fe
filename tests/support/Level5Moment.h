#pragma once

#include <functional>

#include "engine/Math.h"

class GameHarness;
class Phase5;

// Takes a fresh harness from the start-up hook through the title and the map into level 5, to
// its busiest moment: the mosquitoes in flight or biting, one just swatted, the hand at work, the
// celebration burst due and the bites coming up on the elephant.
void playToLevel5BusiestMoment(GameHarness& game);

// Playing the running level 5 the way a child does, for the tests that need its later phases.
namespace level5 {

// In play and on the canvas, where a finger can reach it.
bool reachable(const Phase5& level, int mosquito);
// Waits (at most `seconds`) for input and for a reachable mosquito that `wanted` accepts, with
// no lower-numbered one under the same point, and swats it. Its number; 0 when none came.
int swatWhen(GameHarness& game, Phase5& level, const std::function<bool(int)>& wanted, double seconds = 40);
// Five swats, then waits for the tube to come in and for input to come back.
void huntToTheEnd(GameHarness& game, Phase5& level);
// Taps the tube and waits for the blob of ointment to show.
void squeezeTube(GameHarness& game, Phase5& level);
// With the finger down on the blob: one move that puts the blob on `layerPoint`.
void rubOver(GameHarness& game, Phase5& level, engine::Vec2 layerPoint);
// Picks the blob up and rubs every bite away, then lifts the finger.
void healEveryBite(GameHarness& game, Phase5& level);
// Waits for the halves of the net and pulls both shut.
void closeTheNet(GameHarness& game, Phase5& level);
void playToItsEnd(GameHarness& game, Phase5& level);

} // namespace level5
