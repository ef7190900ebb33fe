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
    // The level's timers run from the start of the dream's 1.0 s fade: the fireworks burst 0.5 s
    // apart, the fourth 2.0 s in, and the leave to the map comes at 2.5 s.
    game.advance(2.2);
}
