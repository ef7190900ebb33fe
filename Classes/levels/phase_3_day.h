#pragma once

#include <array>

#include "levels/HippoRoom.h"

namespace engine {
class Animation;
class ParticleSystemQuad;
class Scene;
class Sprite;
}

class ParticleSetup;
class SettingPanal;

// The running hot room's panel and celebration layer.
extern SettingPanal* setting_phase_3_day;
extern ParticleSetup* phase_3_parti;

// Level 3's hot room: a sweating hippo in bed. The towel wipes its 13 sweat drops, then the leaf
// heals its 19 itch marks; the hippo is happy, falls asleep and the level fades back to the map.
class phase_3_day : public HippoRoom {
public:
    static constexpr int kDropCount = 13;
    static constexpr int kMarkCount = 19;

    // What the finger holds.
    static constexpr int kNoTool = 0;
    static constexpr int kTowel = 1;
    static constexpr int kLeaf = 2;

    // Which tool the room waits for; a tool is picked up only during its own step.
    enum class Step { Towel, Leaf, Done };

    static constexpr float kEntryLock = 7.5f;
    static constexpr float kTowelEndLock = 2.5f;
    static constexpr float kLeafReturnLock = 0.5f;
    static constexpr float kLeaveDelay = 4.2f;
    static constexpr float kSoundLatch = 1.0f;

    phase_3_day();
    static phase_3_day* create();
    static engine::Scene* scene();

    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchesMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchesEnded(engine::Touch* touch, engine::Event* event) override;

    // Timers.
    void sad_animation(float dt = 0);
    void sad_right_step(float dt = 0);
    void happy_aniamtion(float dt = 0);
    void sleeping_aniamtion(float dt = 0);
    void vocal_method(float dt = 0);
    void wipe_images(float dt = 0);

    // Drops are numbered 1 to 13 and marks 1 to 19; null before they are built.
    engine::Sprite* getDrop(int drop) const { return sweatDrops[drop - 1]; }
    engine::Sprite* getMark(int mark) const { return itchMarks[mark - 1]; }
    engine::Sprite* getTowel() const { return towelSprite; }
    engine::Sprite* getLeaf() const { return leafSprite; }
    engine::Sprite* getLamp() const { return lightSprite; }
    engine::Sprite* getBackground() const { return backgroundSprite; }
    int getHeldTool() const { return heldTool; }
    Step getStep() const { return step; }
    int getWipedDrops() const { return wipedDrops; }
    int getHealedMarks() const { return healedMarks; }

protected:
    void buildScene() override;
    void buildIntro() override;
    void buildReplayState() override;
    void widenPictures() override;
    engine::Node* backKeyNode() const override;

private:
    void buildRoom();
    void buildTools();
    void buildHippo();
    void drop_images();
    void chnage_texture_leaf();

    void holdTool(int tool);
    void moveTowel(engine::Vec2 finger);
    void moveLeaf(engine::Vec2 finger);
    void wipeDrop(int i);
    void healMark(int i);
    void playToolSound(const char* file);
    void endTowelStep();
    void endLeafStep();
    void returnTowel();
    void returnLeaf();
    void slideIn(engine::Sprite* tool) const;
    void slideOut(engine::Sprite* tool) const;

    engine::Sprite* backgroundSprite = nullptr;
    engine::Sprite* backBgSprite = nullptr;
    engine::Sprite* lightSprite = nullptr;
    std::array<engine::Sprite*, kDropCount> sweatDrops{};
    std::array<engine::Sprite*, kMarkCount> itchMarks{};
    std::array<bool, kDropCount> dropWiped{};
    std::array<bool, kMarkCount> markHealed{};
    engine::Sprite* towelSprite = nullptr;
    engine::Sprite* leafSprite = nullptr;
    int heldTool = kNoTool;
    engine::Sprite* shoesSprite1 = nullptr;
    engine::Sprite* shoesSprite2 = nullptr;
    int hippoReacting = 0;
    unsigned voiceId = 0;
    int voiceStep = 0;
    unsigned toolSoundId = 0;
    // Progress is counted, not read from opacities, which pass every value while they fade.
    Step step = Step::Towel;
    int wipedDrops = 0;
    int healedMarks = 0;
};
