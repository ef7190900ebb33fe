#pragma once

// What the tests of level 3's two rooms share: the room entered through a round fade with a
// clock from its entry, and what its hippo, its sounds and its input show.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameHarness.h"
#include "Level3Moment.h"
#include "MenuTesting.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/Skeleton.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Transition.h"
#include "kit/Globals.h"
#include "kit/TransitionRoundFade.h"
#include "levels/LevelScene.h"
#include "engine/ParticleSystem.h"
#include "menus/LevelScreen.h"

namespace hippo_testing {

inline std::string missingFiles() {
    std::string missing;
    for (const std::string& file : engine::FileUtils::getInstance()->getMissingFiles()) missing += file + " ";
    return missing;
}

// What the hippo's animation track plays now and what waits behind it.
inline std::vector<std::string> trackNames(const engine::SkeletonAnimation* skeleton, int track) {
    std::vector<std::string> names;
    if (const engine::SkeletonTrackEntry* entry = skeleton->getCurrent(track)) names.push_back(entry->animation);
    for (const engine::SkeletonTrackEntry& queued : skeleton->getQueue(track)) names.push_back(queued.animation);
    return names;
}

// The animation the hippo shows: the levels' track, or the custom steps' track 0.
inline std::string showing(const engine::SkeletonAnimation* skeleton) {
    for (int track : {LevelScene::kAnimationTrack, 0}) {
        if (const engine::SkeletonTrackEntry* entry = skeleton->getCurrent(track)) return entry->animation;
    }
    return "";
}

inline float slotAlpha(const engine::SkeletonAnimation* skeleton, const char* slot) {
    const engine::SkeletonSlot* found = skeleton->findSlot(slot);
    return found ? found->color.a : -1;
}

inline float lengthOf(engine::SkeletonAnimation* skeleton, const char* name) {
    return LevelScene::animationsLength(skeleton, {name});
}

// These tests read the game's state, not its pixels: their ticks go undrawn, which keeps the
// rooms' long timelines quick. The asset audit and the road draw both rooms.
inline void skipDrawing() {
    engine::Director::getInstance()->setRenderer(nullptr);
}

// A finished room leaves by itself within `seconds`: the map then shows level 3's sparkle, and
// the room found every file it asked for.
inline void expectBackOnTheMapWithSparkleThree(GameHarness& game, double seconds) {
    LevelScreen* map = waitFor<LevelScreen>(game, seconds);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(level_complted_3, 1);
    game.advance(0.6);
    EXPECT_TRUE(map->getSparkle(3)->isVisible());
    EXPECT_TRUE(map->getSparkle(3)->isActive());
    EXPECT_EQ(missingFiles(), "");
}

// A room of level 3 entered through a 0.5 s round fade from an empty stage.
template <class Room>
class HippoRoomTest : public ::testing::Test {
protected:
    static constexpr double kTick = GameHarness::kTick;
    static constexpr float kEnterFade = 0.5f;

    GameHarness game;
    Room* room = nullptr;
    double clock = 0;

    void SetUp() override {
        menus_testing::resetSharedState();
        skipDrawing();
        game.startGame();
        game.advance(0.3);
        engine::Director::getInstance()->replaceScene(engine::Scene::create());
        game.ticks(1);
        engine::FileUtils::getInstance()->clearMissingFiles();
    }
    void TearDown() override { EXPECT_EQ(missingFiles(), ""); }

    Room* enter(bool finishedBefore = false) {
        // As every way out of a room does; a test may enter a room twice.
        game.audio().stopAllEffects();
        level_complted_3 = finishedBefore ? 1 : 0;
        engine::Scene* scene = Room::scene();
        room = dynamic_cast<Room*>(scene->getChildren().front());
        engine::Director::getInstance()->replaceScene(TransitionRoundFade::create(kEnterFade, scene));
        game.ticks(1);
        startClock();
        return room;
    }

    void startClock() {
        clock = 0;
        game.audio().clearHistory();
    }

    // Advances to `t` seconds after the entry (or after the clock was last started).
    void at(double t) {
        const int ticks = static_cast<int>(std::lround((t - clock) / kTick));
        if (ticks > 0) game.ticks(ticks);
        clock += std::max(ticks, 0) * kTick;
    }
    void after(double seconds) { at(clock + seconds); }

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
    // Whether the effect plays now, looped when `loop`.
    bool playsNow(const std::string& file, bool loop) const {
        for (const engine::PlayingEffect& effect : game.audio().getPlayingEffects()) {
            if (effect.file == file && effect.loop == loop) return true;
        }
        return false;
    }

    bool roomRuns() const { return runningLayer<Room>() == room; }
    bool mapRuns() const { return runningLayer<LevelScreen>() != nullptr; }
    void tapInRoom(engine::Vec2 layerPoint) { game.tap(onScreen(room, layerPoint)); }
};

} // namespace hippo_testing
