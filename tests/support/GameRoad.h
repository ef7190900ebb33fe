#pragma once

// Steps along the game's road, shared by the long-run tests and the scene benchmarks: each
// takes the harness from the screen before to the screen it names and returns that screen's
// layer once it runs and has settled, or null when it did not come in time.

#include "GameHarness.h"

class LevelScreen;
class MainScreen;
class Phase1;

// The start-up hook, the splash and the title's opening voice.
MainScreen* startToTitle(GameHarness& game);
// Play, and the fade to the map.
LevelScreen* titleToMap(GameHarness& game, MainScreen* title);
// Level 1's picture, the fade, and the band playing.
Phase1* mapToLevelOne(GameHarness& game, LevelScreen* map);
// Every player put to sleep; the finale, and the level's own way back to the map.
LevelScreen* finishLevelOne(GameHarness& game, Phase1* level);
// The back key, from the map.
MainScreen* mapToTitle(GameHarness& game);
