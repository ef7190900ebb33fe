/*
 * Wraps a new layer in a scene and changes scenes through the round fade. A failure travels on as
 * a null pointer: sceneHolding logs it and returns null, fadeToScene hands that to the
 * transition's create, which refuses it, and the director is not asked to replace anything.
 */
#include "kit/SceneWith.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/Director.h"
#include "engine/Log.h"
#include "kit/TransitionRoundFade.h"

namespace {

std::string readableName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a buffer from malloc, so std::free must release it; when it fails,
    // the raw type name is used instead.
    const std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                      std::free);
    return status == 0 && name ? name.get() : type.name();
}

} // namespace

engine::Scene* sceneHolding(engine::Node* layer, const std::type_info& layerClass) {
    if (!layer) {
        engine::log(engine::LogPriority::Error, "SceneWith", "%s could not be built; the game stays where it is",
                    readableName(layerClass).c_str());
        return nullptr;
    }
    engine::Scene* scene = engine::Scene::create();
    if (!scene) {
        engine::log(engine::LogPriority::Error, "SceneWith", "no scene for %s; the game stays where it is",
                    readableName(layerClass).c_str());
        return nullptr;
    }
    scene->addChild(layer);
    return scene;
}

bool fadeToScene(float duration, engine::Scene* scene) {
    TransitionRoundFade* transition = TransitionRoundFade::create(duration, scene);
    if (!transition) return false;
    engine::Director::getInstance()->replaceScene(transition);
    return true;
}
