#include "levels/Phase5.h"

#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/Ref.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "kit/AddAnimation.h"
#include "kit/Globals.h"
#include "kit/Helpers.h"
#include "kit/HintAnimation.h"
#include "kit/ImageChange.h"
#include "kit/ParticleSetup.h"
#include "kit/SceneWith.h"
#include "kit/SetAnimation.h"
#include "kit/SkeletonSprite.h"
#include "kit/SoundAction.h"
#include "kit/TagChange.h"

using engine::Vec2;

SettingPanal* setting_phase_5 = nullptr;

namespace {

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

constexpr int kOverlayZOrder = 1000;
constexpr float kBackgroundWideFactor = 1.3f;
constexpr float kCurtainWideFactor = 1.2f;
constexpr Vec2 kParked{10000, 10000};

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
constexpr float kFirstMosquitoX[] = {1024, 0, 1100};
constexpr int kFirstMosquitoes = 3;
constexpr int kMirroredAtStart = 2;
constexpr float kFlightBase = 200;
constexpr unsigned kFlightSpread = 301;

const char* mosquitoJson(int j) {
    return j % 2 == 1 ? "Mosquito.json" : "Mosquito_2.json";
}
const char* mosquitoAtlas(int j) {
    return j % 2 == 1 ? "Mosquito.atlas" : "Mosquito_2.atlas";
}

// Rows 7 and 10: each bite is a mark riding on a bone of the elephant, and a fixed spot on the
// canvas where the mosquitoes land and the ointment is rubbed.
struct BitePlace {
    const char* picture;
    const char* bone;
    Vec2 boneOffset;   // the skeleton's own units
    Vec2 spot;         // design point
};

constexpr BitePlace kBitePlaces[Phase5::kBiteCount] = {
    {"Phs5_Injury3.png", "Body", {70, 150}, {585, 300}},
    {"Phs5_Injury3.png", "Body", {-70, 30}, {445, 180}},
    {"Phs5_Injury3.png", "Body", {50, 50}, {564, 197}},
    {"Ph5_Injury.png", "L_Leg", {-40, -10}, {378, 212}},
    {"Ph5_Injury.png", "Trunk", {-10, -40}, {485, 400}},
};

constexpr int kRingBite = 5;   // its ring follows the trunk, the others' rings stay on their spot
constexpr const char* kRingPicture = "Indication.png";
constexpr float kRingScale = 0.8f;
constexpr float kRingSmall = 0.6f;
constexpr float kPulseStep = 0.3f;

// Rows 9 to 19.
constexpr Vec2 kTubeAway{1500, 350};
constexpr Vec2 kTubeIn{560, 350};
constexpr Vec2 kCreamOffset{6, 22};
constexpr int kBlobZOrder = 10;
constexpr Vec2 kBlobPlace{440, 260};
constexpr int kHandZOrder = 100;
constexpr Vec2 kHandStart{512, -200};
constexpr float kHandYellowInset = 90;
constexpr float kHandYellowScale = 0.6f;
constexpr Vec2 kHalfLeftStart{-170, 384};
constexpr Vec2 kHalfRightStart{1180, 384};
constexpr Vec2 kCurtainLeftStart{-150, 385};
constexpr Vec2 kCurtainRightStart{1200, 385};
constexpr Vec2 kPointerOffset{50, 50};
constexpr float kPointerScale = 3.0f;
constexpr float kPointerSmall = 2.7f;
constexpr float kPointerDelay = 1.5f;

// Where the pulled curtains close, on a 4:3 screen and on a wide one.
constexpr Vec2 kCurtainLeftClosed{180, 385};
constexpr Vec2 kCurtainRightClosed{800, 385};
constexpr Vec2 kCurtainLeftClosedWide{110, 385};
constexpr Vec2 kCurtainRightClosedWide{855, 385};

// The elephant's idles, queued on both figures with its two idles after them.
constexpr const char* kLooks[] = {"Down", "Left", "Up", "Right", "Down"};
constexpr const char* kSadFaces[] = {"Sad", "Sad_EB"};
constexpr const char* kIdleTail[] = {"Idle", "Idle_EB"};

// A wander, by the way the mosquito faces: x = from + (random mod spread), and it takes
// x / unitsPerSecond whole seconds to get there.
struct WanderRange {
    int from;
    unsigned spread;
    int unitsPerSecond;
};
constexpr WanderRange kWanderFacingLeft{100, 301, 50};
constexpr WanderRange kWanderFacingRight{500, 401, 100};
constexpr double kTurnPauseBase = 1.0;
constexpr float kTurnLength = 0.1f;

// A bite: the approach, the sitting and the mark's coming.
constexpr float kBiteSideways = 50;
constexpr float kApproachLength = 1.0f;
constexpr float kBitingLength = 2.0f;
constexpr float kBiteShowsAfter = 1.0f;
constexpr float kBiteFadeIn = 2.0f;

struct Cry {
    const char* animation;
    const char* sound;
};
constexpr Cry kCries[] = {
    {"Pain", "Elephant_Pain.mp3"},
    {"Pain2", "Elephant_Pain2.mp3"},
    {"Pain3", "Elephant_Pain3.mp3"},
};
constexpr float kCryLength = 1.93f;

constexpr int kBuzzEveryMoves = 3;
constexpr const char* kBuzz = "Mosquito Fly.mp3";

// The newcomers come in beyond one of the edges.
constexpr float kNewcomerRightX = 1300;
constexpr float kNewcomerLeftX = -300;

// The finger swat on a biting mosquito and the slap on a flying one.
constexpr float kHandShowsAfter = 0.5f;
constexpr float kHandLingers = 0.5f;
constexpr const char* kHandPicture = "Phs5_Hand_Kill_Mosquito.png";
constexpr const char* kFingerFrames = "phs5_Hand2_Anim%d.png";
constexpr float kFingerFrameLength = 0.15f;
constexpr Vec2 kFingerHandOffset{50, 50};
constexpr Vec2 kFingerFallTo{-300, 500};
constexpr float kFallAfter = 1.0f;
constexpr float kFallLength = 1.0f;
constexpr const char* kFingerShot = "Mosquito_Finger Shot_1.mp3";
constexpr float kFingerShotLength = 1.15f;
constexpr float kFingerBurstDelay = 1.2f;
constexpr float kSlapHandOffsetY = 50;
constexpr float kSlapHandScale = 1.2f;
constexpr float kSlapHandSquash = 0.8f;
constexpr float kSlapSquashLength = 0.2f;
constexpr float kFlapAfter = 0.4f;
constexpr const char* kFlap = "Mosquito Flap.mp3";
constexpr float kFlapLength = 0.47f;
constexpr float kSlapDropToY = -300;
constexpr float kSlapBurstDelay = 0.7f;
constexpr float kHappyAfter = 0.7f;
constexpr const char* kHappySound = "Elephant_Happy.mp3";
constexpr float kHappyLength = 1.43f;

// The hunt's end and the ointment.
constexpr const char* kHuntOverVoice = "HAAA FINALLY THE MOSQUITOES ARE GONE .mp3";
constexpr float kTubeComesAfter = 3.0f;
constexpr const char* kTubeVoice = "APPLY THE OINTMENT .mp3";
constexpr float kTubeVoiceLength = 1.72f;
constexpr float kTubeSlide = 2.0f;
constexpr float kCalledOffFlight = 1.5f;
constexpr float kCreamPour = 1.0f;
constexpr const char* kCreamPut = "cream put.mp3";
constexpr const char* kTubeUsed = "Phs5_Tube_Use.png";
constexpr const char* kTubePicture = "Phs5_Tube.png";
constexpr float kTubeSqueeze = 1.0f;
constexpr float kBlobShowsAfter = 1.0f;
constexpr const char* kRubVoice = "RUB THE OINTMENT ALL OVER .mp3";
constexpr float kRubVoiceLength = 2.16f;
constexpr float kBlobAboveFinger = 50;
constexpr const char* kRubSound = "cream rub.mp3";
constexpr float kRubSoundLength = 2.0f;
constexpr float kBiteHalfSide = 20;
constexpr float kBlobHalfSide = 10;
constexpr int kRingAbove = 50;
constexpr int kRubStep = 5;
constexpr int kLastRubs = 10;
constexpr float kBlobFadeOut = 1.0f;

// The net and the finale.
constexpr const char* kSleepingSound = "Elephant_Sleep.mp3";
constexpr float kSleepingSoundLength = 1.59f;
constexpr double kSleepingPauseBase = 2.0;
constexpr double kSleepingPauseSpread = 2.0;
constexpr int kSleepingLoopTag = 0x5A55;
constexpr const char* kNetVoice = "COVER POM POM WITH MOSQUITO NET SO HE CAN HAVE A GOOD NIGHT SLEEP .mp3";
constexpr const char* kCurtainSound = "Curtain open.mp3";
constexpr const char* kHalfLeftFrames = "Phs5_Half_Curtain_Left%d.png";
constexpr const char* kHalfRightFrames = "Phs5_Half_Curtain_Right%d.png";
constexpr int kCurtainFrames = 3;
constexpr float kCurtainFrameLength = 0.5f;
constexpr float kHalfSlide = 250;
constexpr float kHalfSlideLength = 2.0f;
constexpr unsigned kFlutterRepeats = 4294967295u;
constexpr float kCurtainCloses = 1.0f;
constexpr const char* kGoodNightVoice = "GOOD NIGHT POM POM .mp3";

double fraction() {
    return engine::random32() / 4294967295.0;
}

// A mosquito turns round by flipping the sign of its x scale. Multiplying by the design scale as
// well would grow it on every turn wherever that scale is not 1.
float mirrored(float scaleX) {
    return -scaleX;
}

// The pictures named by the format with first to last, each shown for `delay`.
engine::Animation* frameAnimation(const char* format, int first, int last, float delay) {
    engine::Animation* animation = engine::Animation::create();
    animation->setDelayPerUnit(delay);
    for (int n = first; n <= last; ++n) animation->addSpriteFrameWithFile(getFormatedString(format, n));
    return animation;
}

// A rectangle of the given half side around a point, design-scaled.
engine::Rect areaAround(Vec2 point, float halfSide) {
    const DesignScale design = designScale();
    return {point.x - halfSide * design.sx, point.y - halfSide * design.sy, 2 * halfSide * design.sx,
            2 * halfSide * design.sy};
}

bool touches(const engine::Node* node, Vec2 point) {
    return node && node->getBoundingBox().containsPoint(point);
}

} // namespace

Phase5::Phase5() : LevelScene(kFrame) {}

Phase5* Phase5::create() {
    return engine::createAutoreleased<Phase5>();
}

engine::Scene* Phase5::scene() {
    return sceneWith<Phase5>();
}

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
    if (!elephant.body) return;
    elephant.body->setPosition(design.point(kElephantPosition.x, kElephantPosition.y));
    elephant.body->setScale(design.sx, design.sy);
    elephant.body->setTag(kElephantAtBuild);
    addChild(elephant.body);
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
        m->setTag(j <= kFirstMosquitoes ? kActive : kWaiting);
        addChild(m);
    }
}

void Phase5::placeFirstMosquitoes() {
    if (engine::SkeletonAnimation* m = getMosquito(kMirroredAtStart)) m->setScaleX(mirrored(m->getScaleX()));
    const DesignScale design = designScale();
    for (int j = 1; j <= kFirstMosquitoes; ++j) {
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
        biteSpot[k - 1] = design.point(place.spot.x, place.spot.y);
        if (!elephant.body) continue;
        SkeletonSprite* mark = SkeletonSprite::create(place.picture, elephant.body);
        injury[k - 1] = mark;
        if (!mark) continue;
        mark->AttachBone(place.bone, place.boneOffset.x, place.boneOffset.y);
        mark->CanUpdatePosition(true);
        mark->CanUpdateRotation(true);
        mark->setOpacity(0);
        mark->setTag(0);
    }

    SkeletonSprite* ringMark = getInjury(kRingBite);
    if (!ringMark) return;
    const engine::Size size = ringMark->getContentSize();
    biteRing = addPicture(ringMark, kRingPicture, {size.width / 2, size.height / 2}, {kRingScale, kRingScale});
    if (!biteRing) return;
    biteRing->setVisible(false);
    biteRing->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::ScaleTo::create(kPulseStep, kRingSmall), engine::ScaleTo::create(kPulseStep, kRingScale))));
}

void Phase5::startPlayTimers() {
    if (!wasFinishedAtBuild()) mosquito_Move();
    schedule(&Phase5::mosquito_Move, kTimerInterval, engine::kRepeatForever, kTimerInterval);
    schedule(&Phase5::char_Sad_Counter, kTimerInterval, engine::kRepeatForever, kTimerInterval);
    schedule(&Phase5::char_Random_Anim, kTimerInterval, engine::kRepeatForever, kTimerInterval);
}

void Phase5::buildTools() {
    const DesignScale design = designScale();
    const Vec2 full = designScaleVec();
    tube = addPicture(this, kTubePicture, design.point(kTubeAway.x, kTubeAway.y), full);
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
    handYellow = addPicture(hand, "phs5_Hand2_Yellow_Part.png", {size.width / 2 - kHandYellowInset, size.height / 2},
                            {kHandYellowScale, kHandYellowScale});
    if (handYellow) handYellow->setVisible(false);
}

void Phase5::buildNet() {
    const DesignScale design = designScale();
    const Vec2 scale{isIphone5 ? kCurtainWideFactor * design.sx : design.sx, design.sy};
    auto add = [&](const char* file, Vec2 at, bool visible) {
        engine::Sprite* sprite = addPicture(this, file, design.point(at.x, at.y), scale);
        if (sprite) sprite->setVisible(visible);
        return sprite;
    };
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
    pointerHand->runAction(engine::Sequence::create(engine::DelayTime::create(kPointerDelay), engine::Show::create()));
    pointerHand->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::ScaleTo::create(kPulseStep, kPointerSmall), engine::ScaleTo::create(kPulseStep, kPointerScale))));
}

// One bite is already on the elephant when the level opens.
void Phase5::buildIntro() {
    const int first = static_cast<int>(engine::random32() % kBiteCount) + 1;
    SkeletonSprite* mark = getInjury(first);
    if (!mark) return;
    mark->setOpacity(255);
    mark->setTag(first);
}

// The closed net with the elephant asleep; nothing moves but a tap on the sleeper.
void Phase5::buildReplayState() {
    engine::AudioEngine::getInstance()->stopAllEffects();
    stopAllActions();
    for (engine::Sprite* half : {halfCurtainLeft, halfCurtainRight}) {
        if (half) half->setVisible(false);
    }
    for (engine::SkeletonAnimation* m : mosquito) {
        if (m) m->setPosition(kParked);
    }
    const DesignScale design = designScale();
    const Vec2 left = isIphone5 ? kCurtainLeftClosedWide : kCurtainLeftClosed;
    const Vec2 right = isIphone5 ? kCurtainRightClosedWide : kCurtainRightClosed;
    if (curtainLeft) {
        curtainLeft->setVisible(true);
        curtainLeft->setPosition(design.point(left.x, left.y));
    }
    if (curtainRight) {
        curtainRight->setVisible(true);
        curtainRight->setPosition(design.point(right.x, right.y));
    }
    elephant.clear();
    elephant.set("Sleep", true);
    stopTimersKeepingUnlock();
    isFinale = true;
    scheduleOnce(&Phase5::startKeyBack, kKeypadDelay);
}

void Phase5::widenPictures() {
    widenX(background, kBackgroundWideFactor);
}

engine::Node* Phase5::backKeyNode() const {
    return background;
}

void Phase5::endSoundLoops() {
    if (background) background->stopActionByTag(kSleepingLoopTag);
}

// The idle count.

void Phase5::char_Sad_Counter(float) {
    if (isFinale || Phase5_Done) return;
    ++idleSeconds;
    if (idleSeconds <= kSadAfterSeconds) return;
    isSad = true;
    idleSeconds = 0;
}

void Phase5::restartSadCounter() {
    schedule(&Phase5::char_Sad_Counter, kTimerInterval, engine::kRepeatForever, kTimerInterval);
}

bool Phase5::elephantQueueEmpty() const {
    return elephant.body->getQueue(kAnimationTrack).empty();
}

// A new group is queued only once the last one has begun its last animation: queuing one every
// second would grow the track's queue without bound while the groups take longer than that.
void Phase5::char_Random_Anim(float) {
    if (!elephant.body || !elephantQueueEmpty()) return;
    if (isSad) {
        const unsigned face = engine::random32() % 2 + 1;
        elephant.add(kSadFaces[face - 1], false);
        elephant.add({kIdleTail[0], kIdleTail[1]}, false);
        return;
    }
    if (isBusy(elephant.body)) return;
    const unsigned look = engine::random32() % 5 + 1;
    elephant.add(kLooks[look - 1], false);
    elephant.add({kIdleTail[0], kIdleTail[1]}, false);
}

// The mosquitoes.

void Phase5::mosquito_Move(float) {
    for (int j = 1; j <= kMosquitoCount; ++j) moveMosquito(j);
    ++flyTicks;
    if (flyTicks % kBuzzEveryMoves == 0) flySoundId = playEffect(kBuzz);
}

void Phase5::moveMosquito(int j) {
    engine::SkeletonAnimation* m = getMosquito(j);
    if (!m || m->getTag() != kActive || isBusy(m)) return;
    m->addAnimation(kAnimationTrack, "Fly", true, 0);
    const unsigned choice = engine::random32() % 2 + 1;
    if (choice == 1) {
        flyToBite(j);
    } else {
        wander(j);
    }
}

// A mosquito facing left wanders into the left part of the room, one facing right into the
// right part, and turns round when it gets there.
void Phase5::wander(int j) {
    engine::SkeletonAnimation* m = getMosquito(j);
    const float s = m->getScaleX();
    const WanderRange& range = s > 0 ? kWanderFacingLeft : kWanderFacingRight;
    const unsigned along = engine::random32() % range.spread;
    const int x = range.from + static_cast<int>(along);
    const int seconds = x / range.unitsPerSecond;
    const unsigned height = engine::random32() % kFlightSpread;
    const double pause = kTurnPauseBase + fraction();
    const Vec2 to = designScale().point(static_cast<float>(x), kFlightBase + static_cast<float>(height));
    m->runAction(engine::Sequence::create(engine::MoveTo::create(static_cast<float>(seconds), to),
                                          engine::DelayTime::create(static_cast<float>(pause)),
                                          engine::ScaleTo::create(kTurnLength, mirrored(s), m->getScaleY())));
}

int Phase5::firstFreeBite() const {
    for (int k = 1; k <= kBiteCount; ++k) {
        const SkeletonSprite* mark = getInjury(k);
        if (mark && mark->getTag() <= 0) return k;
    }
    return 0;
}

void Phase5::flyToBite(int j) {
    const int k = firstFreeBite();
    if (k == 0) return;
    engine::SkeletonAnimation* m = getMosquito(j);
    const Vec2 spot = getBiteSpot(k);
    const float sideways = (m->getScaleX() > 0 ? kBiteSideways : -kBiteSideways) * designScale().sx;
    m->runAction(engine::Sequence::create(engine::MoveTo::create(kApproachLength, {spot.x + sideways, spot.y}),
                                          TagChange::create(kBiting), engine::DelayTime::create(kBitingLength),
                                          TagChange::create(kActive)));
    m->runAction(engine::Sequence::create(engine::DelayTime::create(kBiteShowsAfter),
                                          SetAnimation::create(m, "Tap_Step_1", false),
                                          AddAnimation::create(m, "Tap_Step_2", false),
                                          AddAnimation::create(m, "Tap_Step_3", false)));

    SkeletonSprite* mark = getInjury(k);
    mark->runAction(engine::Sequence::create(engine::DelayTime::create(kBiteShowsAfter),
                                             engine::FadeIn::create(kBiteFadeIn)));
    mark->setTag(j);
    const unsigned cry = engine::random32() % 3 + 1;
    const Cry& c = kCries[cry - 1];
    mark->runAction(engine::Sequence::create(
        engine::DelayTime::create(kBiteShowsAfter),
        engine::Spawn::create(SetAnimation::create(elephant.body, c.animation, false),
                              SetAnimation::create(elephant.copy, c.animation, false),
                              SoundAction::create(c.sound, kCryLength))));
}

void Phase5::new_Mosquito_Come(float) {
    for (int j = 1; j <= kMosquitoCount; ++j) {
        engine::SkeletonAnimation* m = getMosquito(j);
        if (!m || m->getTag() >= kActive) continue;
        const DesignScale design = designScale();
        const unsigned side = engine::random32() % 2 + 1;
        if (side == 1) {
            const unsigned height = engine::random32() % kFlightSpread;
            m->setPosition(design.point(kNewcomerRightX, kFlightBase + static_cast<float>(height)));
        } else {
            m->setScaleX(mirrored(m->getScaleX()));
            const unsigned height = engine::random32() % kFlightSpread;
            m->setPosition(design.point(kNewcomerLeftX, kFlightBase + static_cast<float>(height)));
        }
        m->setTag(kActive);
        return;
    }
}

// Touches.

bool Phase5::onTouchesBegan(engine::Touch*, engine::Event*) {
    isSad = false;
    idleSeconds = 0;
    unschedule(&Phase5::char_Sad_Counter);

    for (int j = 1; j <= kMosquitoCount; ++j) {
        const engine::SkeletonAnimation* m = getMosquito(j);
        if (m && m->getTag() < kSwatted && touches(m, touchLocation)) {
            swat(j);
            break;
        }
    }
    if (touches(tube, touchLocation) && !isBusy(tube)) squeezeTube();
    if (touches(creamBlob, touchLocation) && creamBlob->isVisible()) pickUpBlob();

    const bool wide = isIphone5;
    if (touches(halfCurtainLeft, touchLocation) && halfCurtainLeft->getTag() == kCurtainReady) {
        pullCurtain(halfCurtainLeft, curtainLeft, wide ? kCurtainLeftClosedWide : kCurtainLeftClosed);
    } else if (touches(halfCurtainRight, touchLocation) && halfCurtainRight->getTag() == kCurtainReady) {
        pullCurtain(halfCurtainRight, curtainRight, wide ? kCurtainRightClosedWide : kCurtainRightClosed);
    }

    if (curtainLeft && curtainRight && curtainLeft->isVisible() && curtainRight->isVisible() && !isFinale) {
        startFinale();
    }
    if (touches(elephant.body, touchLocation) && elephant.body->getTag() != kElephantStirring && Phase5_Done) {
        stirSleepingElephant();
    }
    return true;
}

void Phase5::swat(int j) {
    if (getMosquito(j)->getTag() == kBiting) {
        fingerSwat(j);
    } else {
        slap(j);
    }
    afterSwat();
    hidePointer();
}

// The mosquito sits on a bite: a finger flicks it off, and every bite that shows nothing yet is
// called off, whoever took it.
void Phase5::fingerSwat(int j) {
    for (SkeletonSprite* mark : injury) {
        if (!mark || mark->getOpacity() != 0) continue;
        mark->stopAllActions();
        mark->setTag(0);
    }
    engine::SkeletonAnimation* m = getMosquito(j);
    m->stopAllActions();
    m->clearTracks();
    m->addAnimation(kAnimationTrack, "Tap_2", false);

    const DesignScale design = designScale();
    if (hand) {
        hand->setPosition(m->getPosition() + Vec2(kFingerHandOffset.x * design.sx, kFingerHandOffset.y * design.sy));
        hand->setScale(design.sx, design.sy);
        if (handYellow) {
            handYellow->runAction(
                engine::Sequence::create(engine::DelayTime::create(kHandShowsAfter), engine::Show::create()));
        }
        setPicture(hand, getFormatedString(kFingerFrames, 1).c_str());
        hand->runAction(engine::Sequence::create(
            engine::DelayTime::create(kHandShowsAfter), engine::Show::create(),
            engine::Animate::create(frameAnimation(kFingerFrames, 2, 4, kFingerFrameLength)),
            engine::DelayTime::create(kHandLingers), engine::Hide::create()));
    }
    m->runAction(engine::Sequence::create(
        engine::DelayTime::create(kFallAfter),
        engine::Spawn::create(engine::MoveTo::create(kFallLength, design.point(kFingerFallTo.x, kFingerFallTo.y)),
                              engine::RotateBy::create(kFallLength, 360),
                              SoundAction::create(kFingerShot, kFingerShotLength))));
    m->setTag(kSwatted);
    ++killCount;
    if (celebration && hand) celebration->ResetParticle(false, hand->getPosition(), kFingerBurstDelay);
}

// The mosquito is flying: the hand slaps it out of the air, the bite it was about to make is
// called off with its cry, and the elephant is glad.
void Phase5::slap(int j) {
    callOffHiddenBites(j);
    engine::SkeletonAnimation* m = getMosquito(j);
    m->stopAllActions();
    m->clearTracks();
    m->addAnimation(kAnimationTrack, "Tap_2", false);

    const DesignScale design = designScale();
    if (hand) {
        if (handYellow) handYellow->setVisible(false);
        setPicture(hand, kHandPicture);
        hand->setPosition(m->getPosition() + Vec2(0, kSlapHandOffsetY * design.sy));
        hand->setScale(kSlapHandScale * design.sx, kSlapHandScale * design.sy);
        hand->runAction(engine::Sequence::create(
            engine::DelayTime::create(kHandShowsAfter), engine::Show::create(),
            engine::ScaleTo::create(kSlapSquashLength, kSlapHandSquash * design.sx, kSlapHandSquash * design.sy),
            engine::DelayTime::create(kHandLingers), engine::Hide::create()));
        hand->runAction(engine::Sequence::create(engine::DelayTime::create(kFlapAfter),
                                                 SoundAction::create(kFlap, kFlapLength)));
    }
    m->runAction(engine::Sequence::create(engine::DelayTime::create(kFallAfter),
                                          engine::MoveTo::create(kFallLength, {m->getPositionX(),
                                                                               kSlapDropToY * design.sy})));
    m->setTag(kSwatted);
    ++killCount;
    if (celebration && hand) celebration->ResetParticle(false, hand->getPosition(), kSlapBurstDelay);
    if (elephant.body) {
        elephant.body->runAction(engine::Sequence::create(
            engine::DelayTime::create(kHappyAfter),
            engine::Spawn::create(SetAnimation::create(elephant.body, "Happy", false),
                                  SetAnimation::create(elephant.copy, "Happy", false),
                                  SoundAction::create(kHappySound, kHappyLength))));
    }
}

void Phase5::callOffHiddenBites(int byMosquito) {
    for (SkeletonSprite* mark : injury) {
        if (!mark || mark->getOpacity() != 0 || mark->getTag() != byMosquito) continue;
        mark->stopAllActions();
        mark->setTag(0);
    }
}

// Each lock lasts its whole length: a pending unlock, the build's included, is cancelled first.
void Phase5::afterSwat() {
    if (killCount <= kNewcomerSwats) scheduleOnce(&Phase5::new_Mosquito_Come, kNewcomerDelay);
    if (killCount < kHuntLength) {
        relockInput(kSwatLock);
        return;
    }
    endHunt();
}

void Phase5::endHunt() {
    callOffRemainingMosquitoes();
    unschedule(&Phase5::mosquito_Move);
    stopEffect(flySoundId);
    playEffect(kHuntOverVoice);
    if (tube) {
        const DesignScale design = designScale();
        tube->runAction(engine::Sequence::create(
            engine::DelayTime::create(kTubeComesAfter),
            engine::Spawn::create(SoundAction::create(kTubeVoice, kTubeVoiceLength),
                                  engine::MoveTo::create(kTubeSlide, design.point(kTubeIn.x, kTubeIn.y)))));
    }
    relockInput(kHuntEndLock);
}

// Six mosquitoes take part and five swats end the hunt. The one left over flies out of the room
// and is out of the game: swatting it would run the hunt's end a second time, and the bite it
// was about to make would never be healed while the voice says they are all gone.
void Phase5::callOffRemainingMosquitoes() {
    const DesignScale design = designScale();
    for (int j = 1; j <= kMosquitoCount; ++j) {
        engine::SkeletonAnimation* m = getMosquito(j);
        if (!m || m->getTag() == kSwatted || m->getTag() == kWaiting) continue;
        callOffHiddenBites(j);
        m->stopAllActions();
        m->clearTracks();
        m->setAnimation(kAnimationTrack, "Fly", true);
        m->setTag(kSwatted);
        const float outX = m->getScaleX() > 0 ? kNewcomerLeftX : kNewcomerRightX;
        m->runAction(engine::Sequence::create(
            engine::MoveTo::create(kCalledOffFlight, {outX * design.sx, m->getPositionY()}),
            engine::Place::create(kParked)));
    }
}

// Its show is still pending in the first 1.5 s: stopped with the pulse, so it stays hidden.
void Phase5::hidePointer() {
    if (!pointerHand) return;
    pointerHand->stopAllActions();
    pointerHand->setVisible(false);
}

void Phase5::squeezeTube() {
    if (cream) {
        cream->runAction(engine::Sequence::create(engine::ScaleTo::create(kCreamPour, 1, 1), engine::Hide::create()));
    }
    playEffect(kCreamPut);
    const DesignScale design = designScale();
    tube->runAction(engine::Sequence::create(ImageChange::create(kTubeUsed, 0), engine::DelayTime::create(kTubeSqueeze),
                                             ImageChange::create(kTubePicture, 0),
                                             engine::MoveTo::create(kTubeSlide, design.point(kTubeAway.x, kTubeAway.y))));
    if (!creamBlob) return;
    creamBlob->setPosition(design.point(kBlobPlace.x, kBlobPlace.y));
    creamBlob->runAction(engine::Sequence::create(engine::DelayTime::create(kBlobShowsAfter), engine::Show::create(),
                                                  SoundAction::create(kRubVoice, kRubVoiceLength)));
}

// Rings show where the bites still are.
void Phase5::pickUpBlob() {
    isRubbing = 1;
    for (int k = 1; k <= kBiteCount; ++k) {
        const SkeletonSprite* mark = getInjury(k);
        if (!mark || mark->getOpacity() <= kRingAbove) continue;
        if (k == kRingBite) {
            if (biteRing) biteRing->setVisible(true);
        } else if (HintAnimation* layer = getHint(k)) {
            layer->RoundHint(getBiteSpot(k), 0);
        }
    }
}

void Phase5::pullCurtain(engine::Sprite* half, engine::Sprite* curtain, Vec2 closed) {
    half->setVisible(false);
    half->setTag(kCurtainPulled);
    if (!curtain) return;
    curtain->setVisible(true);
    curtain->runAction(engine::MoveTo::create(kCurtainCloses, designScale().point(closed.x, closed.y)));
}

void Phase5::startFinale() {
    playEffect(kGoodNightVoice);
    startFireworks();
    isFinale = true;
    scheduleOnce(&Phase5::view_Done, kLeaveDelay);
}

void Phase5::stirSleepingElephant() {
    elephant.body->setTag(kElephantStirring);
    elephant.clear();
    elephant.add("Sleep_Tap", false);
    elephant.add("Sleep", true);
    tagAfter(elephant.body, elephant.length({"Sleep_Tap", "Sleep"}), kElephantReady);
}

void Phase5::onTouchesMoved(engine::Touch*, engine::Event*) {
    if (isRubbing == 1) rub();
}

// One bite a move: a fresh one takes fifty moves over it.
void Phase5::rub() {
    if (!creamBlob) return;
    const DesignScale design = designScale();
    creamBlob->setPosition(touchLocation + Vec2(0, kBlobAboveFinger * design.sy));
    if (rubParticle) rubParticle->setPosition(creamBlob->getPosition());
    if (!isBusy(creamBlob)) creamBlob->runAction(SoundAction::create(kRubSound, kRubSoundLength));

    const engine::Rect blobArea = areaAround(creamBlob->getPosition(), kBlobHalfSide);
    int rubbed = 0;
    for (int k = 1; k <= kBiteCount && rubbed == 0; ++k) {
        const SkeletonSprite* mark = getInjury(k);
        if (mark && mark->getOpacity() != 0 && areaAround(getBiteSpot(k), kBiteHalfSide).intersectsRect(blobArea)) {
            rubbed = k;
        }
    }
    if (rubbed == 0) return;

    hideBiteRings();
    SkeletonSprite* mark = getInjury(rubbed);
    if (mark->getOpacity() > kLastRubs) {
        mark->setOpacity(static_cast<uint8_t>(mark->getOpacity() - kRubStep));
    } else {
        mark->setOpacity(0);
        if (celebration) celebration->ResetParticle(false, getBiteSpot(rubbed), 0);
    }

    for (const SkeletonSprite* other : injury) {
        if (other && other->getOpacity() != 0) return;
    }
    creamBlob->runAction(engine::FadeOut::create(kBlobFadeOut));
    if (rubParticle) rubParticle->setPosition(kParked);
    scheduleOnce(&Phase5::half_Curtain_Come, kNetDelay);
    isRubbing = 0;
}

void Phase5::hideBiteRings() {
    if (biteRing) biteRing->setVisible(false);
    for (HintAnimation* layer : hint) {
        if (layer) layer->HideRoundHint();
    }
}

void Phase5::onTouchesEnded(engine::Touch*, engine::Event*) {
    isSad = false;
    idleSeconds = 0;
    restartSadCounter();
    if (isRubbing != 0) stopRubbing();
}

// The blob stays where the finger left it; touching it picks it up again.
void Phase5::stopRubbing() {
    hideBiteRings();
    if (rubParticle) rubParticle->setPosition(kParked);
    isRubbing = 0;
}

// The net.

void Phase5::half_Curtain_Come(float) {
    stopTimersKeepingUnlock();
    elephant.clear();
    elephant.set("Sleep", true);
    holdBusy(elephant.body, elephant.length({"Sleep"}));
    runSleepingSound();
    restartParticles(sleepParticle);
    Phase5_Done = true;
    playEffect(kNetVoice);
    playEffect(kCurtainSound);
    slideHalfCurtainIn(halfCurtainLeft, kHalfSlide, kHalfLeftFrames);
    slideHalfCurtainIn(halfCurtainRight, -kHalfSlide, kHalfRightFrames);
}

// The pause before each snore is drawn once and is the same in every round.
void Phase5::runSleepingSound() {
    const double pause = kSleepingPauseBase + kSleepingPauseSpread * fraction();
    if (!background) return;
    engine::Action* loop = engine::RepeatForever::create(
        engine::Sequence::create(engine::DelayTime::create(static_cast<float>(pause)),
                                 SoundAction::create(kSleepingSound, kSleepingSoundLength)));
    loop->setTag(kSleepingLoopTag);
    background->runAction(loop);
}

// The half flutters until it is pulled.
void Phase5::slideHalfCurtainIn(engine::Sprite* half, float distance, const char* frameFormat) {
    if (!half) return;
    engine::Animation* flutter = frameAnimation(frameFormat, 1, kCurtainFrames, kCurtainFrameLength);
    half->runAction(engine::Sequence::create(
        engine::MoveBy::create(kHalfSlideLength, {distance * designScale().sx, 0}), TagChange::create(kCurtainReady),
        engine::Repeat::create(engine::Animate::create(flutter), kFlutterRepeats)));
}

void Phase5::view_Done(float) {
    leaveFinished();
}
