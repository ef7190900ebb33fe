#pragma once

class GameHarness;

// From a fresh harness: launch, the title's play button, the map's sixth picture, and on into the
// toys level until its busiest moment, about five seconds in: every toy moving, the ball in the
// room, the television light cycling, a train crossing with its smoke and the car's exhaust.
void playToLevel6BusiestMoment(GameHarness& game);
