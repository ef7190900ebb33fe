/*
 * Declares a scene driven by taps on top of LevelScene. The base reaches it through the protected
 * overrides, which build the pictures, widen them and name the node for the back key. Node
 * pointers and progress live in private fields, and read-only getters expose some of them to
 * outside code.
 */
#pragma once

#include "levels/LevelScene.h"

namespace engine {
class ParticleSystemQuad;
class Scene;
class SkeletonAnimation;
class Sprite;
}

class SettingPanal;

// The running tree scene's panel.
extern SettingPanal* setting_Phase2_Tree;

// Level 2's tree dream: hide and seek in a landscape with a big tree and two windmills. The
// raccoon hides at three places in turn; found the third time it runs to the tree, falls asleep
// there and the scene hands level 2 back.
class phase_2_tree : public LevelScene {
public:
    static constexpr int kPlaces = 3;
    static constexpr float kUnlockDelay = 4.5f;
    static constexpr float kReturnFade = 1.0f;
    static constexpr float kPraiseDelay = 0.1f;
    static constexpr float kFoundSlack = 0.25f;
    static constexpr float kClosingDelay = 2.5f;
    static constexpr float kClosingLength = 5.0f;
    static constexpr float kSleepParticleDelay = 3.0f;

    phase_2_tree();
    static phase_2_tree* create();
    static engine::Scene* scene();

    // Of the three touch handlers that phase_3_day overrides, this scene overrides just this one,
    // so it adds nothing of its own for drags or lifted fingers.
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;

    void set_charcter();
    // The default dt lets the same method serve as a timer callback and as a plain call; a plain
    // call passes 0, so dt is no measure of elapsed time there.
    void char_pos(float dt = 0);
    void vocal_main_sound(float dt = 0);
    void reset_Sleep_Particle(float dt = 0);
    void view_Done(float dt = 0);

    engine::Sprite* getSky() const { return skySprite; }
    // There is no range check: 1 gives the first windmill's blades and any other number the
    // second's, so getBlades(0) and getBlades(2) return the same sprite.
    engine::Sprite* getBlades(int windmill) const { return windmill == 1 ? windmillBlades1 : windmillBlades2; }
    engine::SkeletonAnimation* getRaccoon() const { return raccoon; }
    engine::SkeletonAnimation* getSideRaccoon() const { return sideRaccoon; }
    engine::ParticleSystemQuad* getSleepParticle() const { return sleepParticle; }
    int getHidePlace() const { return hidePlace; }
    unsigned getVoiceId() const { return voiceId; }

protected:
    void buildScene() override;
    void widenPictures() override;
    engine::Node* backKeyNode() const override;

private:
    void buildLandscape();
    void buildWindmills();
    void hideAt(int place);
    void spinWindmills();
    void findRaccoon();
    void firstFind();
    void secondFind();
    void lastFind();

    // The node pointers start as null, so a getter called before the scene is built returns null.
    engine::Sprite* skySprite = nullptr;
    engine::Sprite* mountainFront = nullptr;
    engine::Sprite* mountainBack = nullptr;
    engine::Sprite* plantSprite = nullptr;
    engine::Sprite* treeSprite = nullptr;
    engine::ParticleSystemQuad* petalParticle = nullptr;
    engine::Sprite* windmillHub1 = nullptr;
    engine::Sprite* windmillStick1 = nullptr;
    engine::Sprite* windmillBlades1 = nullptr;
    engine::Sprite* windmillHub2 = nullptr;
    engine::Sprite* windmillStick2 = nullptr;
    engine::Sprite* windmillBlades2 = nullptr;
    engine::SkeletonAnimation* raccoon = nullptr;
    engine::SkeletonAnimation* sideRaccoon = nullptr;
    engine::ParticleSystemQuad* sleepParticle = nullptr;
    int hidePlace = 0;
    unsigned voiceId = 0;
    int voiceStep = 0;
};
