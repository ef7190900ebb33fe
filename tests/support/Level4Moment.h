#pragma once

class GameHarness;
class phase_4;

// Level 4 from launch: the title, the map and the fourth picture, every firefly put to bed, and
// on to the busiest moment of the finish (four fireworks going, the pop-up fading in, the duck
// asleep and six sets of sleep Zs over five hidden lights that still emit).
void playToLevel4BusiestMoment(GameHarness& game);

// Taps firefly i (1 to 5) until it reaches `state`, each tap once input is back; a waiting
// firefly is tapped once it has flown onto the canvas. False when it did not get there in time.
bool tapFireflyTo(GameHarness& game, phase_4& level, int i, int state);
