#pragma once

#include "engine/Scene.h"

// A new scene holding a new layer of the given kind: the scene factory of every screen.
template <class LayerT>
engine::Scene* sceneWith() {
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    if (LayerT* layer = LayerT::create()) scene->addChild(layer);
    return scene;
}
