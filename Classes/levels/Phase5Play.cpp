// The elephant's room at play: the mosquitoes' flight and bites, the swats, the ointment, the
// net and the finale.

#include "levels/Phase5.h"

#include "engine/Actions.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "kit/AddAnimation.h"
#include "kit/Globals.h"
#include "kit/Helpers.h"
#include "kit/HintAnimation.h"
#include "kit/ImageChange.h"
#include "kit/ParticleSetup.h"
#include "kit/SetAnimation.h"
#include "kit/SkeletonSprite.h"
#include "kit/SoundAction.h"
#include "kit/TagChange.h"

using engine::Vec2;

namespace {

// A wander, by the way the mosquito faces: x = from + (random mod spread), and it takes
// x / unitsPerSecond whole seconds to get there.
struct WanderRange {
    int from;
    unsigned spread;
    // The time comes from the target x by integer division, not from the distance flown: x = 149
    // at 50 takes 149 / 50 = 2 s wherever the mosquito starts.
    int unitsPerSecond;
};
constexpr WanderRange kWanderFacingLeft{100, 301, 50};
// Targets here run from 500 to 900 and take 5 to 9 s; the left range gives 100 to 400 and 2 to 8
// s. Neither can yield a move of 0 s.
constexpr WanderRange kWanderFacingRight{500, 401, 100};
constexpr double kTurnPauseBase = 1.0;
constexpr float kTurnLength = 0.1f;

// A bite: the approach, the sitting and the mark's coming.
constexpr float kBiteSideways = 50;
// Equal to kBiteShowsAfter, so the mark starts to appear just as the mosquito gets its biting tag.
// The swats rely on that, so change the two together.
constexpr float kApproachLength = 1.0f;
constexpr float kBitingLength = 2.0f;
constexpr float kBiteShowsAfter = 1.0f;
constexpr float kBiteFadeIn = 2.0f;

struct Cry {
    const char* animation;
    const char* sound;
};
// flyToBite draws a row with a literal 3, so that number and the count of rows must change
// together.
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
constexpr const char* kFingerFrames = "phs5_Hand2_Anim%d.png";
// Pictures 2 to 4 take 3 * 0.15 = 0.45 s; with 0.5 s before and after, the hand is hidden again at
// 1.45 s.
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
constexpr Vec2 kTubeIn{560, 350};
constexpr Vec2 kBlobPlace{440, 260};
constexpr const char* kHuntOverVoice = "HAAA FINALLY THE MOSQUITOES ARE GONE .mp3";
constexpr float kTubeComesAfter = 3.0f;
constexpr const char* kTubeVoice = "APPLY THE OINTMENT .mp3";
constexpr float kTubeVoiceLength = 1.72f;
constexpr float kTubeSlide = 2.0f;
constexpr float kCalledOffFlight = 1.5f;
constexpr float kCreamPour = 1.0f;
constexpr const char* kCreamPut = "cream put.mp3";
constexpr const char* kTubeUsed = "Phs5_Tube_Use.png";
constexpr float kTubeSqueeze = 1.0f;
constexpr float kBlobShowsAfter = 1.0f;
constexpr const char* kRubVoice = "RUB THE OINTMENT ALL OVER .mp3";
constexpr float kRubVoiceLength = 2.16f;
constexpr float kBlobAboveFinger = 50;
constexpr const char* kRubSound = "cream rub.mp3";
constexpr float kRubSoundLength = 2.0f;
constexpr float kBiteHalfSide = 20;
constexpr float kBlobHalfSide = 10;
// An opacity out of 255: a mark at 50 or less gets no ring when the blob is picked up, though it
// must still be rubbed down to 0.
constexpr int kRingAbove = 50;
constexpr int kRubStep = 5;
constexpr int kLastRubs = 10;
constexpr float kBlobFadeOut = 1.0f;

// The net and the finale.
constexpr const char* kSleepingSound = "Elephant_Sleep.mp3";
constexpr float kSleepingSoundLength = 1.59f;
constexpr double kSleepingPauseBase = 2.0;
constexpr double kSleepingPauseSpread = 2.0;
constexpr const char* kNetVoice = "COVER POM POM WITH MOSQUITO NET SO HE CAN HAVE A GOOD NIGHT SLEEP .mp3";
constexpr const char* kCurtainSound = "Curtain open.mp3";
constexpr const char* kHalfLeftFrames = "Phs5_Half_Curtain_Left%d.png";
constexpr const char* kHalfRightFrames = "Phs5_Half_Curtain_Right%d.png";
constexpr int kCurtainFrames = 3;
constexpr float kCurtainFrameLength = 0.5f;
constexpr float kHalfSlide = 250;
constexpr float kHalfSlideLength = 2.0f;
// One pass is three pictures of 0.5 s, so 1.5 s; the count is the largest 32-bit unsigned value,
// so the flutter does not run out during play.
constexpr unsigned kFlutterRepeats = 4294967295u;
constexpr float kCurtainCloses = 1.0f;
constexpr const char* kGoodNightVoice = "GOOD NIGHT POM POM .mp3";

// Runs from 0 to 1 with both ends included, because the divisor is the largest 32-bit value
// itself.
double fraction() {
    return engine::random32() / 4294967295.0;
}

// The pictures named by the format with first to last, each shown for `delay`.
engine::Animation* frameAnimation(const char* format, int first, int last, float delay) {
    // Both ends count, so first 2 and last 4 give three pictures. The format must take exactly one
    // int.
    engine::Animation* animation = engine::Animation::create();
    animation->setDelayPerUnit(delay);
    for (int n = first; n <= last; ++n) animation->addSpriteFrameWithFile(getFormatedString(format, n));
    return animation;
}

// A rectangle of the given half side around a point, design-scaled.
engine::Rect areaAround(Vec2 point, float halfSide) {
    // The point is taken as already in scene units and just the sides are scaled: a half side of
    // 20 with sx 1.5 gives a width of 60.
    const DesignScale design = designScale();
    return {point.x - halfSide * design.sx, point.y - halfSide * design.sy, 2 * halfSide * design.sx,
            2 * halfSide * design.sy};
}

// Null counts as not touched. Visibility is not looked at, so a hidden node can still be hit and
// callers have to test its tag or visibility themselves.
bool touches(const engine::Node* node, Vec2 point) {
    return node && node->getBoundingBox().containsPoint(point);
}

} // namespace

// The mosquitoes.

void Phase5::mosquito_Move(float) {
    // Lower numbers go first, and a bite is taken the moment a mosquito sets off, so a later one
    // in the same round picks another.
    for (int j = 1; j <= kMosquitoCount; ++j) moveMosquito(j);
    ++flyTicks;
    if (flyTicks % kBuzzEveryMoves == 0) flySoundId = playEffect(kBuzz);
}

void Phase5::moveMosquito(int j) {
    engine::SkeletonAnimation* m = getMosquito(j);
    // A wandering mosquito keeps the tag kActive, so the tag alone would let a second route start
    // on top of the first; isBusy holds that back.
    if (!m || m->getTag() != kActive || isBusy(m)) return;
    // Queued behind what the track is playing, so the steps of a bite are not cut short by the
    // flight loop.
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
    // The sign of the x scale is the facing, positive meaning left. It also decides the side from
    // which a bite is approached and the edge by which a called off mosquito leaves.
    const float s = m->getScaleX();
    const WanderRange& range = s > 0 ? kWanderFacingLeft : kWanderFacingRight;
    const unsigned along = engine::random32() % range.spread;
    const int x = range.from + static_cast<int>(along);
    const int seconds = x / range.unitsPerSecond;
    const unsigned height = engine::random32() % kFlightSpread;
    const double pause = kTurnPauseBase + fraction();
    const Vec2 to = designScale().point(static_cast<float>(x), kFlightBase + static_cast<float>(height));
    // The turn comes last, after a pause of 1 to 2 s, so the next wander reads the new sign and
    // heads for the other part of the room.
    m->runAction(engine::Sequence::create(engine::MoveTo::create(static_cast<float>(seconds), to),
                                          engine::DelayTime::create(static_cast<float>(pause)),
                                          engine::ScaleTo::create(kTurnLength, mirrored(s), m->getScaleY())));
}

int Phase5::firstFreeBite() const {
    for (int k = 1; k <= kBiteCount; ++k) {
        const SkeletonSprite* mark = getInjury(k);
        // A called off bite goes back to tag 0 and is free again; a taken one holds its mosquito's
        // number, 1 to 6.
        if (mark && mark->getTag() <= 0) return k;
    }
    return 0;
}

void Phase5::flyToBite(int j) {
    const int k = firstFreeBite();
    // With no bite free the mosquito stays where it is until a later move draws again.
    if (k == 0) return;
    engine::SkeletonAnimation* m = getMosquito(j);
    const Vec2 spot = getBiteSpot(k);
    // A mosquito facing left stops 50 design units to the right of the spot, one facing right 50
    // to the left, so both look at the bite.
    const float sideways = (m->getScaleX() > 0 ? kBiteSideways : -kBiteSideways) * designScale().sx;
    // 1 s of approach under kActive, 2 s under kBiting, then kActive again. A swat in the first or
    // last phase is a slap, in the middle one a finger swat.
    m->runAction(engine::Sequence::create(engine::MoveTo::create(kApproachLength, {spot.x + sideways, spot.y}),
                                          TagChange::create(kBiting), engine::DelayTime::create(kBitingLength),
                                          TagChange::create(kActive)));
    // Runs beside the flight on the same node: on landing, step 1 replaces the flight loop and the
    // other two steps queue behind it.
    m->runAction(engine::Sequence::create(engine::DelayTime::create(kBiteShowsAfter),
                                          SetAnimation::create(m, "Tap_Step_1", false),
                                          AddAnimation::create(m, "Tap_Step_2", false),
                                          AddAnimation::create(m, "Tap_Step_3", false)));

    SkeletonSprite* mark = getInjury(k);
    // Fully visible 3 s after the mosquito sets off. Until the fade starts the opacity is 0, which
    // the swats read as a bite not yet made.
    mark->runAction(engine::Sequence::create(engine::DelayTime::create(kBiteShowsAfter),
                                             engine::FadeIn::create(kBiteFadeIn)));
    // Taken at the start and not on landing; otherwise another mosquito could choose the same bite
    // during the approach.
    mark->setTag(j);
    const unsigned cry = engine::random32() % 3 + 1;
    const Cry& c = kCries[cry - 1];
    // The cry runs on the mark and not on the elephant, so stopping the mark's actions calls off
    // the fade and the cry together.
    mark->runAction(engine::Sequence::create(
        engine::DelayTime::create(kBiteShowsAfter),
        engine::Spawn::create(SetAnimation::create(elephant.body, c.animation, false),
                              SetAnimation::create(elephant.copy, c.animation, false),
                              SoundAction::create(c.sound, kCryLength))));
}

void Phase5::new_Mosquito_Come(float) {
    for (int j = 1; j <= kMosquitoCount; ++j) {
        engine::SkeletonAnimation* m = getMosquito(j);
        // Takes the lowest number still waiting, one per call; with none waiting the call does
        // nothing.
        if (!m || m->getTag() >= kActive) continue;
        const DesignScale design = designScale();
        const unsigned side = engine::random32() % 2 + 1;
        if (side == 1) {
            const unsigned height = engine::random32() % kFlightSpread;
            m->setPosition(design.point(kNewcomerRightX, kFlightBase + static_cast<float>(height)));
        } else {
            // The waiting mosquito is taken to face left, which suits the right edge; from the
            // left edge it has to be turned to fly into the room.
            m->setScaleX(mirrored(m->getScaleX()));
            const unsigned height = engine::random32() % kFlightSpread;
            m->setPosition(design.point(kNewcomerLeftX, kFlightBase + static_cast<float>(height)));
        }
        // Lets mosquito_Move send it off from now on, and keeps a later call from choosing it
        // again.
        m->setTag(kActive);
        return;
    }
}

// Touches.

bool Phase5::onTouchesBegan(engine::Touch*, engine::Event*) {
    // A touch clears the sadness and halts its counter; onTouchesEnded starts it anew, so the idle
    // time does not grow while a finger is held down.
    isSad = false;
    idleSeconds = 0;
    cancelPending(&Phase5::char_Sad_Counter);

    for (int j = 1; j <= kMosquitoCount; ++j) {
        const engine::SkeletonAnimation* m = getMosquito(j);
        if (m && m->getTag() < kSwatted && touches(m, touchLocation)) {
            swat(j);
            // One touch swats one mosquito, the lowest number where several overlap. Without the
            // break it could raise killCount twice and run past the hunt's end.
            break;
        }
    }
    // The tube's slide in and its squeeze are running actions, so a tap during either is ignored.
    if (touches(tube, touchLocation) && !isBusy(tube)) squeezeTube();
    if (touches(creamBlob, touchLocation) && creamBlob->isVisible()) pickUpBlob();

    if (touches(halfCurtainLeft, touchLocation) && halfCurtainLeft->getTag() == kCurtainReady) {
        pullCurtain(halfCurtainLeft, curtainLeft, closedCurtainLeft());
    } else if (touches(halfCurtainRight, touchLocation) && halfCurtainRight->getTag() == kCurtainReady) {
        pullCurtain(halfCurtainRight, curtainRight, closedCurtainRight());
    }

    // pullCurtain shows the full curtain at once, so the touch that pulls the second half gets in
    // here too. isFinale keeps later touches from starting the farewell again.
    if (curtainLeft && curtainRight && curtainLeft->isVisible() && curtainRight->isVisible() && !isFinale) {
        startFinale();
    }
    // Phase5_Done is set when the net comes, once the elephant is asleep; the tag turns away taps
    // made while it is still stirring.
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
    // Has to follow the swat itself, because it decides by the killCount that the swat has just
    // raised.
    afterSwat();
    hidePointer();
}

// The mosquito sits on a bite: a finger flicks it off, and every bite that shows nothing yet is
// called off, whoever took it.
void Phase5::fingerSwat(int j) {
    for (SkeletonSprite* mark : injury) {
        // The biter's own mark began to fade in when it landed, so once its opacity has left 0 it
        // stays, to be healed later.
        if (!mark || mark->getOpacity() != 0) continue;
        mark->stopAllActions();
        mark->setTag(0);
    }
    engine::SkeletonAnimation* m = getMosquito(j);
    // The actions go before the tag is set: a TagChange left over from the bite would put the
    // mosquito back to kActive and open it to a second swat.
    m->stopAllActions();
    // Empties the queue, or the added Tap_2 would wait behind the steps of the bite.
    m->clearTracks();
    m->addAnimation(kAnimationTrack, "Tap_2", false);

    const DesignScale design = designScale();
    if (hand) {
        hand->setPosition(m->getPosition() + Vec2(kFingerHandOffset.x * design.sx, kFingerHandOffset.y * design.sy));
        // The slap leaves this same sprite squashed to 0.8, so the finger needs its scale set
        // again.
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
    // A mosquito slapped after its bite leaves the mark behind, since the opacity is above 0 by
    // then; a bite still on its way is dropped.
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
        // The hand hides after 0.5 + 0.2 + 0.5 = 1.2 s. The flap has an action of its own, so it
        // can start at 0.4 s, just before the hand shows.
        hand->runAction(engine::Sequence::create(
            engine::DelayTime::create(kHandShowsAfter), engine::Show::create(),
            engine::ScaleTo::create(kSlapSquashLength, kSlapHandSquash * design.sx, kSlapHandSquash * design.sy),
            engine::DelayTime::create(kHandLingers), engine::Hide::create()));
        hand->runAction(engine::Sequence::create(engine::DelayTime::create(kFlapAfter),
                                                 SoundAction::create(kFlap, kFlapLength)));
    }
    // The x is read after the flight has been stopped, so the mosquito drops straight down from
    // where it was hit.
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
        // The opacity spares bites that already show, and the tag spares those other mosquitoes
        // are on their way to.
        if (!mark || mark->getOpacity() != 0 || mark->getTag() != byMosquito) continue;
        mark->stopAllActions();
        mark->setTag(0);
    }
}

// Each lock lasts its whole length: a pending unlock, the build's included, is cancelled first.
void Phase5::afterSwat() {
    // The newcomer is placed after 2 s, within the 2.5 s lock, so it is already in play when the
    // child can touch again.
    if (killCount <= kNewcomerSwats) scheduleOnce(&Phase5::new_Mosquito_Come, kNewcomerDelay);
    if (killCount < kHuntLength) {
        relockInput(kSwatLock);
        return;
    }
    endHunt();
}

void Phase5::endHunt() {
    callOffRemainingMosquitoes();
    // With the timer gone no mosquito sets off and no new buzz starts; the latest buzz is then
    // stopped by its id.
    cancelPending(&Phase5::mosquito_Move);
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
        // Takes the mosquito out of both the touch test and mosquito_Move, while killCount stays
        // at 5.
        m->setTag(kSwatted);
        // It leaves the way it faces: left by x -300, right by x 1300. The x still needs scaling
        // below; the y comes from the node and does not.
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
    // 1 s squeezed and 2 s sliding away keep the tube busy for 3 s, so a second tap cannot restart
    // the squeeze.
    tube->runAction(engine::Sequence::create(ImageChange::create(kTubeUsed, 0), engine::DelayTime::create(kTubeSqueeze),
                                             ImageChange::create(kTubePicture, 0),
                                             engine::MoveTo::create(kTubeSlide, design.point(kTubeAway.x, kTubeAway.y))));
    if (!creamBlob) return;
    creamBlob->setPosition(design.point(kBlobPlace.x, kBlobPlace.y));
    // The blob shows at 1 s, as the cream hides and the tube gets its first picture back.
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
    // The tag is what stops a second pull, because a hidden half still passes the touch test.
    half->setTag(kCurtainPulled);
    if (!curtain) return;
    curtain->setVisible(true);
    curtain->runAction(engine::MoveTo::create(kCurtainCloses, closed));
}

void Phase5::startFinale() {
    playEffect(kGoodNightVoice);
    startFireworks();
    isFinale = true;
    // The second curtain needs 1 s to close, which leaves 2.5 s of the 3.5 s before view_Done.
    scheduleOnce(&Phase5::view_Done, kLeaveDelay);
}

void Phase5::stirSleepingElephant() {
    elephant.body->setTag(kElephantStirring);
    elephant.clear();
    elephant.add("Sleep_Tap", false);
    elephant.add("Sleep", true);
    // The ready tag waits for the tap animation and one round of sleep, so quick taps do not keep
    // restarting it.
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
    // The sound is an action on the blob, so while it runs the blob counts as busy and further
    // moves do not pile up more sounds.
    if (!isBusy(creamBlob)) creamBlob->runAction(SoundAction::create(kRubSound, kRubSoundLength));

    // The half sides are 10 and 20, so the areas meet when blob and spot are less than 30 design
    // units apart on both axes: 25 off rubs, 35 off does not.
    const engine::Rect blobArea = areaAround(creamBlob->getPosition(), kBlobHalfSide);
    int rubbed = 0;
    // Stops at the first match, so where two spots overlap the lower number is healed first.
    for (int k = 1; k <= kBiteCount && rubbed == 0; ++k) {
        const SkeletonSprite* mark = getInjury(k);
        if (mark && mark->getOpacity() != 0 && areaAround(getBiteSpot(k), kBiteHalfSide).intersectsRect(blobArea)) {
            rubbed = k;
        }
    }
    if (rubbed == 0) return;

    hideBiteRings();
    SkeletonSprite* mark = getInjury(rubbed);
    // From 255, 49 moves of 5 lead down to 10 and the fiftieth sets 0. Jumping from 10 or less
    // straight to 0 also keeps the unsigned opacity from wrapping round.
    if (mark->getOpacity() > kLastRubs) {
        mark->setOpacity(static_cast<uint8_t>(mark->getOpacity() - kRubStep));
    } else {
        mark->setOpacity(0);
        if (celebration) celebration->ResetParticle(false, getBiteSpot(rubbed), 0);
    }

    // Any mark still showing keeps the rubbing going. Bites that were not made have opacity 0 and
    // do not hold up the net.
    for (const SkeletonSprite* other : injury) {
        if (other && other->getOpacity() != 0) return;
    }
    creamBlob->runAction(engine::FadeOut::create(kBlobFadeOut));
    if (rubParticle) rubParticle->setPosition(kParked);
    // Scheduled by the move that heals the last mark; a later rub finds no mark to heal and
    // returns before it gets here.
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
    // The old timers go before the sleep is set, so none of them can put another animation over
    // it.
    stopTimersKeepingUnlock();
    elephant.clear();
    elephant.set("Sleep", true);
    holdBusy(elephant.body, elephant.length({"Sleep"}));
    runSleepingSound();
    restartParticles(sleepParticle);
    Phase5_Done = true;
    playEffect(kNetVoice);
    playEffect(kCurtainSound);
    // The halves move towards each other: +250 design units for the left one, -250 for the right.
    slideHalfCurtainIn(halfCurtainLeft, kHalfSlide, kHalfLeftFrames);
    slideHalfCurtainIn(halfCurtainRight, -kHalfSlide, kHalfRightFrames);
}

// The pause before each snore is drawn once and is the same in every round.
void Phase5::runSleepingSound() {
    // Between 2 and 4 s. The loop runs on the background, so the snoring does not make the
    // elephant or the net count as busy.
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
    // The ready tag comes after the 2 s slide, so a half cannot be pulled while it is still coming
    // in.
    half->runAction(engine::Sequence::create(
        engine::MoveBy::create(kHalfSlideLength, {distance * designScale().sx, 0}), TagChange::create(kCurtainReady),
        engine::Repeat::create(engine::Animate::create(flutter), kFlutterRepeats)));
}
