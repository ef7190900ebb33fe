#pragma once

class GameHarness;

// Level 2's busiest moment, for the scene benchmarks: back from a dream, the four fireworks
// burst over the sleeping raccoon, its Zs rising, the room dimmed. Starts the game itself.
void playToLevel2BusiestMoment(GameHarness& game);
