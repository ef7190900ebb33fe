#pragma once

#include <array>

namespace engine {
class Layer;
class Sprite;
}

// The four small fireflies that wander over the title screen and the level map. Entry 0 stays
// null so the entries carry the fireflies' own numbers.
using FireflySprites = std::array<engine::Sprite*, 5>;

// Adds them to `layer` at z-order 10, each on its own endless circuit through one point in the
// left part of the canvas and one in the right part, drawn once here.
void addWanderingFireflies(engine::Layer* layer, FireflySprites& fireflies);
