/*
 * Runs a level in which three musicians are tapped to sleep and a cat follows them. A repeating
 * timer, char_Random_Anim, starts idle animations and music clips, while onTouchesBegan moves a
 * player's tag from awake through drowsy to asleep. Tag and busy state are separate: the tag
 * decides what a tap does, and the busy state decides whether the timer may start a new idle on an
 * awake figure. After each touch checkFinish looks at the players; once they all sleep it sets
 * catAsleep and Phase1_Done, replaces the timer with a slower one and schedules the leave. A
 * figure that failed to load has a null body, which the timer, tap and finish paths check for.
 */
#include "levels/Phase1.h"

#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/Ref.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "kit/Globals.h"
#include "kit/HintAnimation.h"
#include "kit/SceneWith.h"
#include "kit/SoundAction.h"

using engine::Vec2;

SettingPanal* setting_phase_1 = nullptr;
ParticleSetup* parti_phase_1 = nullptr;

namespace {

// The frame holds the addresses of the two globals above and a function for the finished flag,
// because a compile-time constant could not carry the flag's running value. Phase1_Done is
// therefore read afresh at each call.
constexpr LevelScene::Frame kFrame{
    .level = 1,
    .panelGlobal = &setting_phase_1,
    .panelShift = LevelScene::PanelShift::ToLeftEdge,
    .celebrationGlobal = &parti_phase_1,
    .celebrationZOrder = 10001,
    .hintZOrder = 1000,
    .edgeInset = LevelScene::kInsetUnchanged,
    .layerTouchSwitch = false,
    .finishedFlag = [] { return Phase1_Done; },
    .finale = {.fireworksDelay = 6.0f,
               .popupFade = 2.0f,
               .replayPopupFade = 0.5f,
               .leave = LevelScene::FinishLeave::BackKeySteps,
               .leaveFade = 1.5f},
};

constexpr float kFrontWideFactor = 1.25f;
constexpr float kBackWideFactor = 1.3f;
constexpr int kPopupZOrder = 1000;
constexpr float kPopupScale = 2.0f;
constexpr int kSpotlightZOrder = 100;
constexpr int kChildBelow = -1;
constexpr int kSleepZOrder = 10;
constexpr Vec2 kHintOffset{50, 100};

// Build rows 7 to 12, one line a player (design points for the layer's children, the
// figure's own units for its children).
struct PlayerLook {
    const char* json;
    const char* atlas;
    Vec2 spotlight;
    Vec2 position;
    float scale;        // times the design scale
    float shadowScale;
    Vec2 sleepZ;
    float sleepZScale;
    Vec2 notes;
    float notesScale;
};

// Row i must describe the same player as row i of kPlayerActs, since one index runs through both
// tables and all the per-player arrays. The initialisers are positional, so a field added in the
// middle of PlayerLook needs a value at the same place in each row.
constexpr PlayerLook kPlayerLooks[Phase1::kPlayerCount] = {
    {"Gang.json", "Gang.atlas", {505, 700}, {505, 440}, 0.35f, 3.0f, {70, 200}, 1.5f, {10, 450}, 2.5f},
    {"Piano.json", "Piano.atlas", {247, 700}, {240, 380}, 0.6f, 2.0f, {70, 300}, 1.5f, {10, 300}, 1.0f},
    {"Saxophone.json", "Saxophone.atlas", {767, 700}, {770, 390}, 0.6f, 1.8f, {70, 200}, 1.0f, {0, 300}, 1.0f},
};

constexpr Vec2 kShadowOffset{0, 15};
constexpr const char* kShadowFile = "Phs5_Mosquito_Shadow.png";
constexpr const char* kSleepZFile = "New_Z_partical.plist";

// What each player plays and how it reacts.
struct PlayerAct {
    const char* awakeClip;
    const char* drowsyClip;
    const char* awakeTap;
    const char* sleepStart;   // played once before the sleep loop, or null
    const char* sleepLoop;
    const char* asleepTap;
    float asleepExtraDelay;
    bool clearsBeforeDrowsy;  // the piano clears its tracks before its drowsy loop
};

constexpr PlayerAct kPlayerActs[Phase1::kPlayerCount] = {
    {"Drum 1_1.mp3", "Drum 1_2.mp3", "Tap_3", nullptr, "Sleep", "Tap_4", 1.43f, false},
    {"Piano 1_1.mp3", "Piano 1_2.mp3", "Tap_2", nullptr, "Sleep", "Sleep_Tap", 1.43f, true},
    {"Trumpet 1_1.mp3", "Trumpet 1_2.mp3", "Sit", "Sleep_Step_1", "Sleep_Step_2", "Sleep_Step_2_Tap", 1.07f, false},
};

constexpr const char* kAwakeLoop = "Tap";
constexpr const char* kDrowsyLoop = "Tap_2";

constexpr Vec2 kCatPosition{499, 6};
constexpr Vec2 kCatSleepZ{100, 200};
constexpr Vec2 kCatShadowOffset{0, 50};
constexpr float kCatShadowScale = 4.0f;

// The awake cat's idles, picked by (random mod 5) + 1.
constexpr const char* kCatIdles[] = {"Down", "Left", "Right", "Up", "Hand_Movement"};
// Compared with the one-based pick, not with an index: pick 5 reads kCatIdles[4], "Hand_Movement".
// Reordering the idles means changing this number as well.
constexpr int kCatIdleWithSound = 5;

constexpr const char* kCatSnore = "Cat_Sleep_Idle.mp3";
// Marks the snore action so that endSoundLoops can stop it alone and leave the cat's other actions
// running.
constexpr int kSnoreLoopTag = 0x5A5A;
constexpr const char* kCatSleepTapSound = "Cat_Sleep_Tap.mp3";
constexpr const char* kCatYawnSound = "Cat_Yawn.mp3";
constexpr const char* kCatHandSound = "Cat_Hand_Movement.mp3";
constexpr const char* kCatScratchSound = "Cat_scratch_Eyes.mp3";

} // namespace

Phase1::Phase1() : LevelScene(kFrame) {}

Phase1* Phase1::create() {
    return engine::createAutoreleased<Phase1>();
}

engine::Scene* Phase1::scene() {
    return sceneWith<Phase1>();
}

void Phase1::buildScene() {
    buildBackdrop();
    for (int i = 0; i < kPlayerCount; ++i) buildPlayer(i);
    buildCat();

    // The copies stay in their setup pose until the band first plays.
    for (const DoubledFigure& player : players) player.setBodyOnly("Idle", false);
    // The cat starts asleep and wakes. Holding it busy for the length of both clips keeps the
    // timer's ordinary idles from cutting into the wake-up.
    cat.set("Sleep_Idle", false);
    cat.add("Wake_up", false);
    holdBusy(cat.body, cat.length({"Sleep_Idle", "Wake_up"}));

    schedule(&Phase1::char_Random_Anim, kIdleInterval, engine::kRepeatForever, kIdleInterval);
    // The remainder is 0 to 2, so the hint goes to player 1, 2 or 3; buildIntro takes the 1 off
    // again to index the array.
    hintPlayer = static_cast<int>(engine::random32() % kPlayerCount) + 1;
    scheduleUnlock(kUnlockDelay);
}

void Phase1::buildBackdrop() {
    const DesignScale design = designScale();
    const Vec2 full = designScaleVec();
    const Vec2 centre = design.point(512, 384);
    backgroundSprite = addPicture(this, "Phs1_Back_Bg.png", centre, full);
    skySprite = addPicture(this, "Phs1_Sky.png", centre, full);
    skyParticle = addParticles(this, "SkyParticle.plist", design.point(512, 600), {design.mean(), design.mean()}, 0,
                               true);
    // The same picture as backgroundSprite, added again after the sky and its particles. At equal
    // z-order the later child is drawn on top, so moving this line up would change what covers the
    // sky.
    backgroundSprite2 = addPicture(this, "Phs1_Back_Bg.png", centre, full);
    frontSprite = addPicture(this, "Phs1_Front_Bg.png", centre, full);
    popupBackground = addPicture(this, "PopUp_Bg.png", centre, scaled(full, kPopupScale), kPopupZOrder);
    // The popup lies over the scene from the start and is merely transparent; checkFinish or
    // buildReplayState fades it in.
    if (popupBackground) popupBackground->setOpacity(0);
}

void Phase1::buildPlayer(int i) {
    const PlayerLook& look = kPlayerLooks[i];
    const DesignScale design = designScale();
    const Vec2 full = designScaleVec();

    spotlights[i] = addPicture(this, "Phs1_Char_Light.png", design.point(look.spotlight.x, look.spotlight.y), full,
                               kSpotlightZOrder);

    DoubledFigure& player = players[i];
    player = DoubledFigure::load(look.json, look.atlas, true);
    // The spotlight above belongs to the layer and is added regardless. Everything below hangs on
    // the body, so a failed load leaves this player's other slots null, and the rest of the level
    // goes on without the player.
    if (!player.body) return;
    player.body->setPosition(design.point(look.position.x, look.position.y));
    player.body->setScale(full.x * look.scale, full.y * look.scale);
    player.body->setTag(kAwake);
    addChild(player.body);

    // As children of the body, the shadow, Zs and notes follow it and inherit its scale. The
    // drummer's shadow factor 3.0 on a body at 0.35 comes to 1.05 times the design scale, the
    // pianist's 2.0 at 0.6 to 1.2.
    playerShadows[i] = addPicture(player.body, kShadowFile, kShadowOffset, {look.shadowScale, look.shadowScale},
                                  kChildBelow);
    playerSleepParticles[i] = addParticles(player.body, kSleepZFile, look.sleepZ, {look.sleepZScale, look.sleepZScale},
                                           kSleepZOrder, false);
    noteParticles[i] = addParticles(player.body, "Phs1_snow_mid.plist", look.notes, {look.notesScale, look.notesScale},
                                    kChildBelow, true);
}

void Phase1::buildCat() {
    const DesignScale design = designScale();
    cat = DoubledFigure::load("cat_psd.json", "cat_psd.atlas", true);
    // No starting tag is given to the cat: its tag is only ever compared with kCatReacting, so any
    // other value counts as ready.
    if (!cat.body) return;
    cat.body->setPosition(design.point(kCatPosition.x, kCatPosition.y));
    cat.body->setScale(design.sx, design.sy);
    addChild(cat.body);
    sleepParticle = addParticles(cat.body, kSleepZFile, kCatSleepZ, {1, 1}, kSleepZOrder, false);
    catShadow = addPicture(cat.body, kShadowFile, kCatShadowOffset, {kCatShadowScale, kCatShadowScale}, kChildBelow);
}

void Phase1::buildIntro() {
    // Needs hintPlayer and the bodies, so buildScene has to run before this. A missing figure or
    // hint layer simply means no hint.
    const engine::SkeletonAnimation* target = players[hintPlayer - 1].body;
    if (!hintLayer || !target) return;
    const DesignScale design = designScale();
    const Vec2 offset{kHintOffset.x * design.sx, kHintOffset.y * design.sy};
    hintLayer->BlinkHint(target->getPosition() + offset, kHintDelay);
}

void Phase1::buildReplayState() {
    restartParticles(sleepParticle);
    engine::AudioEngine::getInstance()->stopAllEffects();
    catAsleep = true;

    // The players are put through the same reaction as a tapped sleeper, which ends in the kAsleep
    // tag, so later taps on them work as they do after a normal finish.
    for (int i = 0; i < kPlayerCount; ++i) {
        if (!players[i].body) continue;
        startAsleepReaction(i);
        quietPlayer(i);
    }

    fadeInReplayPopup(popupBackground);

    cat.clear();
    cat.add("Sleep", false);
    cat.add("Sleep_Idle", true);
    if (cat.body) {
        cat.body->setTag(kCatReacting);
        tagAfter(cat.body, kCatTapLock, kCatReady);
    }
    runSnoreLoop();

    // Drops the one-second idle timer that buildScene set. The schedule calls below must stay
    // after this line, or they would be cancelled with it.
    unscheduleAllCallbacks();
    lockInput(kReplayUnlockDelay);
    scheduleOnce(&Phase1::startKeyBack, kKeypadDelay);
    schedule(&Phase1::char_Random_Anim, kSleepingIdleInterval, engine::kRepeatForever, kSleepingIdleDelay);
}

void Phase1::widenPictures() {
    widenX(frontSprite, kFrontWideFactor);
    widenX(backgroundSprite, kBackWideFactor);
}

engine::Node* Phase1::backKeyNode() const {
    return backgroundSprite;
}

// The spotlight goes out, the Zs rise and the notes stop.
void Phase1::quietPlayer(int i) {
    restartParticles(playerSleepParticles[i]);
    stopParticles(noteParticles[i]);
    if (spotlights[i]) spotlights[i]->setVisible(false);
}

void Phase1::runSnoreLoop() {
    if (!cat.body) return;
    // The random part lies between 0 and 1, so the pause is 2 to 3 seconds. It is drawn once per
    // call, not once per snore: the same pause repeats until the loop is started again. Callers
    // that may find an old loop running stop the body's actions first, otherwise two loops would
    // snore at once.
    const float pause = kSnoreBase + static_cast<float>(engine::random32() / 4294967295.0);
    engine::Action* loop = engine::RepeatForever::create(
        engine::Sequence::create(engine::DelayTime::create(pause), SoundAction::create(kCatSnore, kSnoreLength)));
    loop->setTag(kSnoreLoopTag);
    cat.body->runAction(loop);
}

void Phase1::endSoundLoops() {
    if (cat.body) cat.body->stopActionByTag(kSnoreLoopTag);
}

void Phase1::char_Random_Anim(float) {
    if (catAsleep || Phase1_Done) {
        sleepingCatIdle();
        return;
    }
    awakeCatIdle();
    for (int i = 0; i < kPlayerCount; ++i) playerIdle(i);
}

void Phase1::sleepingCatIdle() {
    // The reacting check has to come before stopAllActions, so that a tap's reaction is not cut
    // short by the timer.
    if (!cat.body || cat.body->getTag() == kCatReacting) return;
    cat.body->stopAllActions();
    // One firing in five, on average, twitches with a sound; the other four go on with the
    // sleeping loop. The snore is restarted either way, because stopAllActions has just ended it.
    const unsigned pick = engine::random32() % 5 + 1;
    cat.clear();
    if (pick == 1) {
        playEffect(kCatSleepTapSound);
        cat.add("Sleep_Tap", false);
        cat.add("Sleep_Idle", true);
        holdBusy(cat.body, cat.length({"Sleep_Tap"}));
    } else {
        cat.add("Sleep_Idle", true);
        holdBusy(cat.body, cat.length({"Sleep_Idle"}));
    }
    runSnoreLoop();
}

void Phase1::awakeCatIdle() {
    if (!cat.body) return;
    ++yawnCounter;
    // The yawn comes whether or not the cat is busy.
    if (yawnCounter > kYawnAfterFirings) {
        cat.clear();
        cat.add("Yawn", false);
        holdBusy(cat.body, cat.length({"Yawn", "Idle", "Idle_EB"}));
        cat.add({"Idle", "Idle_EB"}, false);
        playEffect(kCatYawnSound);
        yawnCounter = 0;
    }
    // After a yawn this returns as well, since the yawn has just made the cat busy; no second idle
    // is stacked on it in the same firing.
    if (isBusy(cat.body)) return;
    const unsigned pick = engine::random32() % 5 + 1;
    const char* idle = kCatIdles[pick - 1];
    cat.add(idle, false);
    holdBusy(cat.body, cat.length({idle, "Idle", "Idle_EB"}));
    if (pick == kCatIdleWithSound) playEffect(kCatHandSound);
    cat.add({"Idle", "Idle_EB"}, false);
}

void Phase1::playerIdle(int i) {
    const DoubledFigure& player = players[i];
    if (!player.body || isBusy(player.body)) return;
    const PlayerAct& act = kPlayerActs[i];
    switch (player.body->getTag()) {
    case kAwake:
        player.clear();
        player.add(kAwakeLoop, true);
        // The hold of 10.69 seconds runs out between two timer firings, so the clip restarts on
        // the next one: begun at second 1, it is free at 11.69 and plays again at about 12. The
        // stored clip id lets a tap silence the music.
        holdBusy(player.body, kClipRepeat);
        clipIds[i] = playEffect(act.awakeClip);
        break;
    case kDrowsy:
        if (act.clearsBeforeDrowsy) player.clear();
        player.add(kDrowsyLoop, true);
        holdBusy(player.body, kClipRepeat);
        clipIds[i] = playEffect(act.drowsyClip);
        break;
    // Sleeping and reacting players are left alone; their sleep loop was already queued when they
    // dozed off.
    default:
        break;
    }
}

bool Phase1::onTouchesBegan(engine::Touch*, engine::Event*) {
    if (cat.body && cat.body->getTag() != kCatReacting && cat.body->getBoundingBox().containsPoint(touchLocation)) {
        tapCat();
    }
    // Overlapping players all react to the same touch.
    for (int i = 0; i < kPlayerCount; ++i) {
        const engine::SkeletonAnimation* body = players[i].body;
        if (body && body->getBoundingBox().containsPoint(touchLocation)) tapPlayer(i);
    }
    // Must follow the loop over the players, because the touch that puts the last one to sleep is
    // also the one that finishes the level.
    checkFinish();
    return true;
}

void Phase1::tapCat() {
    // Ends the snore loop and any busy hold together, so the caller must have checked that the
    // body exists. The sleeping branch starts the snore anew.
    cat.body->stopAllActions();
    cat.body->setTag(kCatReacting);
    // Taps are ignored for a fixed 3 seconds, whatever the length of the animation picked below.
    tagAfter(cat.body, kCatTapLock, kCatReady);
    yawnCounter = 0;
    cat.clear();

    if (catAsleep) {
        cat.add("Sleep_Tap", false);
        cat.add("Sleep_Idle", true);
        holdBusy(cat.body, cat.length({"Sleep_Tap", "Sleep_Idle"}));
        playEffect(kCatSleepTapSound);
        runSnoreLoop();
        return;
    }

    const bool even = engine::random32() % 2 == 0;
    const char* pick = even ? "Hand_Movement" : "scratch_Eyes";
    cat.add({pick, "Idle", "Idle_EB"}, false);
    holdBusy(cat.body, cat.length({pick, "Idle", "Idle_EB"}));
    playEffect(even ? kCatHandSound : kCatScratchSound);
    cat.add({"Idle", "Idle_EB"}, false);
}

void Phase1::tapPlayer(int i) {
    if (hintLayer) hintLayer->HideHint();
    const DoubledFigure& player = players[i];
    const PlayerAct& act = kPlayerActs[i];
    switch (player.body->getTag()) {
    case kAwake:
        // Drops the long clip hold, so that the new hold lasts just as long as the tap animation.
        // The first timer firing after that finds the tag kDrowsy and starts the drowsy clip and
        // loop.
        player.body->stopAllActions();
        engine::AudioEngine::getInstance()->stopEffect(clipIds[i]);
        player.clear();
        player.add(act.awakeTap, false);
        player.body->setTag(kDrowsy);
        holdBusy(player.body, player.length({act.awakeTap}));
        break;
    case kDrowsy:
        sendToSleep(i);
        break;
    case kAsleep:
        sleeperReacts(i);
        break;
    default:
        break;
    }
}

void Phase1::sendToSleep(int i) {
    const DoubledFigure& player = players[i];
    const PlayerAct& act = kPlayerActs[i];
    engine::AudioEngine::getInstance()->stopEffect(clipIds[i]);
    player.clear();
    if (act.sleepStart) player.add(act.sleepStart, false);
    player.add(act.sleepLoop, true);
    player.body->setTag(kAsleep);
    // With a lead-in the hold covers that clip, as for the saxophone's "Sleep_Step_1"; without one
    // it covers a single round of the sleep loop.
    holdBusy(player.body, player.length({act.sleepStart ? act.sleepStart : act.sleepLoop}));
    quietPlayer(i);
}

void Phase1::sleeperReacts(int i) {
    startAsleepReaction(i);
    // Has to come after startAsleepReaction, whose stopAllActions would wipe out a hold set
    // earlier.
    holdBusy(players[i].body, kPlayerActs[i].asleepExtraDelay);
}

// Taps on the sleeper are ignored until 1.3 times its reaction has passed.
void Phase1::startAsleepReaction(int i) {
    const DoubledFigure& player = players[i];
    const PlayerAct& act = kPlayerActs[i];
    player.body->setTag(kAsleepReacting);
    player.body->stopAllActions();
    player.clear();
    player.add(act.asleepTap, false);
    player.add(act.sleepLoop, true);
    // A reaction clip of 2 seconds, for example, would keep the sleeper deaf to taps for 2.6.
    tagAfter(player.body, kAsleepTapFactor * player.length({act.asleepTap}), kAsleep);
}

void Phase1::checkFinish() {
    // Lets the finish run once only: every touch ends here, and a second pass would restart the
    // fireworks and the leave timer.
    if (catAsleep) return;
    for (const DoubledFigure& player : players) {
        // A player whose skeleton is missing cannot hold the level back.
        if (player.body && player.body->getTag() != kAsleep) return;
    }

    cat.clear();
    cat.add({"Yawn", "Sleep", "Sleep_Tap"}, false);
    cat.add("Sleep_Idle", true);
    // Stops the awake timer before the finish timers are set; those below would be lost if this
    // came after them. From here the cat accepts taps after 4 seconds, its Zs start at 2, the slow
    // idles begin at 4 and repeat every 3, and the leave comes at 8.5.
    unscheduleAllCallbacks();
    if (cat.body) {
        cat.body->setTag(kCatReacting);
        tagAfter(cat.body, kCatFallAsleepLock, kCatReady);
    }
    runSnoreLoop();
    fadeInPopup(popupBackground);
    startFireworks();
    scheduleOnce(&Phase1::reset_Sleep_Particle, kSleepParticleDelay);
    scheduleOnce(&Phase1::view_Done, kLeaveDelay);
    schedule(&Phase1::char_Random_Anim, kSleepingIdleInterval, engine::kRepeatForever, kSleepingIdleDelay);
    catAsleep = true;
    Phase1_Done = true;
}

void Phase1::reset_Sleep_Particle(float) {
    restartParticles(sleepParticle);
}

void Phase1::view_Done(float) {
    leaveFinished();
}
