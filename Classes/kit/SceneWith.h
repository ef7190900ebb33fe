#pragma once

#include <typeinfo>

#include "engine/Scene.h"

namespace engine {
class Node;
}

// The scene around a screen's new layer: null, with a log line naming the layer's class, when the
// layer could not be built, so that the screen that asked stays where it is instead of moving to
// an empty scene.
engine::Scene* sceneHolding(engine::Node* layer, const std::type_info& layerClass);

// A new scene holding a new layer of the given kind: the scene factory of every screen.
template <class LayerT>
engine::Scene* sceneWith() {
    return sceneHolding(LayerT::create(), typeid(LayerT));
}

// Replaces the running scene with `scene` through the round fade. False when no change was asked
// for (there is no scene, its factory having failed): the game stays where it is, and the caller
// keeps its input on.
bool fadeToScene(float duration, engine::Scene* scene);
