/*
 * Nests three road steps; a null from one passes through the rest.
 */
#include "Level1Moment.h"

#include "GameRoad.h"

void playToLevel1BusiestMoment(GameHarness& game) { mapToLevelOne(game, titleToMap(game, startToTitle(game))); }
