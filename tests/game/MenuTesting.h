#pragma once

// Small tools shared by the title-screen, level-map and panel tests.

#include <string>

#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Host.h"
#include "engine/Node.h"
#include "engine/EventDispatcher.h"
#include "engine/Scene.h"
#include "engine/Transition.h"
#include "GameHarness.h"
#include "KitFixtures.h"
#include "kit/Globals.h"

namespace menus_testing {

// The state a fresh process starts with, for the globals these screens read and write.
inline void resetSharedState() {
    music = 1;
    effects = 1;
    which_level = 0;
    level_three_check = 2;
    Phase1_Done = false;
    Phase2_Main_Done = false;
    Phase5_Done = false;
    level_complted_3 = 0;
    level_complted_4 = 0;
    level_complted_6 = 0;
    Is_Phase2_SubView = false;
    for (bool& done : Phase2_Tool_Complete) done = false;
    isMainScreen = false;
    isMultiLanguagePopupOpen = false;
}

// Where in the audio history the first call of that kind (and file, when given) sits; -1 for none.
inline int historyIndex(const std::string& what, const std::string& file = "") {
    const auto& history = engine::AudioEngine::getInstance()->getHistory();
    for (size_t i = 0; i < history.size(); ++i) {
        if (history[i].what == what && (file.empty() || history[i].file == file)) return static_cast<int>(i);
    }
    return -1;
}

inline int hostCalls(const std::string& method) {
    int calls = 0;
    for (const engine::HostCall& call : engine::Host::instance().getCalls()) {
        if (call.method == method) ++calls;
    }
    return calls;
}

// Counts the scene changes that start while it lives: every one of these screens leaves through a
// transition, so each change shows as a new transition scene running.
class SceneChanges {
public:
    SceneChanges() {
        engine::Director* director = engine::Director::getInstance();
        last_ = director->getRunningScene();
        hook_ = director->addFrameHook([this](double) {
            engine::Scene* now = engine::Director::getInstance()->getRunningScene();
            if (now != last_ && dynamic_cast<engine::TransitionScene*>(now)) ++count_;
            last_ = now;
        });
    }
    ~SceneChanges() { engine::Director::getInstance()->removeFrameHook(hook_); }
    SceneChanges(const SceneChanges&) = delete;
    SceneChanges& operator=(const SceneChanges&) = delete;
    int count() const { return count_; }

private:
    engine::Scene* last_ = nullptr;
    int count_ = 0;
    int hook_ = 0;
};

} // namespace menus_testing
