/*
 * Declares level 1's scene, its states and timings, and the figures, sprites and counters that its
 * methods share. The protected overrides are building blocks run by LevelScene, while the timer
 * callback and the touch handler drive the private helpers afterwards. Public getters number the
 * players 1 to 3, but the private helpers and arrays count from 0.
 */
#pragma once

#include <array>

#include "levels/DoubledFigure.h"
#include "levels/LevelScene.h"

namespace engine {
class ParticleSystemQuad;
class Scene;
class Sprite;
}

class ParticleSetup;
class SettingPanal;

// The running level 1's panel and celebration layer.
extern SettingPanal* setting_phase_1;
extern ParticleSetup* parti_phase_1;

// Level 1: a cat on a night stage, woken by its band of three players. Two taps put a player to
// sleep; when all three sleep the cat falls asleep too and the level fades back to the map.
class Phase1 : public LevelScene {
public:
    // Sizes the player arrays here and the two tables in the source file. Raising it without
    // adding rows would still compile and leave null file names in the new rows.
    static constexpr int kPlayerCount = 3;

    // A player's tag is its state.
    static constexpr int kAwake = 1;
    static constexpr int kDrowsy = 2;
    // A player moves from 1 to 2 to 3 and then only between 3 and 4; nothing wakes it again.
    static constexpr int kAsleep = 3;
    static constexpr int kAsleepReacting = 4;
    // The cat's tag while it reacts or falls asleep; taps on it are ignored.
    static constexpr int kCatReacting = 10;
    // Equal in value to kAwake, but the two never meet, because the cat and the players carry
    // their tags on different nodes.
    static constexpr int kCatReady = 1;

    static constexpr float kIdleInterval = 1.0f;
    static constexpr float kSleepingIdleInterval = 3.0f;
    static constexpr float kSleepingIdleDelay = 4.0f;
    static constexpr float kClipRepeat = 10.69f;
    static constexpr int kYawnAfterFirings = 19;
    static constexpr float kUnlockDelay = 3.0f;
    static constexpr float kReplayUnlockDelay = 2.0f;
    static constexpr float kHintDelay = 3.0f;
    static constexpr float kCatTapLock = 3.0f;
    static constexpr float kCatFallAsleepLock = 4.0f;
    static constexpr float kAsleepTapFactor = 1.3f;
    static constexpr float kSleepParticleDelay = 2.0f;
    static constexpr float kLeaveDelay = 8.5f;
    static constexpr float kSnoreBase = 2.0f;
    static constexpr float kSnoreLength = 1.75f;

    Phase1();
    static Phase1* create();
    static engine::Scene* scene();

    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;

    void char_Random_Anim(float dt = 0);
    void reset_Sleep_Particle(float dt = 0);
    void view_Done(float dt = 0);

    // Players are numbered 1 (drums), 2 (piano) and 3 (saxophone).
    engine::SkeletonAnimation* getPlayer(int player) const { return players[player - 1].body; }
    // Every getter taking a player number indexes with player - 1 and does not check it, so the
    // argument must be 1 to 3; 0 or 4 would read outside the array.
    engine::SkeletonAnimation* getPlayerCopy(int player) const { return players[player - 1].copy; }
    engine::SkeletonAnimation* getCat() const { return cat.body; }
    engine::SkeletonAnimation* getCatCopy() const { return cat.copy; }
    engine::Sprite* getSpotlight(int player) const { return spotlights[player - 1]; }
    engine::Sprite* getPopupBackground() const { return popupBackground; }
    engine::ParticleSystemQuad* getPlayerSleepParticles(int player) const { return playerSleepParticles[player - 1]; }
    engine::ParticleSystemQuad* getNoteParticles(int player) const { return noteParticles[player - 1]; }
    engine::ParticleSystemQuad* getSleepParticle() const { return sleepParticle; }
    unsigned getClipId(int player) const { return clipIds[player - 1]; }
    int getHintPlayer() const { return hintPlayer; }
    int getYawnCounter() const { return yawnCounter; }
    bool isCatAsleep() const { return catAsleep; }

protected:
    void buildScene() override;
    void buildIntro() override;
    void buildReplayState() override;
    void widenPictures() override;
    engine::Node* backKeyNode() const override;
    void endSoundLoops() override;

private:
    void buildBackdrop();
    // The index i in the private helpers is 0 to 2, one less than the number the getters take.
    void buildPlayer(int i);
    void buildCat();

    void sleepingCatIdle();
    void awakeCatIdle();
    void playerIdle(int i);
    void tapCat();
    void tapPlayer(int i);
    void sendToSleep(int i);
    void sleeperReacts(int i);
    void startAsleepReaction(int i);
    void checkFinish();
    void runSnoreLoop();
    void quietPlayer(int i);

    engine::Sprite* backgroundSprite = nullptr;
    engine::Sprite* skySprite = nullptr;
    engine::ParticleSystemQuad* skyParticle = nullptr;
    engine::Sprite* backgroundSprite2 = nullptr;
    engine::Sprite* frontSprite = nullptr;
    engine::Sprite* popupBackground = nullptr;
    std::array<DoubledFigure, kPlayerCount> players{};
    std::array<engine::Sprite*, kPlayerCount> spotlights{};
    std::array<engine::Sprite*, kPlayerCount> playerShadows{};
    std::array<engine::ParticleSystemQuad*, kPlayerCount> playerSleepParticles{};
    std::array<engine::ParticleSystemQuad*, kPlayerCount> noteParticles{};
    // Id of the music clip last started for each player, kept so that a tap can stop it; 0 until
    // the first clip plays.
    std::array<unsigned, kPlayerCount> clipIds{};
    DoubledFigure cat;
    engine::Sprite* catShadow = nullptr;
    engine::ParticleSystemQuad* sleepParticle = nullptr;
    // Counts timer firings while the cat is awake; a yawn or a tap on the cat sets it back to 0.
    int yawnCounter = 0;
    // Set by checkFinish or buildReplayState and never cleared, so a cat that sleeps stays asleep
    // for this scene's life.
    bool catAsleep = false;
    // One-based; buildScene replaces the starting value with a random 1 to 3.
    int hintPlayer = 1;
};
