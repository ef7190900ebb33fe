#pragma once

#include "engine/Math.h"
#include "kit/Globals.h"
#include "levels/LevelScene.h"

namespace engine {
class Action;
class Node;
class ParticleSystemQuad;
class SkeletonAnimation;
class Sprite;
}

class ParticleSetup;
class SettingPanal;

// The hippo of both rooms of level 3: loaded once (no doubled copy), design-scaled by 1.1, with
// the reactions both rooms give it. A reaction first stops the hippo's actions and clears its
// tracks. A hippo whose file could not be loaded leaves every call doing nothing.
struct HippoFigure {
    engine::SkeletonAnimation* body = nullptr;

    static constexpr float kScale = 1.1f;
    static constexpr int kZOrder = 5;
    static constexpr const char* kJson = "Hippo.json";
    static constexpr const char* kAtlas = "Hippo.atlas";
    static constexpr const char* kBlanketSlot = "Blanket";

    // Loads the hippo at scale 1 and adds it to `parent` at the design point.
    static HippoFigure load(engine::Node* parent, engine::Vec2 designPoint);

    // Stops and clears, then plays `name` on the levels' animation track.
    void play(const char* name, bool loop) const;
    // Stops and clears, then runs `steps` (custom animation steps on track 0 and delays).
    void run(engine::Action* steps) const;
    // Stops and clears, then "first" once and "then" looped, as two custom steps.
    void playThen(const char* first, const char* then) const;
    void setBlanketAlpha(float alpha) const;
    float length(const char* name) const;
    bool contains(engine::Vec2 point) const;
};

// What both rooms build the same way around the hippo: the bed, the sleep Zs, the pop-up
// background, and the sounds and animations of its happy and sleeping moments.
namespace hippo_room {
inline constexpr const char* kBedShadow = "phase 03_bed-shadow.png";
inline constexpr engine::Vec2 kBedShadowAt{517, 266};
inline constexpr const char* kBackPart = "phase 03_back-part.png";
inline constexpr engine::Vec2 kBackPartAt{287, 219};
inline constexpr const char* kPillow = "phase 03_pillow.png";
inline constexpr engine::Vec2 kPillowAt{283, 416};
inline constexpr const char* kPopup = "Complete_PopupBg new.png";
inline constexpr engine::Vec2 kPopupAt{512, 384};
inline constexpr int kPopupZOrder = 90;
inline constexpr float kPopupDelay = 0.5f;
inline constexpr const char* kSleepZ = "zzzz.plist";
inline constexpr engine::Vec2 kSleepZAt{367, 523};
inline constexpr float kSleepZScale = 1.5f;
inline constexpr int kSleepZOrder = 10;
inline constexpr float kSleepZDelay = 1.5f;
inline constexpr float kRoomWideFactor = 1.3f;
inline constexpr float kViewWideFactor = 1.6f;
inline constexpr const char* kHappy = "Happy";
inline constexpr const char* kHappySound = "Hippo_Happy.mp3";
inline constexpr const char* kSleepWithBlanket = "Sleep_Wtih_Blanket";
inline constexpr const char* kSleepWithBlanketTap = "Sleep_Wtih_Blanket_Tap";
inline constexpr const char* kSleepSound = "Hippo_Sleep_Wtih_Blanket.mp3";
inline constexpr float kPopupFade = 2.0f;

// Level 3's frame values; the rooms differ in their globals and the layer's own touch switch.
constexpr LevelScene::Frame frame(SettingPanal** panelGlobal, ParticleSetup** celebrationGlobal,
                                  bool layerTouchSwitch) {
    return {
        .level = 3,
        .panelGlobal = panelGlobal,
        .panelShift = LevelScene::PanelShift::FiftyLeft,
        .celebrationGlobal = celebrationGlobal,
        .celebrationZOrder = 101,
        .hintZOrder = LevelScene::kNoHint,
        .edgeInset = 120,
        .layerTouchSwitch = layerTouchSwitch,
        .finishedFlag = [] { return level_complted_3 == 1; },
        .finale = {.fireworksDelay = 0.5f,
                   .popupFade = kPopupFade,
                   .replayPopupFade = 0,
                   .leave = LevelScene::FinishLeave::Navigate,
                   .leaveFade = 0.5f},
    };
}

// The hippo falls asleep: the pop-up background fades in after 0.5 s, the Zs rise and show
// after 1.5 s.
void fadeInSleep(engine::Sprite* popup, engine::ParticleSystemQuad* sleepZ);
} // namespace hippo_room
