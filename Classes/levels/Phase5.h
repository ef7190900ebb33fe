/*
 * Keeps the state of a level driven by tags, timers and touches. mosquito_Move sends active
 * mosquitoes wandering or to a free bite, and onTouchesBegan picks a swat, the tube, the blob, the
 * net or the elephant by tag, visibility and running actions. Progress passes through shared
 * state: killCount at 5 brings the tube, bite marks rubbed down to opacity 0 schedule the net, and
 * two visible full curtains start the finale. A mark's tag holds the number of the mosquito that
 * took it and its opacity tells whether it shows, so both must change in step with the mosquitoes.
 */
#pragma once

#include <array>

#include "levels/DoubledFigure.h"
#include "levels/LevelScene.h"

namespace engine {
class ParticleSystemQuad;
class Scene;
class SkeletonAnimation;
class Sprite;
}

class HintAnimation;
class SettingPanal;
class SkeletonSprite;

// The running level 5's panel.
extern SettingPanal* setting_phase_5;

// Level 5: the elephant POM POM, whom mosquitoes keep biting. The child swats five mosquitoes
// with the hand, rubs ointment on every bite, pulls the two halves of the net shut, and the
// elephant falls asleep before the level fades back to the map.
class Phase5 : public LevelScene {
public:
    // One more than kHuntLength, so a mosquito can be left over when the hunt ends;
    // callOffRemainingMosquitoes deals with it.
    static constexpr int kMosquitoCount = 6;
    static constexpr int kBiteCount = 5;

    // A mosquito's tag is its state.
    static constexpr int kWaiting = 1;
    // The values are compared by order as well as for equality: below kActive counts as waiting,
    // and below kSwatted can still be hit. A new state has to fit into that order.
    static constexpr int kActive = 10;
    static constexpr int kBiting = 20;
    static constexpr int kSwatted = 30;
    // A half curtain's tag.
    static constexpr int kCurtainAway = 0;
    static constexpr int kCurtainReady = 10;
    static constexpr int kCurtainPulled = 20;
    // The elephant's tag: as built, then around a tap while it sleeps.
    static constexpr int kElephantAtBuild = 0;
    // While the body carries this tag a further tap on the sleeping elephant is ignored;
    // kElephantReady lets taps in again.
    static constexpr int kElephantStirring = 10;
    static constexpr int kElephantReady = 11;

    static constexpr float kTimerInterval = 1.0f;
    static constexpr float kUnlockDelay = 2.5f;
    static constexpr int kSadAfterSeconds = 29;
    static constexpr int kHuntLength = 5;        // swats that end the hunt
    // Swats 1, 2 and 3 each schedule a newcomer; the fourth and fifth do not.
    static constexpr int kNewcomerSwats = 3;     // swats after which a waiting mosquito comes in
    static constexpr float kNewcomerDelay = 2.0f;
    // Outlasts what a swat shows: the hand is hidden again by 1.45 s at the latest and the
    // mosquito has fallen by 2 s, so the next swat finds the shared hand free.
    static constexpr float kSwatLock = 2.5f;
    // Equal to the tube's 3 s wait plus its 2 s slide, so input comes back as the tube arrives.
    static constexpr float kHuntEndLock = 5.0f;
    static constexpr float kNetDelay = 1.5f;
    static constexpr float kLeaveDelay = 3.5f;

    // Parked nodes wait here, far outside the canvas.
    static constexpr engine::Vec2 kParked{10000, 10000};

    Phase5();
    static Phase5* create();
    static engine::Scene* scene();

    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchesMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchesEnded(engine::Touch* touch, engine::Event* event) override;

    // The default argument lets these timer callbacks be called directly too.
    void char_Sad_Counter(float dt = 0);
    void char_Random_Anim(float dt = 0);
    void mosquito_Move(float dt = 0);
    void new_Mosquito_Come(float dt = 0);
    void half_Curtain_Come(float dt = 0);
    void view_Done(float dt = 0);

    // Mosquitoes are numbered 1 to 6, bites 1 to 5, as the level's tables number them.
    engine::SkeletonAnimation* getMosquito(int j) const { return mosquito[j - 1]; }
    // No range check: k must be 1 to 5. The 0 that firstFreeBite returns for "none" would index -1
    // here.
    SkeletonSprite* getInjury(int k) const { return injury[k - 1]; }
    engine::Vec2 getBiteSpot(int k) const { return biteSpot[k - 1]; }
    HintAnimation* getHint(int k) const { return hint[k - 1]; }
    engine::SkeletonAnimation* getElephant() const { return elephant.body; }
    engine::SkeletonAnimation* getElephantCopy() const { return elephant.copy; }
    engine::Sprite* getBackground() const { return background; }
    engine::Sprite* getHalfCurtainLeft() const { return halfCurtainLeft; }
    engine::Sprite* getHalfCurtainRight() const { return halfCurtainRight; }
    engine::Sprite* getCurtainLeft() const { return curtainLeft; }
    engine::Sprite* getCurtainRight() const { return curtainRight; }
    engine::Sprite* getHand() const { return hand; }
    engine::Sprite* getHandYellow() const { return handYellow; }
    engine::Sprite* getTube() const { return tube; }
    engine::Sprite* getCream() const { return cream; }
    engine::Sprite* getCreamBlob() const { return creamBlob; }
    engine::ParticleSystemQuad* getRubParticle() const { return rubParticle; }
    engine::ParticleSystemQuad* getSleepParticle() const { return sleepParticle; }
    engine::Sprite* getPointerHand() const { return pointerHand; }
    engine::Sprite* getBiteRing() const { return biteRing; }
    unsigned getFlySoundId() const { return flySoundId; }
    int getFlyTicks() const { return flyTicks; }
    bool getIsSad() const { return isSad; }
    bool getIsFinale() const { return isFinale; }
    int getIdleSeconds() const { return idleSeconds; }
    int getKillCount() const { return killCount; }
    int getIsRubbing() const { return isRubbing; }

protected:
    void buildScene() override;
    void buildIntro() override;
    void buildReplayState() override;
    void widenPictures() override;
    engine::Node* backKeyNode() const override;
    void endSoundLoops() override;

private:
    // Shared by the scene and its play.
    static constexpr float kFlightBase = 200;        // mosquitoes fly at 200 + (random mod 301)
    // A remainder of 0 to 300 on top of the base gives heights from 200 to 500, in design units.
    static constexpr unsigned kFlightSpread = 301;
    static constexpr engine::Vec2 kTubeAway{1500, 350};
    static constexpr const char* kTubePicture = "Phs5_Tube.png";
    static constexpr const char* kHandPicture = "Phs5_Hand_Kill_Mosquito.png";
    static constexpr int kRingBite = 5;   // its ring follows the trunk; the others' rings stay on their spot
    static constexpr int kSleepingLoopTag = 0x5A55;
    static float mirrored(float scaleX);
    static engine::Vec2 closedCurtainLeft();
    static engine::Vec2 closedCurtainRight();

    void buildOverlays();
    void buildRoom();
    void buildMosquitoes();
    void placeFirstMosquitoes();
    void buildBites();
    void startPlayTimers();
    void buildTools();
    void buildNet();
    void buildPointer();

    void moveMosquito(int j);
    void wander(int j);
    void flyToBite(int j);
    // Returns the lowest bite number whose mark has a tag of 0 or less, or 0 when there is none.
    int firstFreeBite() const;
    void swat(int j);
    void fingerSwat(int j);
    void slap(int j);
    // Drops the bites this mosquito has taken but that do not show yet; marks already visible stay
    // for the ointment.
    void callOffHiddenBites(int byMosquito);
    void afterSwat();
    void endHunt();
    void callOffRemainingMosquitoes();
    void hidePointer();
    void squeezeTube();
    void pickUpBlob();
    void pullCurtain(engine::Sprite* half, engine::Sprite* curtain, engine::Vec2 closed);
    void startFinale();
    void stirSleepingElephant();
    void rub();
    void hideBiteRings();
    void stopRubbing();
    void slideHalfCurtainIn(engine::Sprite* half, float distance, const char* frameFormat);
    void runSleepingSound();
    void restartSadCounter();
    bool elephantQueueEmpty() const;

    engine::Sprite* background = nullptr;
    engine::Sprite* backgroundTop = nullptr;
    std::array<HintAnimation*, kBiteCount> hint{};
    // Id of the latest buzz, kept so that endHunt can stop it.
    unsigned flySoundId = 0;
    int flyTicks = 0;
    bool isSad = false;
    bool isFinale = false;
    int idleSeconds = 0;
    // Counts the child's swats. Mosquitoes called off at the end get the tag kSwatted without
    // being counted here.
    int killCount = 0;
    // 1 from picking up the blob until the finger lifts or the last mark is gone, otherwise 0;
    // moves of the finger do nothing while it is 0.
    int isRubbing = 0;
    // Body and copy are given the same animations together, so a change to one must be made to the
    // other.
    DoubledFigure elephant;
    std::array<engine::SkeletonAnimation*, kMosquitoCount> mosquito{};
    engine::Sprite* halfCurtainLeft = nullptr;
    engine::Sprite* halfCurtainRight = nullptr;
    engine::Sprite* curtainLeft = nullptr;
    engine::Sprite* curtainRight = nullptr;
    std::array<SkeletonSprite*, kBiteCount> injury{};
    // Stored in scene units: the play code uses these points without scaling them again.
    std::array<engine::Vec2, kBiteCount> biteSpot{};
    engine::Sprite* hand = nullptr;
    engine::Sprite* handYellow = nullptr;
    engine::Sprite* tube = nullptr;
    engine::Sprite* cream = nullptr;
    engine::Sprite* creamBlob = nullptr;
    engine::ParticleSystemQuad* rubParticle = nullptr;
    engine::ParticleSystemQuad* sleepParticle = nullptr;
    engine::Sprite* pointerHand = nullptr;
    engine::Sprite* biteRing = nullptr;
};
