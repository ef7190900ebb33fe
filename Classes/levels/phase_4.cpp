/*
 * Runs a bedtime scene in which a first tap lights a firefly and a second sends it to bed, until
 * all are down and the duck falls asleep. Each firefly carries two marks: its state decides what a
 * tap does, while its body's opacity tells the shared timers whether it wanders, is on its way to
 * bed or has settled. Three fly from the start and two wait off-screen until beds begin to fill. A
 * repeating check of the states starts the finish once, and the finish cancels the duck's own
 * timers, which would otherwise break up its sleep sequence.
 */
#include "levels/phase_4.h"

#include <string>

#include "engine/Actions.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/Ref.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "kit/Globals.h"
#include "kit/Helpers.h"
#include "kit/SceneWith.h"
#include "kit/SetAnimation.h"
#include "kit/SkeletonSprite.h"
#include "kit/SoundAction.h"

using engine::Vec2;

SettingPanal* setting_phase_4 = nullptr;
ParticleSetup* phase_4_parti = nullptr;

namespace {

// The finished test is a lambda without captures, so it reads the flag when called, not when this
// constant is built. Designated initialisers must stay in the order in which the members are
// declared.
constexpr LevelScene::Frame kFrame{
    .level = 4,
    .panelGlobal = &setting_phase_4,
    .panelShift = LevelScene::PanelShift::FiftyLeft,
    .celebrationGlobal = &phase_4_parti,
    .celebrationZOrder = 101,
    .hintZOrder = LevelScene::kNoHint,
    .edgeInset = LevelScene::kInsetUnchanged,
    .layerTouchSwitch = true,
    .finishedFlag = [] { return level_complted_4 == 1; },
    .finale = {.fireworksDelay = 5.5f,
               .popupFade = phase_4::kPopupFade,
               .popupDelay = phase_4::kPopupDelay,
               .replayPopupFade = 0,
               .leave = LevelScene::FinishLeave::Navigate,
               .leaveFade = 0.5f},
};

constexpr int kTrack = LevelScene::kAnimationTrack;
constexpr float kWideFactor = 1.3f;
constexpr int kPopupZOrder = 90;
constexpr int kCharacterZOrder = 5;
constexpr int kDuckShadowZOrder = 4;
constexpr int kSleepZOrder = 10;
constexpr int kBehind = -1;

constexpr Vec2 kSkyPoint{518, 549};
constexpr Vec2 kCentre{512, 384};
constexpr Vec2 kDuckPoint{510, 163};
constexpr Vec2 kDuckShadowPoint{500, 228};
constexpr float kDuckScale = 1.5f;
constexpr Vec2 kSleepParticlePoint{618, 564};
constexpr float kSleepZScale = 1.5f;
constexpr const char* kSleepZFile = "zzzz.plist";

constexpr Vec2 kWaitingPoint{-300, 500};
constexpr float kFireflyScale = 0.35f;
constexpr float kBedScaleX = 0.34f;
constexpr Vec2 kFireflySleepZ{20, 250};   // the firefly's own units
constexpr const char* kLightBone = "13";
constexpr Vec2 kBoneOffset{10, -70};      // the skeleton's own units
constexpr Vec2 kLightPoint{20, 300};      // the bone sprite's own units
constexpr float kLightScale = 5.0f;
constexpr float kLitGlowAlpha = 0.5f;
constexpr const char* kLightFile = "light_%d.plist";
// How the desktop host's scripts find the fireflies, which fly where chance takes them.
constexpr const char* kFireflyName = "firefly_%d";

// Wander: each move lasts 3.5 to 5.5 s and ends inside this box of design points.
constexpr float kMoveSeconds = 3.5f;
constexpr float kMoveSpread = 2.0f;
constexpr float kWanderLeft = 100, kWanderRight = 950, kWanderBottom = 50, kWanderTop = 700;

struct SlotAlpha {
    const char* slot;
    float alpha;
};

// One row a firefly: its places, its glow, its bed-time reactions and the glow slots it is built with.
struct FireflyRow {
    Vec2 start;
    Vec2 bed;
    const char* glowSlot;   // lit to 0.5 by the first tap
    const char* bedTap;
    float sleepAfter;       // "Sleep" starts this long after the bed tap
    bool waiting;           // starts outside the canvas
    SlotAlpha built[3];
};

// Index 0 is firefly 1. Rows with fewer than three glow entries leave null slot names at the end,
// which buildFirefly skips. The waiting rows must stay at indexes 3 and 4, where letNewcomerIn
// looks for them.
constexpr FireflyRow kFireflies[phase_4::kFireflyCount] = {
    {{100, 500}, {194, 647}, "Glow_Green", "Tap", 2.0f, false, {{"Glow_Red", 0}}},
    {{200, 300}, {866, 642}, "Glow_Pink", "Tap_2", 2.0f, false, {{"Glow_Red", 0}, {"Glow_Green", 0}}},
    {{750, 600}, {190, 245}, "Glow", "Tap_3", 1.5f, false, {{"Glow_Red", 0}, {"Glow_Green", 0}, {"Glow_Pink", 0}}},
    {kWaitingPoint, {850, 190}, "Glow_Red", "Tap_4", 2.0f, true, {{"Glow_Red", 1.0f}}},
    {kWaitingPoint, {692, 353}, "Glow", "Tap_2", 1.5f, true, {{"Glow_Red", 0}, {"Glow_Green", 0}, {"Glow_Pink", 0}}},
};

// The first tap's animation, picked by (random & 3) + 1, and when the idle turns come back after it.
struct FirstTap {
    const char* animation;
    float idleTurnDelay;
};
// Must have four entries, since the mask yields 0 to 3: a random 6 gives 6 & 3 = 2, which is Tap_3
// with 2.0 s.
constexpr FirstTap kFirstTaps[] = {{"Tap", 1.6f}, {"Tap_2", 1.3f}, {"Tap_3", 2.0f}, {"Tap_4", 1.8f}};

// Picked by random & 3.
constexpr const char* kIdleTurns[] = {"Idle_Down", "Idle_Left", "Idle_Rght", "Idle_Up"};
// Picked by random % 5 + 1.
constexpr const char* kDuckPoses[] = {"Down", "Up", "Left", "Right", "Feeling_Sleepy"};
// By voice step 1 to 4.
constexpr const char* kVoices[] = {"THAT'S RIGHT .mp3", "WELL DONE .mp3", "YES .mp3",
                                   "FINALLY WOBBET CAN GO TO SLEEP GOOD NIGHT WOBBET .mp3"};
// Limits random praise to the first three lines; the good-night line stays reserved for the
// finish.
constexpr int kPraiseCount = 3;

constexpr const char* kIntroVoice = "TAP ON THE FIRE FLIES SO THEY CAN SLEEP TOO .mp3";
constexpr float kIntroDelay = 0.5f;
constexpr float kIntroLength = 5.0f;
constexpr const char* kAmbience = "Night ambiance.mp3";
constexpr const char* kFireflyTapSound = "Fairy Fly_Tap.mp3";
constexpr const char* kReplaySnore = "Hippo_Sleep_Wtih_Blanket.mp3";

constexpr const char* kLogTag = "phase_4";
constexpr const char* kDuckAwakeStart = "Feeling_Sleepy";
constexpr const char* kDuckIdle = "Idle";
constexpr const char* kDuckFallingAsleep = "Sleeping_Step_1";
constexpr const char* kDuckAsleep = "Sleeping_Step_2_Continue";
constexpr const char* kSleepTap = "Sleep_Tap";
constexpr const char* kAwakeIdle = "Idle_EB";
constexpr const char* kFireflySleep = "Sleep";

// Divides by the largest 32-bit value, so both 0 and 1 are possible results and a range built on
// it includes both of its ends.
float fraction() {
    return static_cast<float>(engine::random32() / 4294967295.0);
}

Vec2 designPoint(Vec2 point) {
    return designScale().point(point.x, point.y);
}

engine::FiniteTimeAction* setAnimation(engine::SkeletonAnimation* skeleton, const char* name, bool loop) {
    return SetAnimation::create(skeleton, name, loop);
}

engine::FiniteTimeAction* delay(float seconds) {
    return engine::DelayTime::create(seconds);
}

// A reaction and then a loop: the reaction, a delay of its length, the loop (custom actions, track 0).
void reactThenLoop(engine::SkeletonAnimation* skeleton, const char* reaction, const char* loop) {
    // The skeleton must not be null. The loop is the last step of an action, so a stopAllActions
    // during the reaction drops the loop as well, and the caller must then set the next animation
    // itself.
    skeleton->runAction(engine::Sequence::create(setAnimation(skeleton, reaction, false),
                                                 delay(GetAnimationDuration(skeleton, reaction)),
                                                 setAnimation(skeleton, loop, true)));
}

} // namespace

phase_4::phase_4() : LevelScene(kFrame) {}

phase_4* phase_4::create() {
    return engine::createAutoreleased<phase_4>();
}

engine::Scene* phase_4::scene() {
    return sceneWith<phase_4>();
}

void phase_4::buildScene() {
    buildBackdrop();
    set_charcter();
    popupBackground = addPicture(this, "Complete_PopupBg new.png", designPoint(kCentre), designScaleVec(),
                                 kPopupZOrder);
    if (popupBackground) {
        popupBackground->setVisible(false);
        popupBackground->setOpacity(0);
    }
    // Comes after set_charcter because the small Zs are attached to the firefly bodies created
    // there.
    buildSleepParticles();
}

void phase_4::buildBackdrop() {
    const Vec2 full = designScaleVec();
    skySprite = addPicture(this, "phase_04_bg_Sky.png", designPoint(kSkyPoint), full);
    backgroundSprite = addPicture(this, "phase_04_BG_1.png", {kDesignSize.width / 2, kDesignSize.height / 2}, full);
}

void phase_4::set_charcter() {
    buildDuck();
    for (int i = 1; i <= kFireflyCount; ++i) buildFirefly(i);
    // In a finished scene the wander timer must not exist, or it could carry fireflies out of the
    // beds they were placed in.
    if (wasFinishedAtBuild()) return;
    schedule(&phase_4::bee_random_pos, kWanderInterval, engine::kRepeatForever, kWanderFirst);
}

void phase_4::buildDuck() {
    duckShadow = addPicture(this, "Duck_Shadow.png", designPoint(kDuckShadowPoint), designScaleVec(),
                            kDuckShadowZOrder);
    duck = engine::SkeletonAnimation::createWithFile("Duck.json", "Duck.atlas", 1.0f);
    if (!duck) return;
    duck->setScale(kDuckScale * designScale().sx, kDuckScale * designScale().sy);
    duck->setPosition(designPoint(kDuckPoint));
    addChild(duck, kCharacterZOrder);
    // Entered again after the finish, the duck sleeps on in its loop, as the finish left it.
    if (wasFinishedAtBuild()) {
        // Returns before normal_animation is scheduled, which would wake the duck by replacing
        // this loop.
        duck->setAnimation(kTrack, kDuckAsleep, true);
        return;
    }
    duck->setAnimation(kTrack, kDuckAwakeStart, false);
    // The opening animation does not loop; this timer hands over to the idle loop just as it ends.
    scheduleOnce(&phase_4::normal_animation, GetAnimationDuration(duck, kDuckAwakeStart));
}

void phase_4::buildFirefly(int i) {
    const FireflyRow& row = kFireflies[i - 1];
    Firefly& firefly = fireflies[i - 1];
    firefly.body = engine::SkeletonAnimation::createWithFile("Fair_fly_big.json", "Fair_fly_big.atlas", 1.0f);
    // A firefly whose skeleton fails to load keeps null pointers, so the loops over the fireflies
    // test body before using it.
    if (!firefly.body) return;
    engine::SkeletonAnimation* body = firefly.body;
    body->setName(getFormatedString(kFireflyName, i));
    body->setScale(kFireflyScale * designScale().sx, kFireflyScale * designScale().sy);
    addChild(body, kCharacterZOrder);
    body->setAnimation(kTrack, kAwakeIdle, true);
    // bee_random_pos moves only bodies with this opacity. Leaving it off the waiting ones holds
    // them at the waiting point until letNewcomerIn marks them.
    if (!row.waiting) body->setOpacity(kFlying);
    for (const SlotAlpha& glow : row.built) {
        if (!glow.slot) continue;
        if (engine::SkeletonSlot* slot = body->findSlot(glow.slot)) slot->color.a = glow.alpha;
    }
    // The waiting ones start at the waiting point, outside the canvas.
    body->setPosition(designPoint(row.start));

    firefly.boneSprite = SkeletonSprite::create("Phase_4_Dummy.png", body);
    if (firefly.boneSprite) {
        firefly.boneSprite->AttachBone(kLightBone, kBoneOffset.x, kBoneOffset.y);
        // The sprite is an invisible carrier: it follows the bone, and the light hangs on it as a
        // child.
        firefly.boneSprite->setOpacity(0);
        firefly.boneSprite->setLocalZOrder(kBehind);
        const std::string file = getFormatedString(kLightFile, i);
        const Vec2 lightScale = scaled(designScaleVec(), kLightScale);
        firefly.light = addParticles(firefly.boneSprite, file.c_str(), kLightPoint, lightScale, kBehind, false);
        // Stays hidden until lightUp restarts and shows it; sendToBed hides it again.
        if (firefly.light) firefly.light->setVisible(false);
    }

    if (!wasFinishedAtBuild()) return;
    // Replaces the awake idle and the start position set above, so a finished scene opens with the
    // firefly asleep in its bed.
    body->setAnimation(kTrack, kFireflySleep, true);
    body->setPosition(designPoint(row.bed));
}

void phase_4::buildSleepParticles() {
    const Vec2 zScale = scaled(designScaleVec(), kSleepZScale);
    for (Firefly& firefly : fireflies) {
        // They keep running under their fireflies; only their visibility comes and goes.
        firefly.sleepZs = addParticles(firefly.body, kSleepZFile, kFireflySleepZ, zScale, 0, true);
        if (firefly.sleepZs) firefly.sleepZs->setVisible(false);
    }
    sleepParticle = addParticles(this, kSleepZFile, designPoint(kSleepParticlePoint), zScale, kSleepZOrder, false);
    if (sleepParticle) sleepParticle->setVisible(false);
}

void phase_4::buildIntro() {
    schedule(&phase_4::idel_aniamtion, kDuckPoseInterval, engine::kRepeatForever, kDuckPoseFirst);
    schedule(&phase_4::update_main);
    schedule(&phase_4::bee_rendom_animation, kIdleTurnInterval, engine::kRepeatForever, kIdleTurnFirst);
    lockInput(kBuildLock);
    // The voice ends about 5.5 s in: the 0.5 s pause plus the 5 s line.
    runAction(engine::Sequence::create(delay(kIntroDelay), SoundAction::create(kIntroVoice, kIntroLength)));
    schedule(&phase_4::night_ambiyance_sound, kAmbienceInterval, engine::kRepeatForever, kAmbienceFirst);
}

void phase_4::buildReplayState() {
    level_complated();
    bee_sleeping();
}

void phase_4::level_complated() {
    playLoopedEffect(kReplaySnore);
    if (popupBackground) {
        popupBackground->setVisible(true);
        popupBackground->setOpacity(255);
    }
    if (sleepParticle) {
        sleepParticle->setVisible(true);
        restartParticles(sleepParticle);
    }
    for (Firefly& firefly : fireflies) {
        if (firefly.sleepZs) firefly.sleepZs->setVisible(true);
        // Both marks are needed: the state routes a tap to stirInBed, and the opacity set below is
        // what stirInBed checks before it reacts.
        firefly.state = kInBed;
        if (firefly.body) firefly.body->setOpacity(kSettled);
    }
}

// The bed tap's timer and the replay state call it; a sleeping firefly needs nothing more.
void phase_4::bee_sleeping(float) {}

void phase_4::widenPictures() {
    widenX(skySprite, kWideFactor);
    widenX(backgroundSprite, kWideFactor);
}

engine::Node* phase_4::backKeyNode() const {
    return backgroundSprite;
}

// ---- the duck ----

void phase_4::normal_animation(float) {
    if (!duck) return;
    duck->clearTracks();
    // Also cancels steps still queued from an earlier loop or reaction, which would otherwise
    // replace the new animation later.
    duck->stopAllActions();
    // A loop of no length would set its animations again on every frame for as long as the level runs.
    if (animationsLength(duck, {kDuckIdle, kAwakeIdle}) <= 0) {
        engine::log(engine::LogPriority::Warn, kLogTag, "the duck has no \"%s\" or \"%s\" to loop", kDuckIdle,
                    kAwakeIdle);
        return;
    }
    // The plain idle and Idle_EB alternate, each held for its own length by the delay behind it.
    duck->runAction(engine::RepeatForever::create(engine::Sequence::create(
        setAnimation(duck, kDuckIdle, false), delay(GetAnimationDuration(duck, kDuckIdle)),
        setAnimation(duck, kAwakeIdle, false), delay(GetAnimationDuration(duck, kAwakeIdle)))));
}

void phase_4::idel_aniamtion(float) {
    const unsigned pick = engine::random32() % 5 + 1;
    if (!duck) return;
    duck->clearTracks();
    // Without this the idle loop's next step would soon overwrite the pose. The loop is not
    // started again here, so later poses simply follow one another on this timer.
    duck->stopAllActions();
    duck->setAnimation(kTrack, kDuckPoses[pick - 1], false);
}

void phase_4::happy_aniamtion(float) {
    if (!duck) return;
    duck->stopAllActions();
    duck->clearTracks();
    duck->setAnimation(kTrack, "Happy", false);
    cancelPending(&phase_4::normal_animation);
    scheduleOnce(&phase_4::normal_animation, GetAnimationDuration(duck, "Happy"));
}

void phase_4::tapDuck() {
    TapSound();
    duck->stopAllActions();
    duck->clearTracks();
    // Ends in the sleeping loop, so the duck stirs and then sleeps on. The caller has already
    // checked that the duck exists and the level is finished.
    reactThenLoop(duck, kSleepTap, kDuckAsleep);
    const float length = GetAnimationDuration(duck, kSleepTap);
    // An unlock left over from an earlier lock would open input in the middle of this reaction, so
    // it is dropped before the new lock starts.
    cancelPending(&LevelScene::setTouchOn);
    lockInput(length);
}

// ---- the fireflies ----

void phase_4::bee_random_pos(float) {
    for (int i = 1; i <= kFireflyCount; ++i) {
        engine::SkeletonAnimation* body = fireflies[i - 1].body;
        // Passes over fireflies still waiting to come in as well as those going to bed or settled,
        // since none of them carries the flying mark.
        if (body && body->getOpacity() == kFlying) wander(i);
    }
}

void phase_4::wander(int i) {
    engine::SkeletonAnimation* body = fireflies[i - 1].body;
    // Drops what is left of the previous path; two move actions at once would fight over the
    // position.
    body->stopAllActions();
    engine::FiniteTimeAction* moves[2] = {};
    for (engine::FiniteTimeAction*& move : moves) {
        // The draws are separate statements, so their order is fixed. A fraction of 0.5 gives 3.5
        // + 2 * 0.5 = 4.5 s, and for x 100 + 850 * 0.5 = 525.
        const float seconds = kMoveSeconds + kMoveSpread * fraction();
        const float x = kWanderLeft + (kWanderRight - kWanderLeft) * fraction();
        const float y = kWanderBottom + (kWanderTop - kWanderBottom) * fraction();
        move = engine::MoveTo::create(seconds, designScale().point(x, y));
    }
    // The two legs together last 7 to 11 s. A new tick of bee_random_pos replaces whatever part
    // has not been flown.
    body->runAction(engine::Sequence::create(moves[0], moves[1]));
}

void phase_4::bee_rendom_animation(float) {
    for (Firefly& firefly : fireflies) {
        // Fireflies in bed are left out, because a turn would replace their sleep animation. Lit
        // ones keep turning like dark ones.
        if (firefly.state != kDark && firefly.state != kLit) continue;
        if (firefly.body) firefly.body->clearTracks();
        const unsigned pick = engine::random32() & 3;
        if (firefly.body) firefly.body->setAnimation(kTrack, kIdleTurns[pick], false);
    }
}

void phase_4::bee_sleep_animation(float) {
    for (Firefly& firefly : fireflies) {
        if (!firefly.body || firefly.body->getOpacity() != kGoingToBed) continue;
        firefly.body->stopAllActions();
        firefly.body->clearTracks();
        firefly.body->setAnimation(kTrack, kFireflySleep, true);
    }
}

bool phase_4::onTouchesBegan(engine::Touch*, engine::Event*) {
    PrintAllAnimation(duck);
    // The flag is read live, so the duck starts to answer taps as soon as startFinish sets it, not
    // only in a scene entered later.
    if (duck && level_complted_4 == 1 && duck->getBoundingBox().containsPoint(touchLocation)) tapDuck();
    // Overlapping fireflies each move on by one state.
    for (int i = 1; i <= kFireflyCount; ++i) {
        const engine::SkeletonAnimation* body = fireflies[i - 1].body;
        if (body && body->getBoundingBox().containsPoint(touchLocation)) tapFirefly(i);
    }
    return true;
}

void phase_4::tapFirefly(int i) {
    switch (fireflies[i - 1].state) {
    case kDark:
        lightUp(i);
        break;
    case kLit:
        sendToBed(i);
        break;
    default:
        // A firefly in bed has no further state to reach; more taps only make it stir.
        stirInBed(i);
        break;
    }
}

void phase_4::lightUp(int i) {
    Firefly& firefly = fireflies[i - 1];
    playEffect(kFireflyTapSound);
    sayPraise();
    restartParticles(firefly.light);
    if (firefly.light) firefly.light->setVisible(true);
    // Lit fireflies still carry the flying opacity, so they keep wandering until the second tap.
    firefly.state = kLit;
    engine::log(engine::LogPriority::Debug, kLogTag, "tool_count[%d]==%d", i, firefly.state);

    const FirstTap& tap = kFirstTaps[engine::random32() & 3];
    // One timer turns all awake fireflies, so restarting it delays everybody's next turn. The new
    // first delay depends on the chosen animation, which keeps a turn from cutting it short:
    // Tap_3, for example, gets 2.0 s.
    cancelPending(&phase_4::bee_rendom_animation);
    schedule(&phase_4::bee_rendom_animation, kIdleTurnInterval, engine::kRepeatForever, tap.idleTurnDelay);
    firefly.body->clearTracks();
    firefly.body->runAction(setAnimation(firefly.body, tap.animation, false));

    lockInput(kTapLock);
    // A skeleton without this slot simply gets no glow; the tap still counts.
    if (engine::SkeletonSlot* slot = firefly.body->findSlot(kFireflies[i - 1].glowSlot)) slot->color.a = kLitGlowAlpha;
}

void phase_4::sendToBed(int i) {
    Firefly& firefly = fireflies[i - 1];
    const FireflyRow& row = kFireflies[i - 1];
    engine::SkeletonAnimation* body = firefly.body;
    // Set at once, not on arrival, so another tap cannot send it to bed twice and update_main
    // counts it while it is still flying.
    firefly.state = kInBed;
    playEffect(kFireflyTapSound);
    sayPraise();
    if (firefly.light) firefly.light->setVisible(false);
    lockInput(kTapLock);

    body->setScaleX(kBedScaleX * designScale().sx);
    // Takes the body out of bee_random_pos's reach; otherwise the next wander would stop the
    // flight to the bed.
    body->setOpacity(kGoingToBed);
    // Puts out the slot that the first tap lit on fireflies 3 and 5. The coloured slots lit on the
    // others are not touched here.
    if (engine::SkeletonSlot* glow = body->findSlot("Glow")) glow->color.a = 0;
    letNewcomerIn();

    // Ends the wandering before the flight starts. It has to come first, because the actions added
    // below run side by side and would be stopped too.
    body->stopAllActions();
    body->runAction(engine::MoveTo::create(kBedFlight, designPoint(row.bed)));
    // Counts from the tap, not from the arrival, so the sleep animation starts after sleepAfter
    // whether or not the flight is over.
    body->runAction(engine::Sequence::create(delay(row.sleepAfter), setAnimation(body, kFireflySleep, true)));
    // The awake idle only bridges a bed tap that ends before the sleep begins: set after it, it
    // would keep the firefly awake in its bed for good.
    const float bedTapLength = GetAnimationDuration(body, row.bedTap);
    // With sleepAfter at 2.0, a bed tap of 1.4 s leaves 0.6 s of idle before the sleep. One of 2.0
    // s or more gets no idle, and the sleep animation takes over directly.
    if (bedTapLength < row.sleepAfter) {
        reactThenLoop(body, row.bedTap, kAwakeIdle);
    } else {
        body->runAction(setAnimation(body, row.bedTap, false));
    }

    restartParticles(firefly.sleepZs);
    if (firefly.sleepZs) {
        // The Zs are restarted now but shown only after the settling delay, so they do not trail
        // behind the firefly in flight.
        firefly.sleepZs->runAction(engine::Sequence::create(delay(kSettleDelay), engine::Show::create()));
    }
    scheduleOnce(&phase_4::bee_sleeping, kSettleDelay);
    // One timer serves all fireflies. If a second goes to bed before the first has settled, the
    // wait starts again and both settle together.
    cancelPending(&phase_4::check_opecity);
    scheduleOnce(&phase_4::check_opecity, kSettleDelay);
}

void phase_4::letNewcomerIn() {
    // Only two fireflies wait outside, so beds after the second bring in nobody, and the index
    // below stays at 3 or 4.
    if (newcomerCount >= 2) return;
    // Firefly 4 comes in with the first bed, firefly 5 with the second.
    engine::SkeletonAnimation* newcomer = fireflies[3 + newcomerCount].body;
    // Only marks it as flying; the next bee_random_pos tick gives it a path from the waiting point
    // into the canvas.
    if (newcomer) newcomer->setOpacity(kFlying);
    ++newcomerCount;
}

void phase_4::stirInBed(int i) {
    engine::SkeletonAnimation* body = fireflies[i - 1].body;
    // A firefly still on its way ignores taps. The sky sprite serves as a busy marker shared by
    // all beds, so while one firefly stirs the others do not react.
    if (body->getOpacity() != kSettled || isBusy(skySprite)) return;
    playEffect(kFireflyTapSound);
    body->clearTracks();
    reactThenLoop(body, kSleepTap, kFireflySleep);
    if (!skySprite) return;
    skySprite->stopAllActions();
    // Holds the marker for exactly the length of the reaction, so the next stir cannot begin
    // before this one ends.
    holdBusy(skySprite, GetAnimationDuration(body, kSleepTap));
}

void phase_4::check_opecity(float) {
    for (Firefly& firefly : fireflies) {
        // Settles every firefly on its way, not just the one whose tap started the timer, and
        // thereby opens it to stirInBed.
        if (firefly.body && firefly.body->getOpacity() == kGoingToBed) firefly.body->setOpacity(kSettled);
    }
}

// ---- sounds ----

void phase_4::sayPraise() {
    // The remainder is 0 to 2 and voice steps count from 1, so this yields steps 1 to 3.
    sayAfter(static_cast<int>(engine::random32() % kPraiseCount) + 1, kPraiseDelay);
}

void phase_4::sayAfter(int step, float seconds) {
    voiceStep = step;
    // Keeps a single line pending. When the finish follows the last bed tap before its praise has
    // begun, the good-night line takes its place.
    cancelPending(&phase_4::vocal_main_sound);
    scheduleOnce(&phase_4::vocal_main_sound, seconds);
}

void phase_4::vocal_main_sound(float) {
    stopEffect(voiceId);
    // Checked before the table lookup, because step - 1 would be out of range for a step of 0.
    if (voiceStep < 1 || voiceStep > kGoodNightVoice) return;
    voiceId = playEffect(kVoices[voiceStep - 1]);
}

void phase_4::night_ambiyance_sound(float) {
    // Each tick starts the sound anew, so the previous one is stopped first to avoid doubling it.
    stopEffect(ambienceId);
    ambienceId = playEffect(kAmbience);
}

// ---- the finish ----

void phase_4::update_main(float) {
    for (const Firefly& firefly : fireflies) {
        // One firefly not yet in bed is enough to hold back the finish, and that includes the two
        // that start outside the canvas.
        if (firefly.state != kInBed) return;
    }
    startFinish();
}

void phase_4::startFinish() {
    startFireworks();
    level_complted_4 = 1;
    scheduleOnce(&phase_4::navigate, kLeaveDelay);
    sayAfter(kGoodNightVoice, kGoodNightDelay);

    if (popupBackground) popupBackground->stopAllActions();
    fadeInPopup(popupBackground);

    // Both methods clear the duck's tracks and stop its actions, so either one firing later would
    // wipe out the sleep sequence set up below.
    cancelPending(&phase_4::idel_aniamtion);
    cancelPending(&phase_4::normal_animation);
    if (duck) {
        duck->stopAllActions();
        duck->clearTracks();
        duck->setAnimation(kTrack, kAwakeIdle, true);
        // The duck stays in its awake loop for kDuckSleepDelay, then plays the falling-asleep
        // animation once and changes to the sleeping loop when it ends.
        duck->runAction(engine::Sequence::create(delay(kDuckSleepDelay), setAnimation(duck, kDuckFallingAsleep, false),
                                                 delay(GetAnimationDuration(duck, kDuckFallingAsleep)),
                                                 setAnimation(duck, kDuckAsleep, true)));
    }

    restartParticles(sleepParticle);
    if (sleepParticle) {
        const float fallingAsleep = GetAnimationDuration(duck, kDuckFallingAsleep);
        // Shown after kSleepZDelay plus twice the falling-asleep length: an animation of 1.5 s
        // would add 3 s to the fixed delay.
        sleepParticle->runAction(
            engine::Sequence::create(delay(kSleepZDelay), delay(2 * fallingAsleep), engine::Show::create()));
    }

    // The states stay at kInBed from now on, so without this the check would pass again on its
    // next call and start the whole finish over.
    cancelPending(&phase_4::update_main);
}

void phase_4::navigate(float) {
    leaveFinished();
}
