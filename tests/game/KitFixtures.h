#pragma once

// What the kit's tests share: the asset pack with the kit's own fixtures, and a stage to
// play on.

#include <string>

#include "GameHarness.h"
#include "engine/Layer.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/SkeletonAnimation.h"

// The pack first, then the kit's fixtures ("rider": bone "Arm" at (10, 20), slots "Body",
// "Glow_Left" and "Glow_Right"; pictures "marker.png" and "marker_new.png").
void useKitFiles();
engine::SkeletonAnimation* addRider(engine::Node* parent);

// A running scene holding a plain layer and the rider, on a screen of the size the test asks
// for (My_ScreenSize, put back afterwards).
struct KitStage {
    GameHarness game;
    engine::Scene* scene = nullptr;
    engine::Layer* layer = nullptr;
    engine::SkeletonAnimation* rider = nullptr;
    engine::Size savedScreen;

    explicit KitStage(engine::Size screen = {1024, 768});
    ~KitStage();
    KitStage(const KitStage&) = delete;
    KitStage& operator=(const KitStage&) = delete;
};

// From the audio engine: how often a file was started as an effect, and whether it plays.
int effectPlays(const std::string& file);
bool effectPlaying(const std::string& file);
