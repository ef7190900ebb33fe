#pragma once

// The fixture shared by the tests of level 2 and its two dream scenes: a scene entered through
// a round fade on a quiet stage, a clock that counts from its entry, and what it played.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "MenuTesting.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/SkeletonAnimation.h"
#include "kit/Globals.h"
#include "kit/TransitionRoundFade.h"

namespace level_two_testing {

constexpr double kTick = GameHarness::kTick;

inline std::string missingFiles() {
    std::string missing;
    for (const std::string& file : engine::FileUtils::getInstance()->getMissingFiles()) missing += file + " ";
    return missing;
}

// What the track plays now and what waits behind it.
inline std::vector<std::string> trackNames(engine::SkeletonAnimation* skeleton, int track) {
    std::vector<std::string> names;
    if (const engine::SkeletonTrackEntry* entry = skeleton->getCurrent(track)) names.push_back(entry->animation);
    for (const engine::SkeletonTrackEntry& queued : skeleton->getQueue(track)) names.push_back(queued.animation);
    return names;
}

inline std::string playing(engine::SkeletonAnimation* skeleton, int track) {
    const engine::SkeletonTrackEntry* entry = skeleton->getCurrent(track);
    return entry ? entry->animation : std::string();
}

inline bool sceneChangePending() {
    return engine::Director::getInstance()->isSceneChangePending();
}

class LevelTwoTest : public ::testing::Test {
protected:
    GameHarness game;
    double clock = 0;

    // Launched, then past the splash and the title onto an empty stage, so that no other
    // screen's timers run while a scene of level 2 enters; the map has set level 2.
    void SetUp() override {
        menus_testing::resetSharedState();
        game.startGame();
        game.advance(0.3);
        engine::Director::getInstance()->replaceScene(engine::Scene::create());
        game.ticks(1);
        which_level = 2;
        engine::FileUtils::getInstance()->clearMissingFiles();
    }
    // Every file the scenes asked for is in the pack.
    void TearDown() override { EXPECT_EQ(missingFiles(), ""); }

    // The scene through a round fade of `fade` seconds; its layer, counting from the switch.
    template <class T>
    T* enter(engine::Scene* scene, float fade) {
        // Whatever ran before leaves the stage first; the new scene is kept through that tick.
        scene->retain();
        engine::Director::getInstance()->replaceScene(engine::Scene::create());
        game.ticks(1);
        T* layer = dynamic_cast<T*>(scene->getChildren().front());
        engine::Director::getInstance()->replaceScene(TransitionRoundFade::create(fade, scene));
        scene->release();
        game.ticks(1);
        startClock();
        return layer;
    }

    void startClock() {
        clock = 0;
        game.audio().clearHistory();
    }

    // Advances to `t` seconds after the entry.
    void at(double t) {
        const int ticks = static_cast<int>(std::lround((t - clock) / kTick));
        if (ticks < 0) ADD_FAILURE() << "at(" << t << ") is before the clock, " << clock;
        game.ticks(ticks);
        clock += ticks * kTick;
    }

    void tick() { at(clock + kTick); }

    int played(const std::string& file) const {
        int count = 0;
        for (const engine::AudioCall& call : game.audio().getHistory()) {
            count += call.what == "playEffect" && call.file == file;
        }
        return count;
    }
    int calls(const std::string& what) const {
        int count = 0;
        for (const engine::AudioCall& call : game.audio().getHistory()) count += call.what == what;
        return count;
    }

    // Ticks until a T runs on its own (at most `seconds`); null when none came.
    template <class T>
    T* waitFor(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kTick) && !runningLayer<T>(); ++i) tick();
        return runningLayer<T>();
    }

    // The layer a transition brings in, as soon as the transition runs (at most `seconds`).
    template <class T>
    T* waitForIncoming(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kTick); ++i) {
            tick();
            if (auto* fade = dynamic_cast<engine::TransitionScene*>(game.runningScene())) {
                if (T* layer = dynamic_cast<T*>(fade->getInScene()->getChildren().front())) return layer;
            }
        }
        return nullptr;
    }
};

} // namespace level_two_testing
