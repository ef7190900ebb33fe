// Level 6's scene: the monkey's bedroom in its two forms (the playing room and the finished room),
// the endless motions of the toys and the monkey's own animation steps.

#include "levels/Phase_6.h"

#include <vector>

#include "engine/Actions.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/Ref.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "kit/Globals.h"
#include "kit/Helpers.h"
#include "kit/ImageChange.h"
#include "kit/SceneWith.h"
#include "kit/SetAnimation.h"
#include "kit/SoundAction.h"

using engine::Vec2;

// kFrame stores the addresses of these two pointers, not their values, so a reader of the frame
// finds whatever each one holds at that moment. Both are null at program start.
SettingPanal* setting_phase_6 = nullptr;
ParticleSetup* phase_6_parti = nullptr;

namespace {

// The constructor hands this one constant to LevelScene. finishedFlag is a function rather than a
// stored bool, so level_complted_6 is read afresh at each call instead of being frozen at
// start-up.
constexpr LevelScene::Frame kFrame{
    .level = 6,
    .panelGlobal = &setting_phase_6,
    .panelShift = LevelScene::PanelShift::FiftyLeft,
    .celebrationGlobal = &phase_6_parti,
    .celebrationZOrder = 101,
    .hintZOrder = LevelScene::kNoHint,
    .edgeInset = 120,
    .layerTouchSwitch = true,
    .finishedFlag = [] { return level_complted_6 == 1; },
    // The fireworks wait for the catch animation, whose length is known only then.
    .finale = {.fireworksDelay = 0,
               .popupFade = 2.0f,
               .replayPopupFade = 0,
               .leave = LevelScene::FinishLeave::Navigate,
               .leaveFade = 0.5f,
               // The last praise, the catch and the good-night line play on into the fade.
               .navigateStopsEffects = false},
};

constexpr float kWideFactor = 1.3f;
// A child with a negative z-order is drawn before its parent's own picture, so shadows and glows
// added with this value appear behind the body.
constexpr int kChildBelow = -1;

// Rows 1 to 6: the room's common nodes.
constexpr Vec2 kCentre{512, 384};
// The x of -300 lies left of the design's left edge, so the teddy waits outside the room. Its
// pulse already runs there, since scaling does not affect position.
constexpr Vec2 kTeddyStart{-300, 384};
// One above the monkey's 5, so the teddy passes in front of it. The pop-up background at 90 covers
// both, and the celebration layer at 101 covers the pop-up.
constexpr int kTeddyZOrder = 6;
constexpr float kTeddyScale = 1.25f;
constexpr float kTeddyPulseScale = 1.05f;
constexpr float kTeddyPulseStep = 0.25f;
constexpr Vec2 kMonkeyShadowAt{597, 358};
constexpr Vec2 kMonkeyAt{585, 305};
constexpr int kMonkeyZOrder = 5;
constexpr float kMonkeyScale = 0.8f;
constexpr int kPopupZOrder = 90;
constexpr Vec2 kSleepParticleAt{827, 480};
constexpr int kSleepParticleZOrder = 10;
constexpr float kSleepParticleScale = 1.5f;

// Rows 7 to 10, and the finished room's television.
constexpr Vec2 kTvTableAt{129, 200};
constexpr Vec2 kTvAt{129, 307};
constexpr int kTvZOrder = 1;
constexpr Vec2 kTvTopAt{140, 210};
constexpr Vec2 kScreenLightAt{201, 126};
constexpr const char* kScreenLights[] = {"phase_06_tv_light_1.png", "phase_06_tv_light_2.png",
                                         "phase_06_tv_light_3.png"};
constexpr float kScreenLightStep = 0.25f;

constexpr Vec2 kTrackAt{442, 542};

// Rows 12 to 23, a train a line; positions of the parts are in the train's own units.
struct TrainLook {
    Vec2 position;
    bool flipped;
    Vec2 smoke;
    Vec2 light;
    Vec2 shadow;
    Vec2 bigWheel;
    float smallWheelX[Phase_6::kSmallWheels];
};

// Flipping a sprite mirrors its picture but not its children, so the second train's part positions
// are written out mirrored by hand. For example, the first small wheel at 60 has its counterpart
// at 256 on a body about 320 units wide. A change to one row usually needs the matching change in
// the other.
constexpr TrainLook kTrainLooks[Phase_6::kTrainCount] = {
    {{950, 590}, false, {25, 100}, {-43, 52}, {166, 5}, {113, 11}, {60, 85, 173, 207, 261, 293}},
    {{-500, 590}, true, {290, 105}, {357, 50}, {166, 5}, {206, 12}, {256, 232, 151, 118, 61, 27}},
};
constexpr float kSmallWheelY = 9;
constexpr float kSmokeScale = 0.5f;

// The trains take turns on the one track: the first crosses right to left while the second
// waits, then the second crosses back.
constexpr float kTrainCross = 5.0f;
// The crossing time is fixed, so distance sets the speed. On its first lap the first train runs
// from 950 to -600, 1550 units in 5 seconds; later laps start at 1400 and cover 2000 units in the
// same time. Both end points lie outside the 0 to 1024 design width, which keeps the jump back out
// of view.
constexpr float kFirstTrainEndX = -600;
constexpr Vec2 kFirstTrainRestart{1400, 590};
constexpr float kSecondTrainEndX = 1400;
constexpr Vec2 kSecondTrainRestart{-500, 590};
constexpr float kWheelTurn = 1.0f;

// A picture and where it goes in its parent.
struct PartLook {
    const char* file;
    Vec2 at;
};

// Rows 24 to 29: the two flying toys, each with a light and a shadow, both hidden at first.
struct FlyerLook {
    Phase_6::Toy toy;
    PartLook body;   // a design point on the layer
    PartLook light;
    PartLook shadow;
    bool shadowFirst;   // the plane adds its shadow before its light
};
constexpr FlyerLook kFlyerLooks[] = {
    {Phase_6::Spaceship, {"phase_06_space_space.png", {279, 680}}, {"phase_06_space_light.png", {79, 89}},
     {"phase_06_space_space-shadow.png", {72, -30}}, false},
    {Phase_6::Plane, {"phase_06_plane_plane.png", {108, 582}}, {"phase_06_plane_light.png", {86, 50}},
     {"phase_06_plane_shadow.png", {79, -45}}, true},
};
// Counts the rows of the table, so a new flyer row is built without touching the loop in set_toy.
// Its motion still has to be added in startEndlessMotions.
constexpr int kFlyerCount = sizeof(kFlyerLooks) / sizeof(kFlyerLooks[0]);
constexpr int kFlyingZOrder = 6;

struct Leg {
    float seconds;
    Vec2 to;
};
// The legs add up to 15 seconds and the last one ends at {279, 680}, the spaceship's build
// position. The repeat therefore starts where the flight ended, without a jump; moving one of the
// two points means moving the other.
constexpr Leg kSpaceshipFlight[] = {
    {3.0f, {453, 188}}, {3.0f, {893, 670}}, {3.0f, {512, 304}},
    {2.0f, {51, 360}},  {2.0f, {367, 450}}, {2.0f, {279, 680}},
};
constexpr float kSpaceshipBlink = 0.5f;

struct Curve {
    Vec2 control1;
    Vec2 control2;
    Vec2 end;
};
constexpr float kPlaneLeg = 5.0f;
// The plane leaves its build position once, on the first lap. Later laps begin at the end of
// kPlaneBack, x -150. Both curve ends, 1250 and -150, are beyond the design's edges, so the plane
// turns round out there.
constexpr Curve kPlaneOut{{327, 371}, {709, 284}, {1250, 484}};
constexpr Curve kPlaneBack{{839, 835}, {450, 1000}, {-150, 510}};
constexpr float kPlaneBlink = 0.75f;

// Rows 30 to 37.
constexpr Vec2 kCarAt{548, 112};
constexpr Vec2 kExhaustAt{180, 10};
constexpr PartLook kCarLightLooks[Phase_6::kCarLights] = {
    {"phase_06_car_light-back01.png", {174, 27}},
    {"phase_06_car_light-back02.png", {169, 51}},
    {"phase_06_car_light-front-back.png", {-58, 57}},
    {"phase_06_car_light-front-up.png", {-67, 14}},
};
constexpr Vec2 kCarShadowAt{89, 14};
constexpr Vec2 kTyresAt[] = {{46, 1}, {119, 1}};
constexpr float kCarDrive = 1.5f;
constexpr float kCarDriveBack = 150;
constexpr float kTyreTurn = 1.5f;

// Rows 38 to 41.
constexpr Vec2 kBallAt{1350, 364};
constexpr Vec2 kBallShadowAt{60, 15};
constexpr Vec2 kToyBoxAt{870, 144};
// The front of the box stands above the flying toys and the car, while its back has the default
// order, so a toy with a z-order in between shows as being inside the box.
constexpr int kToyBoxFrontZOrder = 10;

// The ball's bounce: eight jumps across the room and back, turning all the while.
constexpr float kBounceXs[] = {914, 502, 161, -100, 161, 502, 914, 1350};
constexpr float kBounceY = 407;
constexpr float kBounceJump = 2.0f;
constexpr float kBounceHeight = 100;

// The monkey's idle gestures, picked by (random mod 7) + 1; the last three have a sound.
struct Gesture {
    const char* animation;
    const char* sound;
};
constexpr Gesture kGestures[] = {
    {"Down", nullptr},
    {"Up", nullptr},
    {"Left", nullptr},
    {"Right", nullptr},
    {"Hitting_Hand", "Monkey_Hitting_Hand.mp3"},
    {"Demanding_Toy", "Monkey_Demanding_Toy.mp3"},
    {"Cleaning_Eye", "Monkey_Cleaning_Eye.mp3"},
};
// Unsigned, so the remainder taken from the random number stays a valid index from 0 to 6. A
// random value of 9 gives 2, the gesture "Left".
constexpr unsigned kGestureCount = sizeof(kGestures) / sizeof(kGestures[0]);

constexpr const char* kTelevisionLine = "SWITCH THE TELEVISION OFF SO JINGLE CAN GO TO SLEEP .mp3";
// The delay and the line's length add up to 4.5 seconds, the same as kIntroLock, so input opens
// again when the instruction ends. Keep the three values in step.
constexpr float kTelevisionLineDelay = 0.5f;
constexpr float kTelevisionLineLength = 4.0f;
constexpr const char* kBlanketLoop = "Hippo_Sleep_Wtih_Blanket.mp3";

// Replaces all that the node was doing. A second action meant to run beside the first must go
// through runAction directly, or this would stop the first. A null node is skipped, so callers
// need not test for pictures that failed to load.
void moveOn(engine::Node* node, engine::Action* action) {
    if (!node) return;
    node->stopAllActions();
    node->runAction(action);
}

// One whole turn relative to the current angle, so each repeat begins at the same angle as the
// last and the spin shows no seam.
engine::RepeatForever* turningForever(float seconds) {
    return engine::RepeatForever::create(engine::RotateBy::create(seconds, -360));
}

// All three points are absolute positions on the layer, not offsets from the node, so they go
// through the design scale just as a MoveTo target does.
engine::BezierTo* curveTo(const Curve& curve) {
    const DesignScale design = designScale();
    return engine::BezierTo::create(kPlaneLeg, {design.point(curve.end.x, curve.end.y),
                                                design.point(curve.control1.x, curve.control1.y),
                                                design.point(curve.control2.x, curve.control2.y)});
}

// The argument is half the period: 0.5 gives half a second lit and half a second dark. The cycle
// opens with Show, which is what makes a light hidden at build time appear once its motion starts.
engine::RepeatForever* blinking(float seconds) {
    return engine::RepeatForever::create(engine::Sequence::create(
        engine::Show::create(), engine::DelayTime::create(seconds), engine::Hide::create(),
        engine::DelayTime::create(seconds)));
}

void hide(engine::Node* node) {
    if (node) node->setVisible(false);
}

} // namespace

Phase_6::Phase_6() : LevelScene(kFrame) {}

Phase_6* Phase_6::create() {
    return engine::createAutoreleased<Phase_6>();
}

engine::Scene* Phase_6::scene() {
    return sceneWith<Phase_6>();
}

// Rows 1 to 6, with the monkey between the teddy and the pop-up background.
void Phase_6::buildScene() {
    const DesignScale design = designScale();
    const Vec2 full = designScaleVec();
    background = addPicture(this, "phase_06_bg-ipad.png", design.point(kCentre.x, kCentre.y), full);

    teddy = addPicture(this, "phase_06_main_toy.png", design.point(kTeddyStart.x, kTeddyStart.y),
                       scaled(full, kTeddyScale), kTeddyZOrder);
    // The teddy is built at the big scale, so the first step shrinks it and the pulse begins
    // smoothly. ScaleTo aims at absolute values, which keeps rounding from adding up over an
    // endless loop; one pulse takes half a second.
    if (teddy) {
        const Vec2 small = scaled(full, kTeddyPulseScale);
        const Vec2 big = scaled(full, kTeddyScale);
        teddy->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::ScaleTo::create(kTeddyPulseStep, small.x, small.y),
                                     engine::ScaleTo::create(kTeddyPulseStep, big.x, big.y))));
    }

    set_charecter();

    popupBackground = addPicture(this, "Complete_PopupBg new.png", design.point(kCentre.x, kCentre.y), full,
                                 kPopupZOrder);
    if (popupBackground) {
        // Hidden by both the visible flag and zero opacity. Showing it takes both steps, as
        // level_complated does: it sets the flag first and then calls the fade.
        popupBackground->setVisible(false);
        popupBackground->setOpacity(0);
    }
    sleepParticle = addParticles(this, "zzzz.plist", design.point(kSleepParticleAt.x, kSleepParticleAt.y),
                                 scaled(full, kSleepParticleScale), kSleepParticleZOrder, true);
    hide(sleepParticle);
}

// The shadow is added before the skeleton is loaded, so it stays even when loading fails and
// monkey remains null. The finished flag chooses the start: a looped sleeping animation with no
// further steps, or the two-part loop of normal_animation.
void Phase_6::set_charecter() {
    const DesignScale design = designScale();
    monkeyShadow = addPicture(this, "phase_06_char_shadow.png", design.point(kMonkeyShadowAt.x, kMonkeyShadowAt.y),
                              designScaleVec());
    monkey = engine::SkeletonAnimation::createWithFile("Monkey.json", "Monkey.atlas", 1.0f);
    if (!monkey) return;
    monkey->setPosition(design.point(kMonkeyAt.x, kMonkeyAt.y));
    monkey->setScale(kMonkeyScale * design.sx, kMonkeyScale * design.sy);
    addChild(monkey, kMonkeyZOrder);
    if (level_complted_6 == 1) {
        monkey->setAnimation(kAnimationTrack, "Sleeping_Idle", true);
        return;
    }
    normal_animation();
}

// The playing room: its toys, the timers of the play, the instruction and the toys' sounds.
void Phase_6::buildIntro() {
    // The toys come first because the timers and sounds below belong to a room that is already
    // furnished. The interval of 0 given to update_main means a call on every frame.
    set_toy();
    schedule(&Phase_6::effects_toy_rendom, kHintInterval, engine::kRepeatForever, kHintDelay);
    schedule(&Phase_6::update_main, 0);
    rearmIdle();
    lockInput(kIntroLock);
    runAction(engine::Sequence::create(engine::DelayTime::create(kTelevisionLineDelay),
                                       SoundAction::create(kTelevisionLine, kTelevisionLineLength)));
    sound_play();
}

void Phase_6::buildReplayState() {
    level_complated();
}

// Both rooms store their track in the same trainTrack member, so this one function serves either
// of them. It has to run after the room is built, as until then the pointers are null.
void Phase_6::widenPictures() {
    widenX(background, kWideFactor);
    widenX(trainTrack, kWideFactor);
}

engine::Node* Phase_6::backKeyNode() const {
    return background;
}

// Table, set and top part; the playing room adds the screen light.
engine::Sprite* Phase_6::buildTelevisionSet() {
    const DesignScale design = designScale();
    const Vec2 full = designScaleVec();
    tvTable = addPicture(this, "phase_06_tv_table.png", design.point(kTvTableAt.x, kTvTableAt.y), full, kTvZOrder);
    engine::Sprite* set = addPicture(this, "phase_06_tv_tv.png", design.point(kTvAt.x, kTvAt.y), full, kTvZOrder);
    // The top part is a child of the set, so its position is in the set's own units and its scale
    // is 1; it takes the screen scaling from its parent. The set is returned rather than stored,
    // and the caller decides whether it becomes television or finishedTelevision.
    tvTop = addPicture(set, "phase_06_tv_up-part.png", kTvTopAt, {1, 1}, kTvZOrder);
    return set;
}

// startEndlessMotions must come last, since it gives actions to the sprites made above it and
// skips those that are still null. The television likewise has to exist before its screen light
// can be attached.
void Phase_6::set_toy() {
    const DesignScale design = designScale();
    television = buildTelevisionSet();
    screenLight = addPicture(television, kScreenLights[0], kScreenLightAt, {1, 1}, kChildBelow);
    trainTrack = addPicture(this, "phase_06_tain_track.png", design.point(kTrackAt.x, kTrackAt.y), designScaleVec());
    for (int i = 0; i < kTrainCount; ++i) buildTrain(i);
    for (int i = 0; i < kFlyerCount; ++i) buildFlyer(i);
    buildCar();
    buildBall();
    buildToyBox();
    startEndlessMotions();
}

void Phase_6::buildTrain(int i) {
    const TrainLook& look = kTrainLooks[i];
    Train& train = trains[i];
    train.body = addPicture(this, "phase_06_tain_train.png", designScale().point(look.position.x, look.position.y),
                            designScaleVec());
    // Without a body there is nothing to attach parts to, so they all keep their null defaults.
    // startTrain copes with that, because moveOn skips null wheels.
    if (!train.body) return;
    train.body->setFlippedX(look.flipped);
    train.smoke = addParticles(train.body, "SprayInjury.plist", look.smoke, {kSmokeScale, kSmokeScale}, kChildBelow,
                               true);
    train.light = addPicture(train.body, "phase_06_tain_light.png", look.light, {1, 1}, kChildBelow);
    // The flip of the body does not reach its children, so the light is flipped on its own.
    if (train.light) train.light->setFlippedX(look.flipped);
    train.shadow = addPicture(train.body, "phase_06_tain_shadow.png", look.shadow, {1, 1}, kChildBelow);
    train.bigWheel = addPicture(train.body, "phase_06_tain_big-wheel-front.png", look.bigWheel, {1, 1});
    for (int w = 0; w < kSmallWheels; ++w) {
        train.smallWheels[w] =
            addPicture(train.body, "phase_06_tain_small-wheel.png", {look.smallWheelX[w], kSmallWheelY}, {1, 1});
    }
}

void Phase_6::buildFlyer(int i) {
    const FlyerLook& look = kFlyerLooks[i];
    // The slot comes from the row's toy, not from i: row 0 is the spaceship, which is slot 2 of
    // the enum. Indexing toys by i would put it in the ball's place.
    SmallToy& flyer = toys[look.toy];
    flyer.body = addPicture(this, look.body.file, designScale().point(look.body.at.x, look.body.at.y),
                            designScaleVec(), kFlyingZOrder);
    auto addPart = [&](const PartLook& part) { return addPicture(flyer.body, part.file, part.at, {1, 1}); };
    // Light and shadow share one z-order, so the order of adding decides which is drawn on top.
    // That is why the plane's row asks for its shadow first.
    if (look.shadowFirst) flyer.shadow = addPart(look.shadow);
    flyer.light = addPart(look.light);
    if (!look.shadowFirst) flyer.shadow = addPart(look.shadow);
    hide(flyer.light);
    hide(flyer.shadow);
}

void Phase_6::buildCar() {
    engine::Sprite* body =
        addPicture(this, "phase_06_car_main.png", designScale().point(kCarAt.x, kCarAt.y), designScaleVec());
    // The body goes into toys, so that the car can be handled like the other small toys, while its
    // parts go into car. toys[Car].shadow and toys[Car].light therefore stay null here; the car's
    // shadow is car.shadow.
    toys[Car].body = body;
    car.exhaust = addParticles(body, "SprayInjury.plist", kExhaustAt, {kSmokeScale, kSmokeScale}, 0, true);
    for (int i = 0; i < kCarLights; ++i) car.lights[i] = addPicture(body, kCarLightLooks[i].file, kCarLightLooks[i].at, {1, 1});
    car.shadow = addPicture(body, "phase_06_car_shadow.png", kCarShadowAt, {1, 1}, kChildBelow);
    for (size_t i = 0; i < car.tyres.size(); ++i) car.tyres[i] = addPicture(body, "phase_06_car_tyre.png", kTyresAt[i], {1, 1});
}

void Phase_6::buildBall() {
    SmallToy& ball = toys[Ball];
    ball.body = addPicture(this, "phase_06_toy_ball.png", designScale().point(kBallAt.x, kBallAt.y), designScaleVec());
    ball.shadow = addPicture(ball.body, "phase_06_toy_ball-shadow.png", kBallShadowAt, {1, 1}, kChildBelow);
    hide(ball.shadow);
}

void Phase_6::buildToyBox() {
    const Vec2 at = designScale().point(kToyBoxAt.x, kToyBoxAt.y);
    toyBoxBack = addPicture(this, "phase_06_Toy_box_back-part.png", at, designScaleVec());
    toyBoxFront = addPicture(this, "phase_06_Toy_box_up-part.png", at, designScaleVec(), kToyBoxFrontZOrder);
}

void Phase_6::startEndlessMotions() {
    const DesignScale design = designScale();

    std::vector<engine::FiniteTimeAction*> screen;
    // The sprite already shows picture 0, so the cycle starts with 1 and 2 and closes with 0. At a
    // quarter of a second each, one round takes 0.75 seconds.
    for (const char* picture : {kScreenLights[1], kScreenLights[2], kScreenLights[0]}) {
        screen.push_back(ImageChange::create(picture, kScreenLightStep));
    }
    moveOn(screenLight, engine::RepeatForever::create(engine::Sequence::createWithArray(screen)));

    for (int i = 0; i < kTrainCount; ++i) startTrain(i);

    if (engine::Sprite* ship = toys[Spaceship].body) {
        std::vector<engine::FiniteTimeAction*> legs;
        for (const Leg& leg : kSpaceshipFlight) legs.push_back(engine::MoveTo::create(leg.seconds, design.point(leg.to.x, leg.to.y)));
        moveOn(ship, engine::RepeatForever::create(engine::Sequence::createWithArray(legs)));
    }
    moveOn(toys[Spaceship].light, blinking(kSpaceshipBlink));

    // The flip sits between the curves, so the plane faces the way it flies: unflipped on the way
    // out to the right, flipped on the way back. The second flip restores the picture before the
    // next lap.
    moveOn(toys[Plane].body, engine::RepeatForever::create(engine::Sequence::create(
                                 curveTo(kPlaneOut), engine::FlipX::create(true), curveTo(kPlaneBack),
                                 engine::FlipX::create(false))));
    // The light needs its own flips, timed by waits of one kPlaneLeg so that they fall together
    // with the body's turns. Its blinking is added with runAction because a second moveOn would
    // stop the flipping loop.
    if (engine::Sprite* light = toys[Plane].light) {
        moveOn(light, engine::RepeatForever::create(engine::Sequence::create(
                          engine::DelayTime::create(kPlaneLeg), engine::FlipX::create(true),
                          engine::DelayTime::create(kPlaneLeg), engine::FlipX::create(false))));
        light->runAction(blinking(kPlaneBlink));
    }

    // The car rolls 150 design units to the left and back, three seconds a round. The return aims
    // at the fixed start point rather than moving by an offset, so the car cannot drift over many
    // rounds.
    if (engine::Sprite* body = toys[Car].body) {
        const Vec2 start = design.point(kCarAt.x, kCarAt.y);
        moveOn(body, engine::RepeatForever::create(engine::Sequence::create(
                         engine::MoveTo::create(kCarDrive, {body->getPositionX() - kCarDriveBack * design.sx,
                                                            body->getPositionY()}),
                         engine::MoveTo::create(kCarDrive, start))));
    }
    for (engine::Sprite* tyre : car.tyres) moveOn(tyre, turningForever(kTyreTurn));

    // The bounce is driven by a timer on the scene, not by a repeating action on the ball.
    // Stopping the ball's actions alone is not enough to end it, because the next tick starts the
    // jumps again.
    schedule(&Phase_6::toy_effects, kBounceInterval, engine::kRepeatForever, kBounceDelay);
}

void Phase_6::startTrain(int i) {
    const DesignScale design = designScale();
    Train& train = trains[i];
    moveOn(train.bigWheel, turningForever(kWheelTurn));
    for (engine::Sprite* wheel : train.smallWheels) moveOn(wheel, turningForever(kWheelTurn));
    if (!train.body) return;
    // The height is taken from the body as it stands, so the train travels level along the track.
    const float y = train.body->getPositionY();
    if (i == 0) {
        // The first train crosses and then waits; the second waits and then crosses. Both loops
        // last two crossings, 10 seconds, so the trains stay out of each other's way as long as
        // they start together and share kTrainCross.
        moveOn(train.body, engine::RepeatForever::create(engine::Sequence::create(
                               engine::MoveTo::create(kTrainCross, {kFirstTrainEndX * design.sx, y}),
                               engine::Place::create(design.point(kFirstTrainRestart.x, kFirstTrainRestart.y)),
                               engine::DelayTime::create(kTrainCross))));
        return;
    }
    moveOn(train.body, engine::RepeatForever::create(engine::Sequence::create(
                           engine::DelayTime::create(kTrainCross),
                           engine::MoveTo::create(kTrainCross, {kSecondTrainEndX * design.sx, y}),
                           engine::Place::create(design.point(kSecondTrainRestart.x, kSecondTrainRestart.y)))));
}

void Phase_6::toy_effects(float) {
    engine::Sprite* ball = toys[Ball].body;
    if (!ball) return;
    const DesignScale design = designScale();
    // The spin started below never ends by itself. Without this stop every 16-second round would
    // add another spin, and the ball would turn faster each time.
    ball->stopAllActions();
    std::vector<engine::FiniteTimeAction*> jumps;
    for (float x : kBounceXs) {
        jumps.push_back(engine::JumpTo::create(kBounceJump, design.point(x, kBounceY), kBounceHeight * design.sx, 1));
    }
    ball->runAction(engine::Sequence::createWithArray(jumps));
    // Runs beside the jumps, with one full turn for each 2-second jump.
    ball->runAction(turningForever(kBounceJump));
}

// The finished room: the monkey already sleeps, the box is full and nothing plays.
void Phase_6::level_complated() {
    const DesignScale design = designScale();
    playLoopedEffect(kBlanketLoop);
    // The particles have been hidden since buildScene, so they are shown and then restarted, which
    // lets the effect begin from its first moment.
    if (sleepParticle) {
        sleepParticle->setVisible(true);
        restartParticles(sleepParticle);
    }
    if (popupBackground) popupBackground->setVisible(true);
    fadeInReplayPopup(popupBackground);
    // Kept apart from television, which this function leaves untouched along with the trains and
    // small toys. Code that also runs in the finished room has to expect those pointers to be
    // null.
    finishedTelevision = buildTelevisionSet();
    trainTrack = addPicture(this, "phase_06_tain_track.png", design.point(kTrackAt.x, kTrackAt.y), designScaleVec());
    fullToyBox = addPicture(this, "phase_06_complated_toy-box.png", design.point(kToyBoxAt.x, kToyBoxAt.y),
                            designScaleVec());
}

void Phase_6::normal_animation(float) {
    if (!monkey) return;
    monkey->clearTracks();
    // The loop lives in the monkey's actions, not in the skeleton's track. Clearing the tracks
    // alone would let an older loop go on and switch the animation at its next step.
    monkey->stopAllActions();
    // Each animation is played once and followed by a wait of its own length, so Idle and Idle_EB
    // alternate without overlap. The lengths are read here once, when the loop is built.
    monkey->runAction(engine::RepeatForever::create(engine::Sequence::create(
        SetAnimation::create(monkey, "Idle", false), engine::DelayTime::create(GetAnimationDuration(monkey, "Idle")),
        SetAnimation::create(monkey, "Idle_EB", false),
        engine::DelayTime::create(GetAnimationDuration(monkey, "Idle_EB")))));
}

// A gesture does not lead back to the normal loop: the next idle run or a happy reaction replaces it.
void Phase_6::idel_aniamtion(float) {
    if (!monkey) return;
    const Gesture& gesture = kGestures[engine::random32() % kGestureCount];
    monkey->clearTracks();
    // Ends the loop of normal_animation, whose next SetAnimation would otherwise cut the gesture
    // off partway.
    monkey->stopAllActions();
    if (gesture.sound) playEffect(gesture.sound);
    monkey->setAnimation(kAnimationTrack, gesture.animation, false);
}

void Phase_6::happy_aniamtion(float) {
    // Played before the null test, so the reaction is still heard when the skeleton could not be
    // loaded.
    playEffect("Monkey_Happy.mp3");
    if (!monkey) return;
    monkey->clearTracks();
    monkey->stopAllActions();
    monkey->setAnimation(kAnimationTrack, "Happy", false);
    // Happy plays once and does not loop, so the timer is set to its length and brings the monkey
    // back to the normal loop as the animation ends.
    rescheduleOnce(&Phase_6::normal_animation, GetAnimationDuration(monkey, "Happy"));
}
