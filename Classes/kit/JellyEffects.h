/*
 * Declares static recipes that need no object and accept a null node, for which they do nothing.
 */
#pragma once

namespace engine {
class MenuItem;
class Sprite;
}

// Squash-and-stretch recipes; t is the step time and d the second time of each recipe.
class JellyEffects {
public:
    JellyEffects() = delete;

    static void BouncingJelly_Square_Menu(engine::MenuItem* item, float t, float d);
    static void BouncingJelly_Square(engine::Sprite* sprite, float t, float d);
    static void BouncingJelly_Circle(engine::Sprite* sprite, float t, float d);
    // In the SmartJelly pair, d is the length of the squash; in the bouncing recipes it is a
    // delay.
    static void SmartJelly_Square(engine::Sprite* sprite, float t, float d);
    static void SmartJelly_Circle(engine::Sprite* sprite, float t, float d);
    // Does not use d, and neither do the ShakingJelly recipes.
    static void SimpleJelly(engine::Sprite* sprite, float t, float d);
    static void ShakingJelly_Square(engine::Sprite* sprite, float t, float d);
    static void ShakingJelly_Circle(engine::Sprite* sprite, float t, float d);
    // Does not end by itself, unlike the other recipes.
    static void Jumping_Circle(engine::Sprite* sprite, float t, float d);
};
