// The elephant's room: the level's frame values, its scene and characters, the elephant's idle
// and sad moods, the replay state and the leave. The play is in Phase5Play.cpp.

#include "levels/Phase5.h"

#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/Ref.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "kit/Globals.h"
#include "kit/Helpers.h"
#include "kit/HintAnimation.h"
#include "kit/SceneWith.h"
#include "kit/SkeletonSprite.h"
#include "kit/SoundAction.h"

using engine::Vec2;

// Builds the level's node tree in a fixed order, starts its repeating timers and then either shows
// a first bite or sets up the finished picture. Bites are marks attached to the elephant's
// skeleton, so the room must exist before they do, and the pointer hangs on the first mosquito.
// After that the timers drive the elephant: one counts idle time until it turns sad, another tops
// up its animation queue with looks or sad faces. The isFinale and Phase5_Done flags stop the idle
// count. Pictures that fail to load stay null, and most steps skip them.
SettingPanal* setting_phase_5 = nullptr;

namespace {

// Values handed to LevelScene by the constructor. The panel is given by address and the finished
// flag as a function, so both are read when needed rather than copied at start-up.
constexpr LevelScene::Frame kFrame{
    .level = 5,
    .panelGlobal = &setting_phase_5,
    .panelShift = LevelScene::PanelShift::ToLeftEdge,
    .celebrationGlobal = nullptr,   // kept in the member only
    .celebrationZOrder = 1000,
    .hintZOrder = LevelScene::kNoHint,   // one ring layer a bite, built by the level
    .edgeInset = 88,
    .layerTouchSwitch = false,
    .finishedFlag = [] { return Phase5_Done; },
    .finale = {.fireworksDelay = 1.0f, .leave = LevelScene::FinishLeave::BackKeySteps, .leaveFade = 1.5f},
};

// Children of the level stack by these orders: the blob at 10, the hand at 100 and the hint layers
// at 1000, so a hint layer covers both tools.
constexpr int kOverlayZOrder = 1000;
constexpr float kBackgroundWideFactor = 1.3f;
constexpr float kCurtainWideFactor = 1.2f;

constexpr float kIntroVoiceDelay = 0.5f;
constexpr const char* kIntroVoice = "PROTECT POM POM FROM THE MOSQUITOES .mp3";
constexpr float kIntroVoiceLength = 2.66f;

// Rows 1 to 5: the room and the elephant.
constexpr Vec2 kRoomCentre{512, 384};
constexpr Vec2 kElephantPosition{511, 125};
constexpr Vec2 kSleepZPosition{150, 400};

// Row 6 and the first flight: mosquitoes 1 to 3 start at these x, at a height of 200 + (random
// mod 301); the others wait outside the canvas.
constexpr float kMosquitoScale = 0.5f;
// Indexed by mosquito number minus one, so it needs at least kFirstMosquitoes entries.
constexpr float kFirstMosquitoX[] = {1024, 0, 1100};
constexpr int kFirstMosquitoes = 3;
// Mosquito 2 starts at x 0, the left edge, while 1 and 3 start at 1024 and 1100 on the right, so
// it alone is flipped at the start.
constexpr int kMirroredAtStart = 2;

// Mosquitoes are numbered from 1: odd ones use the first skeleton and even ones the second.
// mosquitoAtlas must keep the same parity rule, or a skeleton would be loaded with the other one's
// atlas.
const char* mosquitoJson(int j) {
    return j % 2 == 1 ? "Mosquito.json" : "Mosquito_2.json";
}
const char* mosquitoAtlas(int j) {
    return j % 2 == 1 ? "Mosquito.atlas" : "Mosquito_2.atlas";
}

// Row 7 and the bite spots: each bite is a mark riding on a bone of the elephant, and a fixed spot on the
// canvas where the mosquitoes land and the ointment is rubbed.
struct BitePlace {
    const char* picture;
    const char* bone;
    Vec2 boneOffset;   // the skeleton's own units
    Vec2 spot;         // design point
};

// Bite k uses entry k - 1. The array takes its size from kBiteCount, so raising that without
// adding a row leaves a null picture and bone name.
constexpr BitePlace kBitePlaces[Phase5::kBiteCount] = {
    {"Phs5_Injury3.png", "Body", {70, 150}, {585, 300}},
    {"Phs5_Injury3.png", "Body", {-70, 30}, {445, 180}},
    {"Phs5_Injury3.png", "Body", {50, 50}, {564, 197}},
    {"Ph5_Injury.png", "L_Leg", {-40, -10}, {378, 212}},
    {"Ph5_Injury.png", "Trunk", {-10, -40}, {485, 400}},
};

constexpr const char* kRingPicture = "Indication.png";
constexpr float kRingScale = 0.8f;
constexpr float kRingSmall = 0.6f;
constexpr float kPulseStep = 0.3f;

// Rows 9 to 19.
constexpr Vec2 kCreamOffset{6, 22};
constexpr int kBlobZOrder = 10;
constexpr int kHandZOrder = 100;
constexpr Vec2 kHandStart{512, -200};
constexpr float kHandYellowInset = 90;
constexpr float kHandYellowScale = 0.6f;
constexpr Vec2 kHalfLeftStart{-170, 384};
constexpr Vec2 kHalfRightStart{1180, 384};
constexpr Vec2 kCurtainLeftStart{-150, 385};
constexpr Vec2 kCurtainRightStart{1200, 385};
constexpr Vec2 kPointerOffset{50, 50};
// Relative to the mosquito that carries the pointer, itself at half size: 3.0 x 0.5 shows the hand
// at 1.5 times the design scale.
constexpr float kPointerScale = 3.0f;
constexpr float kPointerSmall = 2.7f;
constexpr float kPointerDelay = 1.5f;

// The elephant's idles, queued on both figures with its two idles after them.
constexpr const char* kLooks[] = {"Down", "Left", "Up", "Right", "Down"};
// Each name must exist in the elephant's skeleton data, as it is queued by name.
constexpr const char* kSadFaces[] = {"Sad", "Sad_EB"};
constexpr const char* kIdleTail[] = {"Idle", "Idle_EB"};

} // namespace

Phase5::Phase5() : LevelScene(kFrame) {}

// The object comes back autoreleased, so the caller must add it to a parent or retain it to keep
// it.
Phase5* Phase5::create() {
    return engine::createAutoreleased<Phase5>();
}

engine::Scene* Phase5::scene() {
    return sceneWith<Phase5>();
}

// The order matters: the bites attach to the elephant from buildRoom, the first mosquito_Move
// needs the mosquitoes already at their starts, and the pointer is a child of mosquito 1.
void Phase5::buildScene() {
    buildOverlays();
    runAction(engine::Sequence::create(engine::DelayTime::create(kIntroVoiceDelay),
                                       SoundAction::create(kIntroVoice, kIntroVoiceLength)));
    buildRoom();
    buildMosquitoes();
    placeFirstMosquitoes();
    buildBites();
    startPlayTimers();
    buildTools();
    buildNet();
    buildPointer();
    scheduleUnlock(kUnlockDelay);
}

void Phase5::buildOverlays() {
    for (HintAnimation*& layer : hint) {
        layer = HintAnimation::create();
        if (layer) addChild(layer, kOverlayZOrder);
    }
}

void Phase5::buildRoom() {
    const DesignScale design = designScale();
    const Vec2 full = designScaleVec();
    const Vec2 centre = design.point(kRoomCentre.x, kRoomCentre.y);
    background = addPicture(this, "Phs5_Ipad_BG.png", centre, full);
    backgroundTop = addPicture(this, "Phs5_Ipad_BG_Up_Part.png", centre, full);

    elephant = DoubledFigure::load("Elephant.json", "Elephant.atlas", true);
    // Without a skeleton the body and the sleep particle both stay null, which is why buildBites
    // and char_Random_Anim test the body again.
    if (!elephant.body) return;
    elephant.body->setPosition(design.point(kElephantPosition.x, kElephantPosition.y));
    elephant.body->setScale(design.sx, design.sy);
    elephant.body->setTag(kElephantAtBuild);
    addChild(elephant.body);
    // A child of the elephant's body, so its position is in the skeleton's own space and it
    // follows the elephant.
    sleepParticle = addParticles(elephant.body, "New_Z_partical.plist", kSleepZPosition, {1, 1}, 0, false);
}

void Phase5::buildMosquitoes() {
    const Vec2 scale = scaled(designScaleVec(), kMosquitoScale);
    for (int j = 1; j <= kMosquitoCount; ++j) {
        engine::SkeletonAnimation* m = engine::SkeletonAnimation::createWithFile(mosquitoJson(j), mosquitoAtlas(j), 1.0f);
        mosquito[j - 1] = m;
        if (!m) continue;
        m->setPosition(kParked);
        m->setScale(scale.x, scale.y);
        // The tag separates the mosquitoes in flight from those held back: 1 to 3 start active and
        // the rest wait at the parked point.
        m->setTag(j <= kFirstMosquitoes ? kActive : kWaiting);
        addChild(m);
    }
}

void Phase5::placeFirstMosquitoes() {
    if (engine::SkeletonAnimation* m = getMosquito(kMirroredAtStart)) m->setScaleX(mirrored(m->getScaleX()));
    const DesignScale design = designScale();
    for (int j = 1; j <= kFirstMosquitoes; ++j) {
        // Drawn before the null test, so a missing mosquito does not change how many random
        // numbers are used. A draw of 650 gives 650 mod 301 = 48, a height of 248.
        const unsigned height = engine::random32() % kFlightSpread;
        if (engine::SkeletonAnimation* m = getMosquito(j)) {
            m->setPosition(design.point(kFirstMosquitoX[j - 1], kFlightBase + static_cast<float>(height)));
        }
    }
}

void Phase5::buildBites() {
    const DesignScale design = designScale();
    for (int k = 1; k <= kBiteCount; ++k) {
        const BitePlace& place = kBitePlaces[k - 1];
        // Stored before the elephant is tested, so the fixed spots are valid even when no marks
        // can be made.
        biteSpot[k - 1] = design.point(place.spot.x, place.spot.y);
        if (!elephant.body) continue;
        SkeletonSprite* mark = SkeletonSprite::create(place.picture, elephant.body);
        injury[k - 1] = mark;
        if (!mark) continue;
        mark->AttachBone(place.bone, place.boneOffset.x, place.boneOffset.y);
        mark->CanUpdatePosition(true);
        mark->CanUpdateRotation(true);
        // Opacity 0 with tag 0 means no bite here. The mark exists from the start and keeps
        // following its bone; showing a bite sets the opacity to 255 and the tag to its number, as
        // buildIntro does.
        mark->setOpacity(0);
        mark->setTag(0);
    }

    SkeletonSprite* ringMark = getInjury(kRingBite);
    if (!ringMark) return;
    const engine::Size size = ringMark->getContentSize();
    // The ring is a child of one bite's mark, centred on it by half the mark's size, so it moves
    // with the elephant as well.
    biteRing = addPicture(ringMark, kRingPicture, {size.width / 2, size.height / 2}, {kRingScale, kRingScale});
    if (!biteRing) return;
    biteRing->setVisible(false);
    // The pulse runs from the start even while the ring is hidden, so showing it takes only
    // setVisible. One cycle shrinks from 0.8 to 0.6 and grows back in 2 x 0.3 = 0.6 seconds.
    biteRing->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::ScaleTo::create(kPulseStep, kRingSmall), engine::ScaleTo::create(kPulseStep, kRingScale))));
}

void Phase5::startPlayTimers() {
    // The timer below first fires after a full interval, so this direct call gets the mosquitoes
    // moving at once. A level already finished at build skips it.
    if (!wasFinishedAtBuild()) mosquito_Move();
    schedule(&Phase5::mosquito_Move, kTimerInterval, engine::kRepeatForever, kTimerInterval);
    schedule(&Phase5::char_Sad_Counter, kTimerInterval, engine::kRepeatForever, kTimerInterval);
    schedule(&Phase5::char_Random_Anim, kTimerInterval, engine::kRepeatForever, kTimerInterval);
}

void Phase5::buildTools() {
    const DesignScale design = designScale();
    const Vec2 full = designScaleVec();
    tube = addPicture(this, kTubePicture, design.point(kTubeAway.x, kTubeAway.y), full);
    // Starts with a y scale of 0, so no cream shows. With the anchor at its top edge, raising the
    // y scale stretches it downwards from a fixed top.
    cream = addPicture(tube, "Phs5_Cream.png", kCreamOffset, {1, 0});
    if (cream) cream->setAnchorPoint({0.5f, 1.0f});

    creamBlob = addPicture(this, "Phs5_Cream_Use.png", kParked, full, kBlobZOrder);
    if (creamBlob) {
        creamBlob->setVisible(false);
        JellyEffect(creamBlob, true);
    }
    rubParticle = addParticles(this, "Prtcl_Shape_Move.plist", kParked, {design.mean(), design.mean()}, 0, true);

    hand = addPicture(this, kHandPicture, design.point(kHandStart.x, kHandStart.y), full, kHandZOrder);
    if (!hand) return;
    hand->setVisible(false);
    const engine::Size size = hand->getContentSize();
    // Placed in the hand's own space, 90 left of its centre, so it moves with the hand and needs
    // no design scale of its own.
    handYellow = addPicture(hand, "phs5_Hand2_Yellow_Part.png", {size.width / 2 - kHandYellowInset, size.height / 2},
                            {kHandYellowScale, kHandYellowScale});
    if (handYellow) handYellow->setVisible(false);
}

void Phase5::buildNet() {
    const DesignScale design = designScale();
    // On the wide screen all four pieces are stretched sideways by 1.2, and the closed positions
    // below differ there too.
    const Vec2 scale{isIphone5 ? kCurtainWideFactor * design.sx : design.sx, design.sy};
    auto add = [&](const char* file, Vec2 at, bool visible) {
        engine::Sprite* sprite = addPicture(this, file, design.point(at.x, at.y), scale);
        if (sprite) sprite->setVisible(visible);
        return sprite;
    };
    // The half curtains are visible from the start but stand beyond the canvas edges, at x -170
    // and 1180. The full curtains start hidden instead and have to be made visible when used.
    halfCurtainLeft = add("Phs5_Half_Curtain_Left1.png", kHalfLeftStart, true);
    halfCurtainRight = add("Phs5_Half_Curtain_Right1.png", kHalfRightStart, true);
    curtainLeft = add("Phs5_Curtain_Left.png", kCurtainLeftStart, false);
    curtainRight = add("Phs5_Curtain_Right.png", kCurtainRightStart, false);
    for (engine::Sprite* half : {halfCurtainLeft, halfCurtainRight}) {
        if (half) half->setTag(kCurtainAway);
    }
}

void Phase5::buildPointer() {
    pointerHand = addPicture(getMosquito(1), "Indication_Hand.png", kPointerOffset, {kPointerScale, kPointerScale});
    if (!pointerHand) return;
    pointerHand->setVisible(false);
    // Two separate actions run together: one shows the hand once after 1.5 seconds, the other
    // pulses it without end. An endless action inside the sequence would keep it from ever
    // finishing.
    pointerHand->runAction(engine::Sequence::create(engine::DelayTime::create(kPointerDelay), engine::Show::create()));
    pointerHand->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::ScaleTo::create(kPulseStep, kPointerSmall), engine::ScaleTo::create(kPulseStep, kPointerScale))));
}

// One bite is already on the elephant when the level opens.
void Phase5::buildIntro() {
    // The remainder plus one gives a bite number from 1 to kBiteCount: with five bites, a draw of
    // 7 gives 7 mod 5 + 1 = 3.
    const int first = static_cast<int>(engine::random32() % kBiteCount) + 1;
    SkeletonSprite* mark = getInjury(first);
    if (!mark) return;
    mark->setOpacity(255);
    mark->setTag(first);
}

// The closed net with the elephant asleep; nothing moves but a tap on the sleeper.
void Phase5::buildReplayState() {
    engine::AudioEngine::getInstance()->stopAllEffects();
    // Also cancels the intro voice that buildScene put on this node behind a delay, so it cannot
    // speak over the sleeping elephant.
    stopAllActions();
    for (engine::Sprite* half : {halfCurtainLeft, halfCurtainRight}) {
        if (half) half->setVisible(false);
    }
    for (engine::SkeletonAnimation* m : mosquito) {
        if (m) m->setPosition(kParked);
    }
    if (curtainLeft) {
        curtainLeft->setVisible(true);
        curtainLeft->setPosition(closedCurtainLeft());
    }
    if (curtainRight) {
        curtainRight->setVisible(true);
        curtainRight->setPosition(closedCurtainRight());
    }
    // The queued idles are cleared first, so none of them can follow and replace the looping
    // sleep.
    elephant.clear();
    elephant.set("Sleep", true);
    stopTimersKeepingUnlock();
    isFinale = true;
    // Scheduled after the timers are stopped, so that step cannot cancel it.
    scheduleOnce(&Phase5::startKeyBack, kKeypadDelay);
}

void Phase5::widenPictures() {
    widenX(background, kBackgroundWideFactor);
}

engine::Node* Phase5::backKeyNode() const {
    return background;
}

// The sleeping sound loop is an action on the background picture, found by its tag, so it has to
// be stopped on that node and not on the level.
void Phase5::endSoundLoops() {
    if (background) background->stopActionByTag(kSleepingLoopTag);
}

// The idle count.

void Phase5::char_Sad_Counter(float) {
    if (isFinale || Phase5_Done) return;
    ++idleSeconds;
    // The elephant turns sad on the tick that takes the count past kSadAfterSeconds, not on the
    // one that reaches it. The count then starts again from 0, while isSad stays set until other
    // code clears it.
    if (idleSeconds <= kSadAfterSeconds) return;
    isSad = true;
    idleSeconds = 0;
}

// Only schedules the timer; idleSeconds and isSad keep their values, so a caller wanting a fresh
// count must reset them itself.
void Phase5::restartSadCounter() {
    schedule(&Phase5::char_Sad_Counter, kTimerInterval, engine::kRepeatForever, kTimerInterval);
}

// Reads only the body's track, as idles are queued on both figures together. The body must not be
// null; char_Random_Anim tests it first.
bool Phase5::elephantQueueEmpty() const {
    return elephant.body->getQueue(kAnimationTrack).empty();
}

// A new group is queued only once the last one has begun its last animation: queuing one every
// second would grow the track's queue without bound while the groups take longer than that.
void Phase5::char_Random_Anim(float) {
    if (!elephant.body || !elephantQueueEmpty()) return;
    // Sadness is tested before isBusy, so a sad elephant gets its sad faces even while it counts
    // as busy; only the ordinary looks wait.
    if (isSad) {
        const unsigned face = engine::random32() % 2 + 1;
        elephant.add(kSadFaces[face - 1], false);
        elephant.add({kIdleTail[0], kIdleTail[1]}, false);
        return;
    }
    if (isBusy(elephant.body)) return;
    // "Down" stands at both ends of kLooks, so it comes up in two cases of five. A draw of 9 gives
    // look 5, entry 4, which is "Down".
    const unsigned look = engine::random32() % 5 + 1;
    elephant.add(kLooks[look - 1], false);
    elephant.add({kIdleTail[0], kIdleTail[1]}, false);
}

// A mosquito turns round by flipping the sign of its x scale. Multiplying by the design scale as
// well would grow it on every turn wherever that scale is not 1.
float Phase5::mirrored(float scaleX) {
    return -scaleX;
}

// Where the pulled curtains close, on a 4:3 screen and on a wide one.
Vec2 Phase5::closedCurtainLeft() {
    constexpr Vec2 kClosed{180, 385};
    constexpr Vec2 kClosedWide{110, 385};
    const Vec2 at = isIphone5 ? kClosedWide : kClosed;
    return designScale().point(at.x, at.y);
}

Vec2 Phase5::closedCurtainRight() {
    constexpr Vec2 kClosed{800, 385};
    constexpr Vec2 kClosedWide{855, 385};
    const Vec2 at = isIphone5 ? kClosedWide : kClosed;
    return designScale().point(at.x, at.y);
}

// The unused float gives it the signature of a timer callback, so it can be scheduled.
void Phase5::view_Done(float) {
    leaveFinished();
}
