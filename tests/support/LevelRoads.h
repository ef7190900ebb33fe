#pragma once

// Each level played from its entry as a child would, shared by the asset audit and the
// whole-game test. Each starts with the level's layer running and ends once the level is
// finished; the level then leaves for the map by itself.

class GameHarness;
class LevelScreen;

// The awake cat tapped, each player made drowsy and then put to sleep, then the sleeping cat
// and a sleeper tapped.
void playLevelOne(GameHarness& game);
// Every food fed (the soda's toilet trip too), a food dropped away, and the coin toss sent to
// the moon (`toss` 0) or the tree (1), or left to the random source (`kEitherDream`); the dream
// played to its end and back to the meal.
constexpr int kEitherDream = -1;
void playLevelTwo(GameHarness& game, int toss);
// The room `level_three_check` chose, played to its end; or, entered finished, its sleeping
// hippo and its fire tapped.
void playLevelThree(GameHarness& game);
// The duck tapped while awake, every firefly lit and put to bed, then the duck and a sleeper
// tapped during the finish.
void playLevelFour(GameHarness& game);
// Five mosquitoes swatted, the tube squeezed, every bite rubbed away, the net pulled shut and
// the sleeper tapped.
void playLevelFive(GameHarness& game);
// The television, a train, each small toy stopped and stored (each once it is in sight), and
// the teddy dragged onto the monkey.
void playLevelSix(GameHarness& game);

// Ticks until the map runs and has taken its opening steps; null when it did not come.
LevelScreen* waitForMap(GameHarness& game);
// A tap on level `level`'s picture, the picture's wait, the fade and the level's first moment.
void enterFromTheMap(GameHarness& game, LevelScreen& map, int level);
// The level entered and played as above, and its own way back to the map; null when the map
// did not come back.
LevelScreen* playFromTheMap(GameHarness& game, LevelScreen* map, int level);
