// Level 6's play: the toys' looping sounds, what each tap does to the television, the trains and
// the four small toys, the hint and completion timers, the teddy drag and the finale.

#include "levels/Phase_6.h"

#include "engine/ActionEase.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "kit/Globals.h"
#include "kit/Helpers.h"
#include "kit/SetAnimation.h"
#include "kit/SoundAction.h"
#include "kit/ZorderChange.h"

using engine::Vec2;

namespace {

// In the order they start.
constexpr const char* kLoopSounds[Phase_6::kLoopCount] = {"Car Sound.mp3", "Plane Fly.mp3", "Ufo Sound.mp3",
                                                          "TV On.mp3", "Train Sound.mp3"};

// Where each small toy lands in the box, and how it gets there.
struct ToyPlay {
    Vec2 slot;
    bool fliesOverTheBox;   // over the box's front part, dropping behind it after a moment
    bool stopLocks;         // the first tap locks input
};

constexpr ToyPlay kToyPlays[Phase_6::kToyCount] = {
    {{945, 131}, false, true},   // ball
    {{890, 131}, true, true},    // plane
    {{840, 131}, true, true},    // spaceship
    {{810, 131}, true, false},   // car
};

constexpr unsigned kStoredZOrder = 4;   // between the box's back part and its front part
constexpr int kOverTheBoxZOrder = 10;
constexpr float kDropBehindTheBox = 0.7f;
constexpr float kIntoTheBox = 1.0f;
constexpr float kIntoTheBoxHeight = 150;
constexpr float kStoredScale = 0.6f;
constexpr const char* kToyJump = "Toy Jump.mp3";
// A new burst over the box for every stored toy.
constexpr Vec2 kBoxBurstAt{874, 147};
constexpr int kBoxBurstZOrder = 20;

// The ball's stop: four bounces on one spot, spinning.
constexpr Vec2 kBallStop{910, 399};
constexpr float kBallBounce = 1.0f;
constexpr float kBallSpin = -720;
constexpr float kBallShadowDelay = 4.0f;

constexpr Vec2 kPlaneStop{287, 717};
constexpr Vec2 kSpaceshipStop{312, 449};
constexpr float kFlyToStop = 1.0f;
constexpr float kFlyingShadowDelay = 1.0f;
constexpr Vec2 kOutOfSight{10000, 10000};

// The teddy: offered beside the monkey, then dragged onto it.
constexpr Vec2 kTeddyOffer{350, 384};
constexpr float kTeddySlide = 0.5f;
constexpr float kTeddyLift = 100;   // the teddy hangs this far above the finger
constexpr engine::Rect kCatchArea{548, 382, 75, 100};
constexpr Vec2 kCaughtAt{512, 384};
constexpr float kTeddyGone = 0.25f;

// The finale's lines, counted from the catch.
constexpr float kCatchSoundDelay = 1.0f;
constexpr float kCatchSoundLength = 1.0f;
constexpr float kGoodNightDelay = 6.5f;
constexpr float kGoodNightLength = 2.0f;

// By praise index, 1 to 5.
constexpr const char* kPraiseLines[Phase_6::kFinalLine] = {
    "GOOD JOB .mp3", "NICE 1.mp3", "THAT'S RIGHT .mp3", "WOW .mp3",
    "JINGLE FINALLY GOT HIS FAVORITE TEDDY WISH HIM A VERY GOOD NIGHT .mp3"};
constexpr unsigned kPraiseLineCount = 4;

void showAfter(engine::Node* node, float seconds) {
    if (!node) return;
    node->stopAllActions();
    node->runAction(engine::Sequence::create(engine::DelayTime::create(seconds), engine::Show::create()));
}

void setShown(engine::Node* node, bool shown) {
    if (node) node->setVisible(shown);
}

void stopMoving(engine::Node* node) {
    if (node) node->stopAllActions();
}

} // namespace

void Phase_6::sound_play() {
    for (int loop = 0; loop < kLoopCount; ++loop) loopIds[loop] = playLoopedEffect(kLoopSounds[loop]);
}

void Phase_6::sfx_sound_stop(unsigned id) {
    stopEffect(id);
}

// The completion test does not wait for the trains, so their loop may still run at the catch.
void Phase_6::stopToyLoops() {
    for (unsigned id : loopIds) stopEffect(id);
}

// ---- touches ----

bool Phase_6::hits(const engine::Node* node) const {
    return node && node->getBoundingBox().containsPoint(touchLocation);
}

// The first object under the finger takes the touch, even when its state allows no step.
bool Phase_6::onTouchesBegan(engine::Touch*, engine::Event*) {
    for (int toy = 0; toy < kToyCount; ++toy) {
        if (!hits(toys[toy].body)) continue;
        tapToy(static_cast<Toy>(toy));
        return true;
    }
    if (hits(television)) {
        tapTelevision();
        return true;
    }
    for (const Train& train : trains) {
        if (!hits(train.body)) continue;
        tapTrain(train);
        return true;
    }
    if (hits(teddy)) {
        TapSound();
        teddyDrag = 1;
        return true;
    }
    if (hits(finishedTelevision) && !isBusy(finishedTelevision)) {
        wobble(finishedTelevision);
        return true;
    }
    if (hits(monkey) && level_complted_6 == 1) {
        tapSleepingMonkey();
        return true;
    }
    if (hits(fullToyBox) && !isBusy(fullToyBox)) wobble(fullToyBox);
    return true;
}

void Phase_6::onTouchesMoved(engine::Touch*, engine::Event*) {
    if (teddyDrag != 1 || !teddy) return;
    teddy->setPosition(touchLocation.x, touchLocation.y + kTeddyLift * designScale().sy);
    if (teddyMeetsTheMonkey()) catchTeddy();
}

void Phase_6::onTouchesEnded(engine::Touch*, engine::Event*) {
    // Only the awake monkey of the playing room has gestures to come back to.
    if (!wasFinishedAtBuild() && !teddyCaught) rearmIdle();
    if (teddyDrag == 1) teddyDrag = 0;
}

// ---- the common reaction steps ----

void Phase_6::lock() {
    relockInput(kReactionLock);
}

void Phase_6::happy() {
    rescheduleOnce(&Phase_6::happy_aniamtion, kHappyDelay);
}

void Phase_6::rearmIdle() {
    cancelPending(&Phase_6::idel_aniamtion);
    schedule(&Phase_6::idel_aniamtion, kIdleInterval, engine::kRepeatForever, kIdleDelay);
}

void Phase_6::praise() {
    praiseIndex = static_cast<int>(engine::random32() % kPraiseLineCount) + 1;
    rescheduleOnce(&Phase_6::vocal_main, kPraiseDelay);
}

void Phase_6::vocal_main(float) {
    if (praiseIndex < 1 || praiseIndex > kFinalLine) return;
    stopEffect(praiseVoiceId);
    praiseVoiceId = playEffect(kPraiseLines[praiseIndex - 1]);
}

void Phase_6::wobble(engine::Node* node) {
    TapSound();
    JellyEffect(node, false);
}

// ---- the small toys ----

void Phase_6::tapToy(Toy toy) {
    engine::Sprite* body = toys[toy].body;
    if (body->getOpacity() == kStopped) {
        storeToy(toy);
        return;
    }
    if (body->getOpacity() != kPlaying) return;
    switch (toy) {
    case Ball: stopBall(); break;
    case Plane: stopPlane(); break;
    case Spaceship: stopSpaceship(); break;
    case Car: stopCar(); break;
    default: return;
    }
    body->setOpacity(kStopped);
    if (kToyPlays[toy].stopLocks) lock();
    happy();
    rearmIdle();
    praise();
}

// The bounce timer ends for good; the ball bounces out on one spot.
void Phase_6::stopBall() {
    const SmallToy& ball = toys[Ball];
    const DesignScale design = designScale();
    const Vec2 spot = design.point(kBallStop.x, kBallStop.y);
    TapSound();
    cancelPending(&Phase_6::toy_effects);
    ball.body->stopAllActions();
    ball.body->setRotation(0);
    auto* bounces = engine::Sequence::create(engine::JumpTo::create(kBallBounce, spot, 150 * design.sy, 1),
                                             engine::JumpTo::create(kBallBounce, spot, 100 * design.sx, 1),
                                             engine::JumpTo::create(kBallBounce, spot, 50 * design.sx, 1),
                                             engine::JumpTo::create(kBallBounce, spot, 25 * design.sx, 1));
    auto* spin = engine::Repeat::create(engine::RotateBy::create(kBallBounce, kBallSpin), 4);
    ball.body->runAction(engine::Spawn::create(bounces, spin));
    showAfter(ball.shadow, kBallShadowDelay);
}

void Phase_6::stopPlane() {
    const SmallToy& plane = toys[Plane];
    stopEffect(loopIds[PlaneLoop]);
    plane.body->stopAllActions();
    stopMoving(plane.light);
    plane.body->runAction(engine::MoveTo::create(kFlyToStop, designScale().point(kPlaneStop.x, kPlaneStop.y)));
    showAfter(plane.shadow, kFlyingShadowDelay);
    plane.body->setFlippedX(false);
    if (plane.light) plane.light->setFlippedX(false);
    setShown(plane.light, true);
    TapSound();
}

void Phase_6::stopSpaceship() {
    const SmallToy& ship = toys[Spaceship];
    TapSound();
    stopEffect(loopIds[SpaceshipLoop]);
    stopMoving(ship.light);
    setShown(ship.light, true);
    ship.body->stopAllActions();
    ship.body->runAction(
        engine::MoveTo::create(kFlyToStop, designScale().point(kSpaceshipStop.x, kSpaceshipStop.y)));
    showAfter(ship.shadow, kFlyingShadowDelay);
}

void Phase_6::stopCar() {
    TapSound();
    stopEffect(loopIds[CarLoop]);
    toys[Car].body->stopAllActions();
    for (engine::Sprite* light : car.lights) setShown(light, false);
    if (car.exhaust) car.exhaust->setPosition(kOutOfSight);
}

void Phase_6::storeToy(Toy toy) {
    const SmallToy& stored = toys[toy];
    // The shadow may still be waiting to be shown: it must not come back under the stored toy.
    stopMoving(stored.shadow);
    setShown(stored.shadow, false);
    setShown(stored.light, false);
    if (kToyPlays[toy].fliesOverTheBox) {
        intoTheBox(toy);
        stored.body->setLocalZOrder(kOverTheBoxZOrder);
        stored.body->runAction(
            engine::Sequence::create(engine::DelayTime::create(kDropBehindTheBox), ZorderChange::create(kStoredZOrder)));
    } else {
        stored.body->setLocalZOrder(static_cast<int>(kStoredZOrder));
        intoTheBox(toy);
    }
    lock();
    happy();
    rearmIdle();
    praise();
    stored.body->setOpacity(kStored);
}

void Phase_6::intoTheBox(Toy toy) {
    engine::Sprite* body = toys[toy].body;
    const DesignScale design = designScale();
    const Vec2 slot = design.point(kToyPlays[toy].slot.x, kToyPlays[toy].slot.y);
    TapSound();
    playEffect(kToyJump);
    body->stopAllActions();
    body->runAction(engine::Spawn::create(
        engine::JumpTo::create(kIntoTheBox, slot, kIntoTheBoxHeight * design.sy, 1),
        engine::ScaleTo::create(kIntoTheBox, kStoredScale * design.sx, kStoredScale * design.sy)));
    scheduleOnce(&Phase_6::tool_complated_parti, kBoxBurstDelay);
}

void Phase_6::tool_complated_parti(float) {
    playEffect("particle 1.mp3");
    addParticles(this, "toy_box.plist", designScale().point(kBoxBurstAt.x, kBoxBurstAt.y), designScaleVec(),
                 kBoxBurstZOrder, true);
}

// ---- the television and the trains ----

void Phase_6::tapTelevision() {
    if (television->getOpacity() != kPlaying) {
        if (!isBusy(television)) wobble(television);
        return;
    }
    TapSound();
    stopEffect(loopIds[TelevisionLoop]);
    stopMoving(screenLight);
    setShown(screenLight, false);
    television->setOpacity(kStopped);
    happy();
    rearmIdle();
}

// Both trains stop together, whichever is tapped.
void Phase_6::tapTrain(const Train& tapped) {
    if (tapped.body->getOpacity() != kPlaying) return;
    stopEffect(loopIds[TrainLoop]);
    TapSound();
    Train& first = trains[0];
    Train& second = trains[1];
    stopMoving(first.body);
    if (first.body) first.body->setOpacity(kStopped);
    for (const Train& train : trains) {
        setShown(train.light, false);
        setShown(train.smoke, false);
        stopMoving(train.bigWheel);
        for (engine::Sprite* wheel : train.smallWheels) stopMoving(wheel);
    }
    stopMoving(second.body);
    if (second.body) second.body->setOpacity(kStopped);
    happy();
    rearmIdle();
}

// ---- the finished room's monkey ----

void Phase_6::tapSleepingMonkey() {
    TapSound();
    monkey->stopAllActions();
    monkey->clearTracks();
    const float length = GetAnimationDuration(monkey, "Sleeping_Tap");
    monkey->runAction(engine::Sequence::create(SetAnimation::create(monkey, "Sleeping_Tap", false),
                                               engine::DelayTime::create(length),
                                               SetAnimation::create(monkey, "Sleeping_Idle", true)));
    relockInput(length);
}

// ---- the hint, the completion test and the teddy ----

void Phase_6::effects_toy_rendom(float) {
    for (const SmallToy& toy : toys) {
        if (!toy.body || toy.body->getOpacity() != kStopped) continue;
        JellyEffect(toy.body, false);
        return;
    }
}

// A toy or a television whose picture is missing cannot hold the level back.
void Phase_6::update_main(float) {
    for (const SmallToy& toy : toys) {
        if (toy.body && toy.body->getOpacity() != kStored) return;
    }
    if (television && television->getOpacity() != kStopped) return;
    offerTeddy();
}

void Phase_6::offerTeddy() {
    cancelPending(&Phase_6::update_main);
    cancelPending(&Phase_6::effects_toy_rendom);
    relockInput(kTeddyOfferLock);
    teddyOffered = true;
    if (!teddy) return;
    teddy->runAction(engine::EaseBackInOut::create(
        engine::MoveTo::create(kTeddySlide, designScale().point(kTeddyOffer.x, kTeddyOffer.y))));
}

bool Phase_6::teddyMeetsTheMonkey() const {
    const DesignScale design = designScale();
    const engine::Rect target{kCatchArea.origin.x * design.sx, kCatchArea.origin.y * design.sy,
                              kCatchArea.size.width * design.sx, kCatchArea.size.height * design.sy};
    return teddy->getBoundingBox().intersectsRect(target);
}

// Everything happens in the catch's frame; the times count from it.
void Phase_6::catchTeddy() {
    const DesignScale design = designScale();
    teddyCaught = true;
    stopToyLoops();

    teddy->stopAllActions();
    teddy->setPosition(design.point(kCaughtAt.x, kCaughtAt.y));
    teddy->runAction(engine::Sequence::create(engine::DelayTime::create(kTeddyGone), engine::Place::create(kOutOfSight)));

    // Until the scene changes: the next scene's transition turns input on.
    engine::Director::getInstance()->getEventDispatcher()->setEnabled(false);

    if (popupBackground) {
        popupBackground->stopAllActions();
        popupBackground->setVisible(true);
        fadeInPopup(popupBackground);
    }
    teddyDrag = 0;

    if (background) {
        background->stopAllActions();
        background->runAction(engine::Sequence::create(
            engine::DelayTime::create(kCatchSoundDelay),
            SoundAction::create("Monkey_Catching_Toy_And_Sleeping.mp3", kCatchSoundLength)));
        background->runAction(engine::Sequence::create(engine::DelayTime::create(kGoodNightDelay),
                                                       SoundAction::create("GOOD NIGHT JINGLE .mp3", kGoodNightLength)));
    }

    if (monkey) {
        monkey->clearTracks();
        monkey->setAnimation(kAnimationTrack, "Catching_Toy_And_Sleeping", false);
    }

    praiseIndex = kFinalLine;
    rescheduleOnce(&Phase_6::vocal_main, kPraiseDelay);

    cancelPending(&Phase_6::normal_animation);
    cancelPending(&Phase_6::idel_aniamtion);
    cancelPending(&Phase_6::happy_aniamtion);

    const float asleep = GetAnimationDuration(monkey, "Catching_Toy_And_Sleeping");
    if (monkey) {
        monkey->stopAllActions();
        monkey->runAction(engine::Sequence::create(engine::DelayTime::create(asleep),
                                                   SetAnimation::create(monkey, "Sleeping_Idle", true)));
    }
    startFireworks(asleep);
    level_complted_6 = 1;

    if (sleepParticle) {
        restartParticles(sleepParticle);
        sleepParticle->stopAllActions();
        showAfter(sleepParticle, asleep);
    }
    scheduleOnce(&Phase_6::navigate, kLeaveDelay);
}

void Phase_6::navigate(float) {
    leaveFinished();
}
