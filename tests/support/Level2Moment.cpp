#include "Level2Moment.h"

#include "GameHarness.h"
#include "engine/Director.h"
#include "kit/Globals.h"
#include "kit/TransitionRoundFade.h"
#include "levels/Phase2_Main.h"

void playToLevel2BusiestMoment(GameHarness& game) {
    game.startGame();
    game.advance(0.3);   // past the splash
    // As the map, the meal and a dream leave things when the dream hands the scene back.
    which_level = 2;
    Phase2_Main_Done = true;
    Is_Phase2_SubView = true;
    for (int food = 1; food <= Phase2_Main::kFoodCount; ++food) Phase2_Tool_Complete[food] = true;
    engine::Director::getInstance()->replaceScene(TransitionRoundFade::create(1.0f, Phase2_Main::scene()));
    // The dream's 1.0 s fade, then the fireworks: the fourth starts 1.5 s in.
    game.advance(1.0 + 1.6);
}
