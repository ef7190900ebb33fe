// Level 2's moon dream: the water, the moon with the raccoon on it, the bobbing star, and the
// way back to level 2 once the raccoon sleeps.

#include "levels/phase_2_moon.h"

#include <cstdio>

#include "engine/Actions.h"
#include "engine/ParticleSystem.h"
#include "engine/Ref.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "kit/Globals.h"
#include "kit/Helpers.h"
#include "kit/SceneWith.h"
#include "kit/SetAnimation.h"
#include "kit/SoundAction.h"
#include "levels/Phase2_Main.h"

using engine::Vec2;

// Builds a night scene over water and then lets two kinds of tap drive it. buildScene has to place
// the moon before the raccoon, which hangs on it as a child, and has to record starHome before
// star_effect bobs the star around it. A tap on the star runs tapStar, after which star_effect
// takes up the bob again; a tap on the raccoon runs rockRaccoon, which schedules view_Done to
// leave for Phase2_Main. Both taps clear skySprite's actions and queue their later sounds there,
// so a new tap replaces a sound still waiting.
SettingPanal* setting_Phase2_Moon = nullptr;

namespace {

constexpr LevelScene::Frame kFrame{
    .level = 0,   // which_level stays 2
    .panelGlobal = &setting_Phase2_Moon,
    .panelShift = LevelScene::PanelShift::ToLeftEdge,
    .celebrationGlobal = nullptr,
    .celebrationZOrder = 1000,
    .hintZOrder = LevelScene::kNoHint,
    .edgeInset = LevelScene::kInsetUnchanged,
    .layerTouchSwitch = true,
    .finishedFlag = nullptr,
    .finale = {},
};

constexpr float kWideFactor = 1.3f;
constexpr const char* kOpeningVoice = "TAP ON THE MOON TO MAKE IT ROCK .mp3";
constexpr float kOpeningDelay = 0.5f;
constexpr float kOpeningLength = 4.0f;

// The water's frames, shown one after another for ever under the moon and under the star.
constexpr const char* kWaterFrame = "phase_2_moon_water-ani0%d.png";
// The number follows a literal 0 in kWaterFrame, so 1 to 3 name ani01 to ani03; a tenth frame
// would come out as ani010.
constexpr int kWaterFrames = 3;
constexpr float kWaterFrameDelay = 0.5f;

// Build rows, design points unless said.
constexpr Vec2 kWaterAt{511, 65};
constexpr Vec2 kWaterRippleAt{535, 44};
constexpr Vec2 kMoonAt{519, 394};
constexpr Vec2 kMoonShadowAt{349, -25};   // the moon's own units
constexpr Vec2 kRaccoonOnMoon{354, -10};  // the moon's own units, times the design scale
constexpr float kRaccoonScale = 0.8f;     // mirrored
constexpr int kRaccoonZOrder = 5;
constexpr Vec2 kSleepZAt{600, 590};
constexpr int kSleepZOrder = 10;
constexpr Vec2 kStarAt{132, 150};
constexpr Vec2 kStarRippleAt{130, 63};

constexpr const char* kOpenEyes = "Sleeping_On_Moon_Open_Eye";
constexpr const char* kRocking = "Sleeping_On_Moon_Rotation";
constexpr const char* kAsleep = "Sleeping_On_Moon";
constexpr const char* kSplash = "Star Fall in Water.mp3";
constexpr float kSplashLength = 1.0f;
constexpr const char* kFinalSleep = "Raccoon_Final_Sleeping.mp3";
constexpr float kFinalSleepLength = 1.0f;
constexpr float kFinalSleepTail = 1.0f;

// Each call makes its own animation, so the two ripples run independently. Three frames at 0.5 s
// make a loop of 1.5 s.
void runWaterFrames(engine::Sprite* sprite) {
    if (!sprite) return;
    engine::Animation* frames = engine::Animation::create();
    for (int i = 1; i <= kWaterFrames; ++i) {
        char file[64];
        std::snprintf(file, sizeof file, kWaterFrame, i);
        frames->addSpriteFrameWithFile(file);
    }
    frames->setDelayPerUnit(kWaterFrameDelay);
    sprite->stopAllActions();
    sprite->runAction(engine::RepeatForever::create(engine::Animate::create(frames)));
}

} // namespace

phase_2_moon::phase_2_moon() : LevelScene(kFrame) {}

phase_2_moon* phase_2_moon::create() {
    return engine::createAutoreleased<phase_2_moon>();
}

engine::Scene* phase_2_moon::scene() {
    return sceneWith<phase_2_moon>();
}

void phase_2_moon::buildScene() {
    buildWater();
    buildMoon();
    set_charcter();

    const DesignScale design = designScale();
    starSprite = addPicture(this, "phase_2_moon_star.png", design.point(kStarAt.x, kStarAt.y), designScaleVec());
    // Read once, before the bob starts, because later the sprite's position is only a moment of a
    // bob or a jump.
    if (starSprite) starHome = starSprite->getPosition();
    star_effect();
    starRipple = addPicture(this, "phase_2_moon_water-ani01.png", design.point(kStarRippleAt.x, kStarRippleAt.y),
                            designScaleVec());
    runWaterFrames(starRipple);

    // Run on the layer itself, so the taps, which clear the sky's actions, do not cut the opening
    // voice.
    runAction(engine::Sequence::create(wait(kOpeningDelay), SoundAction::create(kOpeningVoice, kOpeningLength)));
    lockInput(kUnlockDelay);
}

void phase_2_moon::buildWater() {
    const DesignScale design = designScale();
    const Vec2 full = designScaleVec();
    skySprite = addPicture(this, "phase_2_moon_sky.png", {My_ScreenSize.width / 2, My_ScreenSize.height / 2}, full);
    waterSprite = addPicture(this, "phase_2_moon_water.png", design.point(kWaterAt.x, kWaterAt.y), full);
    waterRipple =
        addPicture(this, "phase_2_moon_water-ani01.png", design.point(kWaterRippleAt.x, kWaterRippleAt.y), full);
    runWaterFrames(waterRipple);
}

// The moon picture itself is not drawn (opacity 0); its shadow and the raccoon are.
void phase_2_moon::buildMoon() {
    const DesignScale design = designScale();
    moonSprite = addPicture(this, "phase_2_moon_moon.png", design.point(kMoonAt.x, kMoonAt.y), designScaleVec());
    if (!moonSprite) return;
    // The sprite has to stay in the scene even though it cannot be seen: it is the raccoon's
    // parent and the space in which onRaccoon tests a touch.
    moonSprite->setOpacity(0);
    moonShadow = addPicture(moonSprite, "phase_2_moon_water-shadow.png", kMoonShadowAt, {1, 1}, -1);
}

void phase_2_moon::set_charcter() {
    const DesignScale design = designScale();
    raccoon = engine::SkeletonAnimation::createWithFile("Raccoon_Side_View.json", "Raccoon_Side_View.atlas", 1.0f);
    if (raccoon && moonSprite) {
        // Unlike the shadow, which uses plain moon units, the raccoon's place and size carry the
        // design scale here as well as being children of the moon. Moving it means checking more
        // than one screen size.
        raccoon->setPosition(design.point(kRaccoonOnMoon.x, kRaccoonOnMoon.y));
        raccoon->setScale(-kRaccoonScale * design.sx, kRaccoonScale * design.sy);
        moonSprite->addChild(raccoon, kRaccoonZOrder);
        raccoon->setAnimation(kAnimationTrack, kOpenEyes, true);
    }
    // One factor for both axes keeps the effect's shape where the x and y design scales differ.
    // rockRaccoon restarts it.
    sleepParticle = addParticles(this, "New_Z_partical.plist", design.point(kSleepZAt.x, kSleepZAt.y),
                                 {design.mean(), design.mean()}, kSleepZOrder, false);
}

// Only the backdrop is stretched. The star and the raccoon keep their size, and so do the boxes
// that taps are tested against.
void phase_2_moon::widenPictures() {
    widenX(skySprite, kWideFactor);
    widenX(waterSprite, kWideFactor);
}

engine::Node* phase_2_moon::backKeyNode() const {
    return skySprite;
}

// The star bobs from its one home, wherever a jump left it, so taps never move the bob.
void phase_2_moon::star_effect(float) {
    if (!starSprite) return;
    starSprite->stopAllActions();
    // With a y scale of 1 the star moves between its home and 15 below it, 1.5 s each way. The
    // first leg starts from wherever the star is.
    const Vec2 low = starHome - Vec2(0, kStarBobDepth * designScale().sy);
    starSprite->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::MoveTo::create(kStarBobTime, low), engine::MoveTo::create(kStarBobTime, starHome))));
}

bool phase_2_moon::onTouchesBegan(engine::Touch*, engine::Event*) {
    PrintAllAnimation(raccoon);
    // The star is tested first, so a point inside both boxes counts as the star's.
    if (starSprite && starSprite->getBoundingBox().containsPoint(touchLocation)) {
        tapStar();
    } else if (onRaccoon(touchLocation)) {
        rockRaccoon();
    }
    return true;
}

// The raccoon's box is in the moon picture's space; the touch is taken there too.
bool phase_2_moon::onRaccoon(Vec2 point) const {
    if (!raccoon || !moonSprite) return false;
    // Going through world space takes the moon's own position and scale out of the point, so it
    // can be compared with the child's box.
    const Vec2 onMoon = moonSprite->convertToNodeSpace(convertToWorldSpace(point));
    return raccoon->getBoundingBox().containsPoint(onMoon);
}

void phase_2_moon::tapStar() {
    TapSound();
    starSprite->stopAllActions();
    // The bob has to be stopped first, or its move and the jump would both set the position. The
    // jump ends where it began, even halfway through a bob.
    starSprite->runAction(engine::JumpTo::create(kStarJumpTime, starSprite->getPosition(),
                                                 kStarJumpHeight * designScale().sx, 1));
    if (skySprite) {
        skySprite->stopAllActions();
        skySprite->runAction(engine::Sequence::create(wait(kStarJumpTime), SoundAction::create(kSplash, kSplashLength)));
    }
    // The jump takes 1.0 s, so the star rests 0.1 s before it bobs again. The lock lasts as long,
    // which keeps a second tap from landing in mid-jump.
    scheduleOnce(&phase_2_moon::star_effect, kStarRest);
    lockInput(kStarRest);
}

// Rocked twice, the raccoon sleeps; the return to level 2 stays timed from the first tap.
void phase_2_moon::rockRaccoon() {
    TapSound();
    raccoon->stopAllActions();
    raccoon->clearTracks();
    // The length is read from the skeleton, so the two rocks and the sleep that follows stay in
    // step with the animation.
    const float rock = GetAnimationDuration(raccoon, kRocking);
    raccoon->runAction(engine::Sequence::create(
        SetAnimation::create(raccoon, kRocking, false), wait(rock), SetAnimation::create(raccoon, kRocking, false),
        wait(rock), SetAnimation::create(raccoon, kAsleep, true)));
    if (skySprite) {
        skySprite->stopAllActions();
        skySprite->runAction(engine::Sequence::create(wait(2 * rock), SoundAction::create(kFinalSleep, kFinalSleepLength),
                                                      SoundAction::create(kFinalSleep, kFinalSleepLength),
                                                      wait(kFinalSleepTail)));
    }
    restartParticles(sleepParticle);
    // This delay is fixed and does not follow the animation. With a rock of 1.5 s the raccoon
    // sleeps at 3 s and the scene leaves at 5.5 s; a longer rock eats into the sleep, so the two
    // need changing together.
    scheduleOnce(&phase_2_moon::view_Done, kReturnDelay);
}

void phase_2_moon::view_Done(float) {
    // Set before the scene change is asked for, so it already holds when Phase2_Main is entered.
    Is_Phase2_SubView = true;
    leaveToScene(&Phase2_Main::scene, kReturnFade, LeaveCuts::Nothing);
}
