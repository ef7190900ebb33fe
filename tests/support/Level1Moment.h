#pragma once

#include "GameHarness.h"

// From a fresh harness through the start-up hook, the title and the map to level 1 with its
// band playing, the moment the scene benchmarks measure the level at.
void playToLevel1BusiestMoment(GameHarness& game);
