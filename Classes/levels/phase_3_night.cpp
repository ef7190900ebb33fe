/*
 * Runs a tap game in a cold bedroom: once the fire is lit and the blanket is on, in either order,
 * five body-part prompts follow and the hippo falls asleep. A tap that advances the game changes
 * sprites and counters at once, then puts its follow-up on a one-shot timer set to the length of
 * the animation just started, so progress runs along a chain of timers with input locked around
 * them. Part of the state lives in sprite opacities: the wood's tells whether it burns, the
 * blanket's how far the prompts have got. The flag level_complted_3 makes a rebuilt scene start
 * with the hippo asleep.
 */
#include "levels/phase_3_night.h"

#include "engine/Actions.h"
#include "engine/ParticleSystem.h"
#include "engine/Ref.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "kit/Globals.h"
#include "kit/Helpers.h"
#include "kit/ParticleSetup.h"
#include "kit/SceneWith.h"
#include "kit/SetAnimation.h"
#include "kit/SkeletonSprite.h"
#include "kit/SoundAction.h"

using engine::Vec2;
using namespace hippo_room;

SettingPanal* setting_phase_3_night = nullptr;
ParticleSetup* phase_3_night_parti = nullptr;

namespace {

// Takes the addresses of the two globals, not their values, so it can be a compile-time constant
// although both pointers start out null.
constexpr LevelScene::Frame kFrame = frame(&setting_phase_3_night, &phase_3_night_parti, false);

// The build table, in design points.
constexpr Vec2 kWindowAt{926, 593};
constexpr Vec2 kSnowAt{512, 768};
constexpr Vec2 kParkedAt{10000, 10000};   // raw layer point, out of sight
constexpr int kBurstZOrder = 20;
constexpr Vec2 kRoomAt{512, 384};
constexpr Vec2 kBlanketAt{264, 50};
// Anchored at the middle of the bottom edge, so the squash in buildIntro lowers the top of the
// blanket while its base stays put.
constexpr Vec2 kBlanketAnchor{0.5f, 0};
constexpr int kBlanketZOrder = 10;
constexpr const char* kUpPart = "phase 03_night_up-part.png";
constexpr int kUpPartZOrder = 10;
constexpr Vec2 kHippoAt{297, -370};
constexpr Vec2 kWoodAt{808, 150};
constexpr Vec2 kWoodAnchor{0.5f, 0.1f};
constexpr int kWoodZOrder = 5;
// The flames and their glow, in the wood's own units; drawn at y scale 0 until the fire burns.
constexpr Vec2 kFireAt{136, 120};
// With the anchor at 0.35 of the height, 65% of the picture lies above it, so the flames grow
// mostly upward when the y scale goes from 0 to 1.
constexpr Vec2 kFireAnchor{0.5f, 0.35f};
constexpr Vec2 kGlowAt{136, 85};
constexpr Vec2 kGlowAnchor{0.5f, 0.25f};
constexpr float kFireGrow = 0.5f;

constexpr const char* kFireFrames = "phase 03_night_fire%d.png";
constexpr int kFireFrameCount = 3;
constexpr float kFireFrameTime = 0.1f;

// The hint hand rides the hippo's right hand and pulses.
constexpr const char* kHintPicture = "Indication.png";
constexpr const char* kHintBone = "R_Hand_2";
constexpr Vec2 kHintOffset{13, 0};
constexpr float kHintPulseScale = 0.7f;
constexpr float kHintPulseStep = 0.25f;

// Tools waiting to be used pulse.
constexpr float kBlanketSquash = 0.8f;
constexpr float kBlanketSquashTime = 0.5f;
constexpr float kBlanketPause = 2.5f;
constexpr float kWoodPulseScale = 0.8f;
constexpr float kWoodPulseStep = 0.25f;

constexpr float kIntroPause = 0.5f;
constexpr const char* kIntroVoice = "RONNIE IS UNABLE TO SLEEP AS HIS ROOM IS REALLY COLD .mp3";
constexpr float kIntroVoiceLength = 6.0f;
constexpr const char* kFireVoice = "IGNITE THE FIRE PLACE TO MAKE RONNIE FEEL WARM .mp3";
constexpr float kFireVoiceLength = 1.5f;

// vocal_method's lines, by voiceStep 1 to 3.
constexpr const char* kVoices[] = {
    "COVER HIM WITH THE BLANKET .mp3",
    "FINALLY THE ROOM SEEMS TO BE NICE AND .mp3",
    "LET'S PLAY SOMETIME WITH RONNIE BEFORE WE GO TO SLEEP .mp3",
};
constexpr int kBlanketVoice = 1;
constexpr int kWarmVoice = 2;
constexpr int kPlayVoice = 3;

constexpr const char* kAmbience = "Night ambiance.mp3";
constexpr const char* kColdSound = "Hippo_Cold.mp3";
constexpr const char* kFireSound = "Touch Fire.mp3";

constexpr const char* kCold = "Cold";
constexpr const char* kColdUnderBlanket = "Cold2";
constexpr const char* kBlanketOn = "Balnket_On_Character";
constexpr const char* kIdle = "Idle_Wtih_Blanket";
constexpr const char* kIdleBlink = "Idle_Wtih_Blanket_EB";

// all_animation's prompts, by the number of prompts already given.
struct Prompt {
    const char* sound;
    const char* first;
    const char* then;
};
// Entry 0 belongs to zone 1. This table and kZones must keep the same order, or the prompt would
// ask for one part while the tap test accepts another.
constexpr Prompt kPrompts[phase_3_night::kBodyParts] = {
    {"Hippo_R_Hand_Move.mp3", "R_Hand_Move_Step_1", "R_Hand_Move_Step_2"},
    {"Hippo_R_Hand_Leg_Move.mp3", "R_Hand_Leg_Move_Step_1", "R_Hand_Leg_Move_Step_2"},
    {"Hippo_L_Hand_Move.mp3", "L_Hand_Move_Step_1", "L_Hand_Move_Step_2"},
    {"Hippo_L_Leg_Move.mp3", "L_Leg_Move_Step_1", "L_Leg_Move_Step_2"},
    {"Hippo_Hand_Move_On_Blanket.mp3", "Hand_Move_On_Blanket_Step_1", "Hand_Move_On_Blanket_Step_2"},
};

// The body-part zones 1 to 5: design rectangles (left, bottom, width, height) and the answer.
struct Zone {
    engine::Rect rect;
    const char* answer;
};
// The rectangles do not overlap: the upper right one starts at y 308, the one below it ends at 179
// + 100 = 279. A tap can therefore match one part at most.
constexpr Zone kZones[phase_3_night::kBodyParts] = {
    {{365, 308, 100, 100}, "R_Hand_Move_Step_3"},           // right hand
    {{365, 179, 100, 100}, "R_Hand_Leg_Move_Step_3"},       // right hand and leg
    {{113, 313, 100, 100}, "L_Hand_Move_Step_3"},           // left hand
    {{42, 178, 100, 100}, "L_Leg_Move_Step_3"},             // left leg
    {{184, 195, 150, 100}, "Hand_Move_On_Blanket_Step_3"},  // hand on the blanket
};

// Each half takes the given seconds, so a full pulse lasts twice that. It ends at the plain design
// scale, so it suits only nodes that rest at that scale.
engine::ActionInterval* scaleAndBack(float seconds, Vec2 to) {
    const DesignScale design = designScale();
    return engine::Sequence::create(engine::ScaleTo::create(seconds, to.x, to.y),
                                    engine::ScaleTo::create(seconds, design.sx, design.sy));
}

// A picture that failed to load counts as not hit, so tapWood and tapBlanket can use their sprite
// after this test without checking for null.
bool holds(const engine::Node* node, Vec2 point) {
    return node && node->getBoundingBox().containsPoint(point);
}

} // namespace

phase_3_night::phase_3_night() : HippoRoom(kFrame) {}

phase_3_night* phase_3_night::create() {
    return engine::createAutoreleased<phase_3_night>();
}

engine::Scene* phase_3_night::scene() {
    return sceneWith<phase_3_night>();
}

engine::Rect phase_3_night::zoneRect(int k) {
    const DesignScale design = designScale();
    const engine::Rect& rect = kZones[k - 1].rect;
    return {rect.origin.x * design.sx, rect.origin.y * design.sy, rect.size.width * design.sx,
            rect.size.height * design.sy};
}

void phase_3_night::buildScene() {
    buildWindowAndRoom();
    buildBed();
    set_charcter();
    buildFireplace();
    buildSleepZs();
}

void phase_3_night::buildWindowAndRoom() {
    const Vec2 full = designScaleVec();
    backBgSprite = addPicture(this, "phase 03_night_back-bg.png", designScale().point(kWindowAt), full);
    snowParticle = addParticles(this, "New_Snow_Falling.plist", designScale().point(kSnowAt), full, 0, true);
    // Created once and parked off-screen; tapWood restarts it and moves it to the tapped point
    // instead of creating a new burst for each tap.
    tapBurst = addParticles(this, "Tree_Touch.plist", kParkedAt, full, kBurstZOrder, true);
    backgroundSprite = addPicture(this, "phase 03_night_bg.png", designScale().point(kRoomAt), full);
    buildPopup();
}

void phase_3_night::buildBed() {
    const Vec2 full = designScaleVec();
    buildBedPieces();
    blanketSprite = addPicture(this, "phase 03_night_bencat.png", designScale().point(kBlanketAt), full, kBlanketZOrder);
    if (blanketSprite) {
        blanketSprite->setAnchorPoint(kBlanketAnchor);
        // This opacity is game state: tapBlanket accepts the blanket only at exactly this value,
        // so fading the sprite would also break the progress count.
        blanketSprite->setOpacity(kBlanketOnBench);
    }
    upPartSprite = addPicture(this, kUpPart, designScale().point(kBackPartAt), full, kUpPartZOrder);
}

void phase_3_night::set_charcter() {
    hippo = HippoFigure::load(this, kHippoAt);
    hippo.setBlanketAlpha(0);
    if (level_complted_3 == 1) {
        hippo.play(kSleepWithBlanket, true);
    } else {
        // Called directly, not by a timer. The blanket is still on the bench, so this picks the
        // plain Cold loop and starts its sound.
        cold_aniamtion();
    }
    // Without a skeleton there is no bone to hang the hint on. hintHand then stays null, and the
    // code that uses it later tests for that.
    if (!hippo.body) return;

    hintHand = SkeletonSprite::create(kHintPicture, hippo.body);
    if (!hintHand) return;
    hintHand->AttachBone(kHintBone, kHintOffset.x, kHintOffset.y);
    hintHand->CanUpdatePosition(true);
    hintHand->CanUpdateRotation(true);
    // The pulse below drives the hand's scale, so the bone must not set it as well.
    hintHand->CanUpdateScaling(false);
    hintHand->setVisible(false);
    hintHand->stopAllActions();
    // The pulse runs even while the hand is hidden, so showing it later takes only
    // setVisible(true).
    hintHand->runAction(engine::RepeatForever::create(
        scaleAndBack(kHintPulseStep, scaled(designScaleVec(), kHintPulseScale))));
}

void phase_3_night::buildFireplace() {
    const Vec2 full = designScaleVec();
    woodSprite = addPicture(this, "phase 03_night_wood.png", designScale().point(kWoodAt), full, kWoodZOrder);
    if (!woodSprite) return;
    woodSprite->setAnchorPoint(kWoodAnchor);
    woodSprite->setOpacity(255);
    // As a child of the wood it inherits the design scale, so its own full size is 1, not the
    // design scale. The y scale of 0 flattens it until startFire.
    fireSprite = addPicture(woodSprite, "phase 03_night_fire1.png", kFireAt, {1, 0});
    if (fireSprite) fireSprite->setAnchorPoint(kFireAnchor);
    glowSprite = addPicture(woodSprite, "phase 03_night_glow.png", kGlowAt, {1, 0});
    if (glowSprite) glowSprite->setAnchorPoint(kGlowAnchor);
}

void phase_3_night::widenPictures() {
    widenX(backgroundSprite, kRoomWideFactor);
    widenX(backBgSprite, kViewWideFactor);
}

engine::Node* phase_3_night::backKeyNode() const {
    return backgroundSprite;
}

void phase_3_night::buildIntro() {
    const DesignScale design = designScale();
    if (blanketSprite) {
        // One round is 0.5 s down, 0.5 s up and a 2.5 s rest, 3.5 s in all.
        blanketSprite->runAction(engine::RepeatForever::create(engine::Sequence::create(
            scaleAndBack(kBlanketSquashTime, {design.sx, kBlanketSquash * design.sy}),
            engine::DelayTime::create(kBlanketPause))));
    }
    if (woodSprite) {
        woodSprite->runAction(
            engine::RepeatForever::create(scaleAndBack(kWoodPulseStep, scaled(designScaleVec(), kWoodPulseScale))));
    }
    lockInput(kEntryLock);
    // The pause and the two voice lengths add up to 0.5 + 6 + 1.5 = 8 s, so the 9 s entry lock
    // outlasts the spoken instructions.
    runAction(engine::Sequence::create(engine::DelayTime::create(kIntroPause),
                                       SoundAction::create(kIntroVoice, kIntroVoiceLength),
                                       SoundAction::create(kFireVoice, kFireVoiceLength)));
    schedule(&phase_3_night::night_ambiyance_sound, kAmbienceInterval, engine::kRepeatForever, kAmbienceFirst);
}

void phase_3_night::buildReplayState() {
    level_complated();
}

// The finished room: the fire burns and the hippo sleeps on; the blanket stays on the bench.
void phase_3_night::level_complated() {
    playLoopedEffect(kSleepSound);
    if (popupBackground) {
        popupBackground->setVisible(true);
        popupBackground->setOpacity(255);
    }
    if (sleepParticle) sleepParticle->setVisible(true);
    restartParticles(sleepParticle);
    // Opacity and fireLit have to change together. With fireLit left at 0, a second tap while the
    // burst is still held would fall through to lightFire and bring the shivering back.
    if (woodSprite) woodSprite->setOpacity(kWoodLit);
    fireLit = 1;
    startFire();
}

void phase_3_night::startFire() {
    for (engine::Sprite* flame : {fireSprite, glowSprite}) {
        if (!flame) continue;
        // Clears any earlier growth or flicker, so calling startFire again does not stack a second
        // loop on the first.
        flame->stopAllActions();
        flame->runAction(engine::ScaleTo::create(kFireGrow, 1, 1));
    }
    if (!fireSprite) return;
    engine::Animation* forward = engine::Animation::create();
    engine::Animation* backward = engine::Animation::create();
    for (int n = 1; n <= kFireFrameCount; ++n) {
        forward->addSpriteFrameWithFile(getFormatedString(kFireFrames, n));
        // The backward strip counts down from the last frame: n = 1 gives frame 3, n = 3 gives
        // frame 1.
        backward->addSpriteFrameWithFile(getFormatedString(kFireFrames, kFireFrameCount + 1 - n));
    }
    forward->setDelayPerUnit(kFireFrameTime);
    backward->setDelayPerUnit(kFireFrameTime);
    // Runs alongside the ScaleTo above, one changing the frame and the other the scale, so the
    // flames flicker while they rise. A round shows 1, 2, 3, 3, 2, 1 and lasts 0.6 s.
    fireSprite->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::Animate::create(forward), engine::Animate::create(backward))));
}

// ---- timers ----

void phase_3_night::cold_aniamtion(float) {
    // The sound loops and only its latest id is kept. Whoever schedules this again must first stop
    // the running loop, as lightFire and putBlanketOn do, or it can no longer be stopped through
    // coldSoundId.
    coldSoundId = playLoopedEffect(kColdSound);
    const bool underBlanket = blanketSprite && blanketSprite->getOpacity() == kBlanketOnHippo;
    hippo.play(underBlanket ? kColdUnderBlanket : kCold, true);
}

void phase_3_night::normal_aniamtion(float) {
    if (!hippo.body) return;
    // Neither animation loops by itself; each is followed by a delay of its own length, so the two
    // alternate until another action or animation takes over.
    hippo.run(engine::RepeatForever::create(engine::Sequence::create(
        SetAnimation::create(hippo.body, kIdle, false), engine::DelayTime::create(hippo.length(kIdle)),
        SetAnimation::create(hippo.body, kIdleBlink, false), engine::DelayTime::create(hippo.length(kIdleBlink)))));
}

void phase_3_night::all_animation(float) {
    // Guards the table: once five prompts have been given there is no entry left to read.
    if (bodyPartStep >= kBodyParts) return;
    const Prompt& prompt = kPrompts[bodyPartStep];
    playEffect(prompt.sound);
    hippo.playThen(prompt.first, prompt.then);
    // Counts prompts given, so after prompt 1 the value is 1 and tapBodyPart starts to accept zone
    // 1.
    ++bodyPartStep;
}

void phase_3_night::happy_aniamtion(float) {
    hippo.play(kHappy, false);
    playEffect(kHappySound);
    const float happy = hippo.length(kHappy);
    // The counter holds prompts, not answers, but this method is scheduled only by an answer, so 5
    // here means that the fifth part has just been tapped.
    if (bodyPartStep == kBodyParts) {
        rescheduleOnce(&phase_3_night::sleeping_aniamtion, happy);
        switchInputOff();
        return;
    }
    rescheduleOnce(&phase_3_night::all_animation, happy);
    // Input comes back half a second after the next prompt starts. By then bodyPartStep has moved
    // on, so the newly asked part can answer.
    lockInput(happy + kAnswerUnlockExtra);
}

void phase_3_night::vocal_method(float) {
    stopEffect(voiceId);
    // Rejects the initial step 0 and anything past the table before the step is turned into an
    // index.
    if (voiceStep < kBlanketVoice || voiceStep > kPlayVoice) return;
    voiceId = playEffect(kVoices[voiceStep - 1]);
}

// Only one line can be waiting. A second request within the delay overwrites voiceStep and
// restarts the timer, so only the later line is spoken.
void phase_3_night::voiceAfterDelay(int step) {
    voiceStep = step;
    rescheduleOnce(&phase_3_night::vocal_method, kVoiceDelay);
}

void phase_3_night::night_ambiyance_sound(float) {
    // The effect is played afresh on each tick; stopping the previous one keeps two copies from
    // overlapping.
    stopEffect(ambienceId);
    ambienceId = playEffect(kAmbience);
}

// Runs once, from whichever tool is used second. It waits for the length of the blanket animation
// in both orders, then gives the first prompt 1.5 s later.
void phase_3_night::check_two_tool() {
    voiceAfterDelay(kPlayVoice);
    const float blanketOn = hippo.length(kBlanketOn);
    rescheduleOnce(&phase_3_night::normal_aniamtion, blanketOn);
    scheduleOnce(&phase_3_night::all_animation, blanketOn + kPromptAfterBlanket);
    // An unlock already pending from the tool's own reaction stands.
    lockInput(blanketOn + kPromptAfterBlanket);
    if (hintHand) {
        // The hint is due 1.8 s after the blanket animation, 0.3 s behind the first prompt. The
        // child may answer within that gap, so the callback checks the state again before showing
        // the hand.
        hintHand->runAction(engine::Sequence::create(engine::DelayTime::create(blanketOn + kHintAfterBlanket),
                                                     engine::CallFunc::create([this] { showHintWhilePromptOpen(); })));
    }
}

// The hand points at the right hand only while that prompt waits for its answer.
void phase_3_night::showHintWhilePromptOpen() {
    // Step 1 means that the first prompt is out, and kBlanketOnHippo that nothing has been
    // answered: the first answer lowers the opacity to 253 and closes this window.
    const bool open = bodyPartStep == 1 && blanketSprite && blanketSprite->getOpacity() == kBlanketOnHippo;
    if (open) hintHand->setVisible(true);
}

void phase_3_night::sleeping_aniamtion(float) {
    voiceAfterDelay(kWarmVoice);
    startFireworks();
    switchInputOff();
    // From here on tapSleepingHippo reacts and tapBlanket refuses, and a newly built scene starts
    // with the sleeping hippo.
    level_complted_3 = 1;
    scheduleOnce(&phase_3_night::navigate, kLeaveDelay);
    playLoopedEffect(kSleepSound);
    hippo.play(kSleepWithBlanket, true);
    fadeInSleep(popupBackground, sleepParticle);
}

// ---- taps ----

bool phase_3_night::onTouchesBegan(engine::Touch*, engine::Event*) {
    // The result is ignored on purpose of order only: a tap on the sleeping hippo still goes on to
    // the wood, the blanket and the body parts.
    tapSleepingHippo();
    // The fire, the blanket and the body parts: the first that holds the point answers.
    if (!tapWood() && !tapBlanket()) tapBodyPart();
    return true;
}

bool phase_3_night::tapSleepingHippo() {
    if (level_complted_3 != 1 || !hippo.contains(touchLocation)) return false;
    tapAsleep(kSleepWithBlanketTap, kSleepWithBlanket);
    return true;
}

bool phase_3_night::tapWood() {
    if (!holds(woodSprite, touchLocation)) return false;
    // Lit wood gives a burst at most once per kBurstHold. A tap during the hold does nothing, but
    // it still counts as handled and does not reach what lies behind.
    if (woodSprite->getOpacity() == kWoodLit && !isBusy(woodSprite)) {
        TapSound();
        restartParticles(tapBurst);
        if (tapBurst) tapBurst->setPosition(touchLocation);
        woodSprite->stopAllActions();
        holdBusy(woodSprite, kBurstHold);
    } else if (fireLit == 0) {
        lightFire();
    }
    return true;
}

void phase_3_night::lightFire() {
    woodSprite->setOpacity(kWoodLit);
    stopEffect(coldSoundId);
    playEffect(kFireSound);
    woodSprite->stopAllActions();
    // The pulse may have been stopped halfway, at a scale down to 0.8, so the resting size has to
    // be restored by hand.
    woodSprite->setScale(designScale().sx, designScale().sy);
    TapSound();
    hippo.play(kHappy, false);
    const float happy = hippo.length(kHappy);
    rescheduleOnce(&phase_3_night::cold_aniamtion, happy);
    lockInput(happy);
    startFire();
    // Must come before useTool. If the blanket is already on, useTool requests the play line,
    // which then replaces this request to fetch the blanket.
    voiceAfterDelay(kBlanketVoice);
    useTool();
    fireLit = 1;
}

bool phase_3_night::tapBlanket() {
    if (!holds(blanketSprite, touchLocation)) return false;
    // Returning false lets the tap go on to the body parts. The second test keeps the blanket on
    // the bench in a finished room.
    if (blanketSprite->getOpacity() != kBlanketOnBench || level_complted_3 != 0) return false;
    putBlanketOn();
    return true;
}

void phase_3_night::putBlanketOn() {
    stopEffect(coldSoundId);
    TapSound();
    blanketSprite->setPosition(kParkedAt);
    // Has to be set before cold_aniamtion fires, because that method reads it to choose Cold2 over
    // Cold.
    blanketSprite->setOpacity(kBlanketOnHippo);
    hippo.setBlanketAlpha(1.0f);
    hippo.play(kBlanketOn, false);
    const float blanketOn = hippo.length(kBlanketOn);
    rescheduleOnce(&phase_3_night::cold_aniamtion, blanketOn);
    relockInput(blanketOn);
    useTool();
}

void phase_3_night::useTool() {
    ++toolCount;
    if (toolCount == 2) check_two_tool();
}

// The opacity and the prompt counter must agree. Part 1 needs 254 and step 1; its answer leaves
// 253, and the next prompt sets step 2, which is what part 2 needs. Part 5 needs 250 and step 5.
bool phase_3_night::tapBodyPart() {
    if (!blanketSprite) return false;
    for (int k = 1; k <= kBodyParts; ++k) {
        if (!zoneRect(k).containsPoint(touchLocation)) continue;
        // A part answers only once its own prompt has been given, so every answer is followed
        // by the next prompt and the fifth by the sleep.
        if (blanketSprite->getOpacity() != kBlanketOnBench - k || bodyPartStep != k) continue;
        answerBodyPart(k);
        return true;
    }
    return false;
}

void phase_3_night::answerBodyPart(int k) {
    blanketSprite->setOpacity(static_cast<uint8_t>(blanketSprite->getOpacity() - 1));
    TapSound();
    if (k == 1 && hintHand) hintHand->setVisible(false);
    const char* answer = kZones[k - 1].answer;
    hippo.play(answer, false);
    rescheduleOnce(&phase_3_night::happy_aniamtion, hippo.length(answer));
    // Input stays off until happy_aniamtion locks it for a set time or, after the fifth part,
    // leaves it off for the sleep.
    switchInputOff();
}
