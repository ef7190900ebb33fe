/*
 * Runs a bedside scene in two dragging steps: a towel wipes sweat drops, then a leaf heals itch
 * marks, and the hippo falls asleep. Touches pick up a tool, drags test a small rectangle at the
 * finger against the remaining spots, and lifting the finger sends the tool back. The member step
 * decides which tool answers, heldTool routes the drag, and the counters of wiped and healed spots
 * trigger the change of step. Animations, voice lines and the next spots are chained by timers
 * whose delays must fit the input locks. A few sprite opacities double as state marks, so they
 * can't be changed freely.
 */
#include "levels/phase_3_day.h"

#include "engine/ActionEase.h"
#include "engine/Actions.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/Ref.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "kit/Globals.h"
#include "kit/Helpers.h"
#include "kit/ParticleSetup.h"
#include "kit/SceneWith.h"
#include "kit/SetAnimation.h"
#include "kit/SoundAction.h"
#include "menus/SettingPanal.h"

using engine::Vec2;
using namespace hippo_room;

SettingPanal* setting_phase_3_day = nullptr;
ParticleSetup* phase_3_parti = nullptr;

namespace {

// The frame takes the addresses of the two globals, not their values, so it can be a compile-time
// constant while both pointers are still null.
constexpr LevelScene::Frame kFrame = frame(&setting_phase_3_day, &phase_3_parti, true);

// The build list, in design points (the lamp's x is placed by hand: it keeps the edge inset).
constexpr Vec2 kViewAt{853, 583};
constexpr Vec2 kLampAt{957, 758};
// Anchors are fractions of the picture, so the lamp hangs and turns about a point near its top
// right corner, and kLampAt is where that point sits.
constexpr Vec2 kLampAnchor{0.8f, 0.9f};
constexpr int kLampZOrder = 6;
constexpr float kLampSwing = 5.0f;
constexpr float kLampSwingTime = 5.0f;
// Both tool places share y 416, so a slide is purely horizontal.
constexpr Vec2 kToolParkedAt{1300, 416};
constexpr Vec2 kToolReadyAt{664, 416};
constexpr int kToolZOrder = 20;
constexpr Vec2 kShoes1At{647, 195};
constexpr Vec2 kShoes2At{643, 107};
constexpr int kShoesZOrder = 10;
constexpr Vec2 kHippoAt{297, -385};

// Tools: slide in over 1.0 s, out or back over 0.5 s, and pulse while they wait.
constexpr float kSlideIn = 1.0f;
constexpr float kSlideOut = 0.5f;
constexpr float kPulsePause = 1.5f;
constexpr float kPulseStep = 0.25f;
constexpr float kPulseScale = 0.8f;
// The tool is drawn this far above the finger.
constexpr float kToolLift = 80;
// The wipe rectangle's size; its lower-left corner is the finger.
constexpr float kWipeSize = 10;

// Sweat drops 1 to 13; the itch marks 1 to 13 take the same places.
constexpr Vec2 kDropPlaces[phase_3_day::kDropCount] = {
    {275, 468}, {225, 455}, {346, 426}, {209, 372}, {238, 317}, {264, 379}, {317, 351},
    {364, 374}, {299, 304}, {220, 261}, {352, 321}, {276, 339}, {265, 276},
};
// Itch marks 14 to 19.
constexpr Vec2 kMarkExtraPlaces[phase_3_day::kMarkCount - phase_3_day::kDropCount] = {
    {307, 242}, {250, 208}, {348, 226}, {290, 191}, {212, 196}, {325, 179},
};
// Far outside the picture, so a parked spot can't meet the wipe rectangle. It is used without
// design scaling.
constexpr Vec2 kParkedAt{10000, 10000};
constexpr int kSpotZOrder = 10;
constexpr float kSpotFadeIn = 1.0f;
constexpr float kSpotLoopFade = 0.25f;

// How each kind of spot runs its loop: down for drops, up for marks, over 2.5 s plus up to
// `spread` seconds drawn once a spot.
struct SpotLoop {
    const char* picture;
    float travel;   // design units, up when positive
    float spread;
};
constexpr SpotLoop kDropLoop{"phase 03_water_droope.png", -150, 2};
constexpr SpotLoop kMarkLoop{"phase 03_Wipe_1.png", 100, 3};
// With the spreads above, a drop's slide takes 2.5 to 4.5 s and a mark's 2.5 to 5.5 s, which keeps
// the spots from moving in step.
constexpr float kSpotLoopBase = 2.5f;

constexpr const char* kMarkFrames = "phase 03_Wipe_%d.png";
constexpr int kMarkFrameCount = 4;
constexpr float kMarkFrameTime = 0.5f;
constexpr const char* kLeafFrames = "phase 03_leaf-%d.png";
constexpr int kLeafFrameCount = 3;
constexpr float kLeafFrameTime = 0.2f;
constexpr const char* kLeafPicture = "phase 03_leaf-1.png";

// A healed mark turns and flies off the left edge.
constexpr float kHealTime = 0.5f;
constexpr float kHealAngle = -50;
constexpr float kHealExitX = -150;

constexpr Vec2 kBurstAt{275, 330};
constexpr float kBurstDelay = 0.1f;

// Opacity marks kept as the room shows them.
constexpr uint8_t kWiped = 254;
constexpr uint8_t kStepOver = 253;
constexpr uint8_t kTowelPut = 254;

constexpr float kVoiceDelay = 0.5f;
constexpr float kGoodNightDelay = 0.1f;
constexpr float kTowelReturnExtraLock = 0.5f;
constexpr float kSadRightStepAfterRelease = 0.5f;

// The intro: a pause, then two voice lines of fixed length.
constexpr float kIntroPause = 0.5f;
constexpr const char* kIntroVoice = "RONNIE IS VERY SLEEPY BUT HIS ROOM IS SO HOT.mp3";
constexpr float kIntroVoiceLength = 6.0f;
constexpr const char* kWipeVoice = "WIPE HIS SWEAT .mp3";
constexpr float kWipeVoiceLength = 1.5f;

// vocal_method's lines by voiceStep.
constexpr int kLeafPrompt = 2;
constexpr int kGoodNight = 3;
constexpr const char* kLeafVoice = "RONNIE IS FEELING EATCHI USE THE LEAF TO HEAL HIS EATCHING .mp3";
constexpr const char* kGoodNightVoice = "GOOD NIGHT RONNIE IT'S TIME FOR YOU TO SLEEP TOO .mp3";

constexpr const char* kTowelSound = "towel.mp3";
constexpr const char* kLeafSound = "Leaf Move.mp3";

// The hippo's animations.
constexpr const char* kSadNormal = "Sad_Hand_Movement_Normal";
constexpr const char* kSadHand1 = "Sad_Hand_Movement_Step_1";
constexpr const char* kSadHand2 = "Sad_Hand_Movement_Step_2";
constexpr const char* kSadHand3 = "Sad_Hand_Movement_Step_3";
constexpr const char* kSadRight1 = "Sad_Right_Step_1";
constexpr const char* kSadRight2 = "Sad_Right_Step_2";
constexpr const char* kSadRight3 = "Sad_Right_Step_3";
constexpr const char* kSleepWithoutBlanket = "Sleep_Wtihout_Blanket";
constexpr const char* kSleepWithoutBlanketTap = "Sleep_Wtihout_Blanket_Tap";

// Takes a zero-based index below kMarkCount. Index 12 still gives the last drop place, while 13
// gives kMarkExtraPlaces[0], which is {307, 242}.
Vec2 markPlace(int i) {
    return i < phase_3_day::kDropCount ? kDropPlaces[i] : kMarkExtraPlaces[i - phase_3_day::kDropCount];
}

// Frame files are numbered from 1, so the format must hold one %d and the files 1 to `frames` must
// exist.
engine::Animation* frameAnimation(const char* format, int frames, float frameTime) {
    engine::Animation* animation = engine::Animation::create();
    for (int n = 1; n <= frames; ++n) animation->addSpriteFrameWithFile(getFormatedString(format, n));
    animation->setDelayPerUnit(frameTime);
    return animation;
}

// One round lasts 1.5 + 0.25 + 0.25 = 2.0 s. Both scalings go to absolute sizes based on the
// design scale, so repeating it doesn't drift, and a tool caught halfway through a pulse gets its
// full size back in the next round.
engine::ActionInterval* pulse() {
    const DesignScale design = designScale();
    return engine::Sequence::create(
        engine::DelayTime::create(kPulsePause),
        engine::ScaleTo::create(kPulseStep, kPulseScale * design.sx, kPulseScale * design.sy),
        engine::ScaleTo::create(kPulseStep, design.sx, design.sy));
}

// Doesn't stop earlier actions. Callers that may interrupt another slide stop the tool's actions
// first, since two moves at once would compete for its position.
void slideTo(engine::Sprite* tool, Vec2 designTo, float seconds) {
    tool->runAction(engine::EaseBackInOut::create(engine::MoveTo::create(seconds, designScale().point(designTo))));
}

bool inPlay(const engine::Sprite* spot, bool done) {
    return spot && !done;
}

// A spot shows over 1.0 s and loops: it slides `travel` design units, fades, jumps back, shows.
void startSpotLoop(engine::Sprite* spot, Vec2 place, const SpotLoop& loop) {
    const DesignScale design = designScale();
    // The random number is scaled to 0..1 and then to the spread: a draw of one half gives a drop
    // 2.5 + 2 * 0.5 = 3.5 s. It is drawn once, so the spot keeps this pace in each round.
    const float seconds = kSpotLoopBase + static_cast<float>(loop.spread * (engine::random32() / 4294967295.0));
    const Vec2 at = design.point(place.x, place.y);
    const Vec2 end = design.point(place.x, place.y + loop.travel);
    spot->setPosition(at);
    spot->stopAllActions();
    // This first fade runs beside the loop below. It ends after 1.0 s, and the loop's first
    // fade-out comes after 2.5 s at the earliest, so the two don't fight over the opacity.
    spot->runAction(engine::Spawn::create(engine::Show::create(), engine::FadeIn::create(kSpotFadeIn)));
    spot->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::MoveTo::create(seconds, end), engine::FadeOut::create(kSpotLoopFade),
                                 engine::Place::create(at), engine::FadeIn::create(kSpotLoopFade))));
}

} // namespace

phase_3_day::phase_3_day() : HippoRoom(kFrame) {}

phase_3_day* phase_3_day::create() {
    return engine::createAutoreleased<phase_3_day>();
}

engine::Scene* phase_3_day::scene() {
    return sceneWith<phase_3_day>();
}

// The tools come before the hippo because buildHippo starts sad_animation, which looks at the
// towel to choose the idle.
void phase_3_day::buildScene() {
    buildRoom();
    buildTools();
    buildHippo();
}

void phase_3_day::buildRoom() {
    const DesignScale design = designScale();
    const Vec2 full = designScaleVec();
    backBgSprite = addPicture(this, "phase 03_back-bg.png", designScale().point(kViewAt), full);
    backgroundSprite = addPicture(this, "phase 03_bg.png", Vec2(My_ScreenSize.width / 2, My_ScreenSize.height / 2),
                                  full);
    lightSprite = addPicture(this, "phase 03_light.png",
                             Vec2(kLampAt.x * design.sx + static_cast<float>(I5_Width), kLampAt.y * design.sy), full,
                             kLampZOrder);
    if (lightSprite) {
        lightSprite->setAnchorPoint(kLampAnchor);
        // The lamp swings to one side only, from 0 to 5 degrees and back, so a full swing takes 10
        // s.
        lightSprite->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::RotateTo::create(kLampSwingTime, kLampSwing), engine::RotateTo::create(kLampSwingTime, 0))));
    }
    buildPopup();
    buildBedPieces();
}

void phase_3_day::buildTools() {
    const Vec2 full = designScaleVec();
    towelSprite = addPicture(this, "phase 03_towel.png", designScale().point(kToolParkedAt), full, kToolZOrder);
    leafSprite = addPicture(this, kLeafPicture, designScale().point(kToolParkedAt), full, kToolZOrder);
    shoesSprite1 = addPicture(this, "phase 03_shoes-1.png", designScale().point(kShoes1At), full, kShoesZOrder);
    shoesSprite2 = addPicture(this, "phase 03_shoes-2.png", designScale().point(kShoes2At), full, kShoesZOrder);
}

void phase_3_day::buildHippo() {
    hippo = HippoFigure::load(this, kHippoAt);
    buildSleepZs();

    // A level finished earlier starts with the sleeping hippo under a visible blanket, and the
    // return keeps the sad idle from replacing it.
    if (wasFinishedAtBuild()) {
        hippo.play(kSleepWithoutBlanket, true);
        hippo.setBlanketAlpha(1.0f);
        return;
    }
    hippo.setBlanketAlpha(0);
    sad_animation();
}

void phase_3_day::widenPictures() {
    widenX(backgroundSprite, kRoomWideFactor);
    widenX(backBgSprite, kViewWideFactor);
}

engine::Node* phase_3_day::backKeyNode() const {
    return backgroundSprite;
}

// level_complated: the hippo sleeps on, under the Zs and the pop-up background.
void phase_3_day::buildReplayState() {
    // With step at Done neither tool can be picked up, which leaves onTouchesBegan the tap on the
    // sleeping hippo. No drops or marks are built here, so their pointers stay null.
    step = Step::Done;
    playLoopedEffect(kSleepSound);
    if (sleepParticle) sleepParticle->setVisible(true);
    restartParticles(sleepParticle);
    if (popupBackground) popupBackground->setVisible(true);
    fadeInReplayPopup(popupBackground);
}

void phase_3_day::buildIntro() {
    drop_images();
    if (towelSprite) {
        towelSprite->stopAllActions();
        slideIn(towelSprite);
    }
    lockInput(kEntryLock);
    // The pause and the two lines add up to 0.5 + 6.0 + 1.5 = 8.0 s, while kEntryLock is 7.5 s.
    // Changing the length of a voice file means adjusting its constant here and checking the lock
    // against the sum.
    runAction(engine::Sequence::create(engine::DelayTime::create(kIntroPause),
                                       SoundAction::create(kIntroVoice, kIntroVoiceLength),
                                       SoundAction::create(kWipeVoice, kWipeVoiceLength)));
}

void phase_3_day::drop_images() {
    const Vec2 full = designScaleVec();
    for (int i = 0; i < kDropCount; ++i) {
        engine::Sprite* drop = addPicture(this, kDropLoop.picture, kParkedAt, full, kSpotZOrder);
        // A picture that failed to load is stored as null, so the other drops keep their index and
        // their place; later loops skip the null entry.
        sweatDrops[i] = drop;
        if (!drop) continue;
        drop->setVisible(false);
        drop->setOpacity(0);
        startSpotLoop(drop, kDropPlaces[i], kDropLoop);
    }
}

// Timer target, started by endTowelStep. Each mark runs two endless actions side by side, the
// sliding loop and a picture cycle of 4 * 0.5 = 2 s; healMark ends both with one stopAllActions.
void phase_3_day::wipe_images(float) {
    const Vec2 full = designScaleVec();
    engine::Animation* frames = frameAnimation(kMarkFrames, kMarkFrameCount, kMarkFrameTime);
    for (int i = 0; i < kMarkCount; ++i) {
        engine::Sprite* mark = addPicture(this, kMarkLoop.picture, kParkedAt, full, kSpotZOrder);
        itchMarks[i] = mark;
        if (!mark) continue;
        mark->setVisible(false);
        mark->setOpacity(0);
        startSpotLoop(mark, markPlace(i), kMarkLoop);
        mark->runAction(engine::RepeatForever::create(engine::Animate::create(frames)));
    }
}

// The slide and the pulse run together. The pulse begins with a 1.5 s pause, so the 1.0 s slide is
// over before the tool first shrinks.
void phase_3_day::slideIn(engine::Sprite* tool) const {
    slideTo(tool, kToolReadyAt, kSlideIn);
    tool->runAction(engine::RepeatForever::create(pulse()));
}

void phase_3_day::slideOut(engine::Sprite* tool) const {
    slideTo(tool, kToolParkedAt, kSlideOut);
}

// ---- the hippo's idles ----

void phase_3_day::sad_animation(float) {
    const bool towelPut = towelSprite && towelSprite->getOpacity() == kTowelPut;
    hippo.play(towelPut ? kSleepWithBlanketTap : kSadNormal, true);
}

// Plays the first step once for its own length, then leaves the second one looping. The guard is
// needed because the actions are built directly on the body.
void phase_3_day::sad_right_step(float) {
    if (!hippo.body) return;
    hippo.run(engine::Sequence::create(
        SetAnimation::create(hippo.body, kSadRight1, false), engine::DelayTime::create(hippo.length(kSadRight1)),
        SetAnimation::create(hippo.body, kSadRight2, true), engine::DelayTime::create(hippo.length(kSadRight2))));
}

void phase_3_day::happy_aniamtion(float) {
    playEffect(kHappySound);
    hippo.play(kHappy, false);
}

// Stops the previous line first so that two voices don't overlap. voiceStep is read when the timer
// fires, not when it is set, so callers set it before scheduling; any other value just silences
// the voice.
void phase_3_day::vocal_method(float) {
    stopEffect(voiceId);
    if (voiceStep == kLeafPrompt) voiceId = playEffect(kLeafVoice);
    if (voiceStep == kGoodNight) voiceId = playEffect(kGoodNightVoice);
}

// ---- touches ----

bool phase_3_day::onTouchesBegan(engine::Touch*, engine::Event*) {
    PrintAllAnimation(hippo.body);
    // Both tools wait at the same ready place, so the step, and not the position alone, decides
    // which one a touch picks up.
    if (step == Step::Towel && towelSprite && towelSprite->getBoundingBox().containsPoint(touchLocation)) {
        holdTool(kTowel);
    } else if (step == Step::Leaf && leafSprite && leafSprite->getBoundingBox().containsPoint(touchLocation)) {
        holdTool(kLeaf);
    } else if (level_complted_3 == 1 && hippo.contains(touchLocation)) {
        tapAsleep(kSleepWithoutBlanketTap, kSleepWithoutBlanket);
    }
    return true;
}

void phase_3_day::holdTool(int tool) {
    heldTool = tool;
    engine::Sprite* sprite = tool == kTowel ? towelSprite : leafSprite;
    // Ends the slide and the pulse, which would otherwise pull the tool away from the finger. It
    // must come before chnage_texture_leaf, whose endless leaf animation it would also stop. The
    // caller has already checked that the sprite exists.
    sprite->stopAllActions();
    TapSound();
    if (tool == kLeaf) chnage_texture_leaf();
}

void phase_3_day::chnage_texture_leaf() {
    leafSprite->runAction(
        engine::RepeatForever::create(engine::Animate::create(frameAnimation(kLeafFrames, kLeafFrameCount,
                                                                             kLeafFrameTime))));
}

void phase_3_day::onTouchesMoved(engine::Touch*, engine::Event*) {
    if (panel) panel->hideSettingPanal();
    // moveTowel may finish its step and clear heldTool, but it never sets kLeaf, so one move event
    // can't drive both tools.
    if (heldTool == kTowel) moveTowel(touchLocation);
    if (heldTool == kLeaf) moveLeaf(touchLocation);
}

namespace {

// The finger wipes, not the tool picture drawn above it.
engine::Rect wipeRect(Vec2 finger) {
    const DesignScale design = designScale();
    return {finger.x, finger.y, kWipeSize * design.sx, kWipeSize * design.sy};
}

Vec2 lifted(Vec2 finger) {
    return {finger.x, finger.y + kToolLift * designScale().sy};
}

} // namespace

void phase_3_day::moveTowel(Vec2 finger) {
    towelSprite->setPosition(lifted(finger));
    // hippoReacting is a latch, so the hand animation starts once per drag and not again with each
    // move event. returnTowel and endTowelStep clear it.
    if (hippoReacting == 0) {
        hippo.playThen(kSadHand1, kSadHand2);
        hippoReacting = 1;
    }
    const engine::Rect wipe = wipeRect(finger);
    // One move can wipe several drops if their boxes overlap under the finger. The thirteenth ends
    // the step at once, and the return leaves the loop since nothing is left to wipe.
    for (int i = 0; i < kDropCount; ++i) {
        engine::Sprite* drop = sweatDrops[i];
        if (!inPlay(drop, dropWiped[i]) || !wipe.intersectsRect(drop->getBoundingBox())) continue;
        wipeDrop(i);
        if (wipedDrops == kDropCount) {
            endTowelStep();
            return;
        }
    }
}

void phase_3_day::wipeDrop(int i) {
    engine::Sprite* drop = sweatDrops[i];
    // The loop must stop first, or its next Place, move or fade would undo the parking and the
    // opacity. The flag set below keeps a drop from being counted twice.
    drop->stopAllActions();
    drop->setOpacity(kWiped);
    drop->setPosition(kParkedAt);
    dropWiped[i] = true;
    ++wipedDrops;
    playToolSound(kTowelSound);
}

void phase_3_day::moveLeaf(Vec2 finger) {
    leafSprite->setPosition(lifted(finger));
    const engine::Rect wipe = wipeRect(finger);
    for (int i = 0; i < kMarkCount; ++i) {
        // The entries are still null during the first second of this step, until wipe_images has
        // run; inPlay skips them.
        engine::Sprite* mark = itchMarks[i];
        // Only a fully shown mark heals: not while it fades in or through its loop's fades.
        if (!inPlay(mark, markHealed[i]) || mark->getOpacity() != 255) continue;
        if (!wipe.intersectsRect(mark->getBoundingBox())) continue;
        healMark(i);
        if (healedMarks == kMarkCount) {
            endLeafStep();
            return;
        }
    }
}

void phase_3_day::healMark(int i) {
    engine::Sprite* mark = itchMarks[i];
    mark->stopAllActions();
    mark->setOpacity(kWiped);
    // Unlike a drop, a healed mark stays in view and flies left at its present height. Its box can
    // still cross the finger on the way, and markHealed keeps it from healing again.
    mark->runAction(engine::Spawn::create(
        engine::RotateTo::create(kHealTime, kHealAngle),
        engine::MoveTo::create(kHealTime, Vec2(kHealExitX * designScale().sx, mark->getPositionY()))));
    markHealed[i] = true;
    ++healedMarks;
    // With the leaf the hippo reacts to the first healed mark of a drag, not to the first move.
    // The latch holds until the finger lifts, so further marks in the same drag don't restart the
    // animation.
    if (hippoReacting == 0) {
        hippo.play(kSadRight3, false);
        hippoReacting = 1;
        rescheduleOnce(&phase_3_day::sad_animation, hippo.length(kSadRight3));
    }
    playToolSound(kLeafSound);
}

// The room picture's running delay is the latch: a tool sound at most once a second.
void phase_3_day::playToolSound(const char* file) {
    // A sound that comes too early is dropped, not queued; the wipe or the healing itself still
    // counts.
    if (isBusy(backgroundSprite)) return;
    toolSoundId = playEffect(file);
    holdBusy(backgroundSprite, kSoundLatch);
}

void phase_3_day::endTowelStep() {
    // Cleared while the finger is still down, so that lifting it doesn't run returnTowel and bring
    // the finished towel back.
    heldTool = kNoTool;
    hippoReacting = 0;
    step = Step::Leaf;
    if (panel) panel->showSettingPanal();

    for (engine::Sprite* drop : sweatDrops) {
        if (!drop) continue;
        drop->stopAllActions();
        drop->setPosition(kParkedAt);
    }
    if (sweatDrops[0]) sweatDrops[0]->setOpacity(kStepOver);

    if (phase_3_parti) phase_3_parti->ResetParticle(false, designScale().point(kBurstAt), kBurstDelay);
    relockInput(kTowelEndLock);

    hippo.play(kSadHand3, false);
    // The timers line up as a chain: the hand animation, then the happy one after its length, then
    // the right-side idle after both lengths. If the hand took 1 s and the happy one 2 s, they
    // would start at 0, 1 and 3 s.
    rescheduleOnce(&phase_3_day::happy_aniamtion, hippo.length(kSadHand3));
    rescheduleOnce(&phase_3_day::sad_right_step, hippo.length(kHappy) + hippo.length(kSadHand3));

    // From here on sad_animation picks the blanket idle, so this value must stay untouched for the
    // rest of the scene.
    towelSprite->setOpacity(kTowelPut);
    towelSprite->stopAllActions();
    slideOut(towelSprite);
    if (leafSprite) {
        leafSprite->stopAllActions();
        slideIn(leafSprite);
    }
    // The marks appear after 1.0 s and need 1.0 s more to fade in, so they are fully shown at 2.0
    // s, before the 2.5 s of kTowelEndLock have passed. Changes to any of these times should keep
    // that order.
    scheduleOnce(&phase_3_day::wipe_images, 1.0f);
    voiceStep = kLeafPrompt;
    rescheduleOnce(&phase_3_day::vocal_method, kVoiceDelay);
}

void phase_3_day::endLeafStep() {
    // As at the end of the towel step, clearing the tool first keeps the lifted finger from
    // running returnLeaf.
    heldTool = kNoTool;
    step = Step::Done;
    if (panel) panel->showSettingPanal();
    if (itchMarks[0]) itchMarks[0]->setOpacity(kStepOver);

    if (phase_3_parti) phase_3_parti->ResetParticle(false, designScale().point(kBurstAt), kBurstDelay);
    switchInputOff();
    // The sad idles still pending from the drags would wake the happy, then sleeping, hippo.
    cancelPending(&phase_3_day::sad_animation);
    cancelPending(&phase_3_day::sad_right_step);
    cancelPending(&phase_3_day::happy_aniamtion);
    // Called directly, after the cancelling, because the cancel would also remove a happy
    // animation set by timer. Sleep follows once its length has passed.
    happy_aniamtion();

    leafSprite->stopAllActions();
    slideOut(leafSprite);
    rescheduleOnce(&phase_3_day::sleeping_aniamtion, hippo.length(kHappy));
}

void phase_3_day::sleeping_aniamtion(float) {
    playLoopedEffect(kSleepSound);
    startFireworks();
    switchInputOff();
    // Set before the timed exit, so the level already counts as finished during the 4.2 s before
    // navigate runs. It is also the value onTouchesBegan tests before it lets a tap reach the
    // sleeping hippo.
    level_complted_3 = 1;
    scheduleOnce(&phase_3_day::navigate, kLeaveDelay);

    hippo.play(kSleepWithBlanket, true);
    fadeInSleep(popupBackground, sleepParticle);
    voiceStep = kGoodNight;
    rescheduleOnce(&phase_3_day::vocal_method, kGoodNightDelay);
}

// Does nothing to the tools when none is held, which is also the case after a drag that completed
// its step.
void phase_3_day::onTouchesEnded(engine::Touch*, engine::Event*) {
    if (panel) panel->showSettingPanal();
    if (heldTool == kTowel) returnTowel();
    if (heldTool == kLeaf) returnLeaf();
}

// Wiped drops stay wiped, so the next drag goes on from the present count.
void phase_3_day::returnTowel() {
    hippoReacting = 0;
    hippo.play(kSadHand3, false);
    rescheduleOnce(&phase_3_day::sad_animation, hippo.length(kSadHand3));
    towelSprite->stopAllActions();
    slideTo(towelSprite, kToolReadyAt, kSlideOut);
    towelSprite->runAction(engine::RepeatForever::create(pulse()));
    // The lock outlasts the hand animation by 0.5 s, so sad_animation has started before a new
    // drag can begin and doesn't cut into that drag's reaction.
    lockInput(hippo.length(kSadHand3) + kTowelReturnExtraLock);
    heldTool = kNoTool;
}

void phase_3_day::returnLeaf() {
    // Must be tested before the latch is cleared below: the right-side idle returns only if this
    // drag healed a mark.
    if (hippoReacting == 1) rescheduleOnce(&phase_3_day::sad_right_step, kSadRightStepAfterRelease);
    hippoReacting = 0;
    // Stops the leaf's frame animation before the resting picture is set, or its next frame would
    // replace that picture. If the picture can't be loaded, the leaf keeps the frame it last
    // showed.
    leafSprite->stopAllActions();
    slideTo(leafSprite, kToolReadyAt, kSlideOut);
    if (engine::Texture2D* leaf = engine::TextureCache::getInstance()->addImage(kLeafPicture)) {
        leafSprite->setTexture(leaf);
    }
    leafSprite->runAction(engine::RepeatForever::create(pulse()));
    // The lock of 0.5 s equals the slide time kSlideOut, so the leaf is back in place when it can
    // be picked up again.
    lockInput(kLeafReturnLock);
    heldTool = kNoTool;
}
