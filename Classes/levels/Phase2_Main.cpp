// Level 2, the raccoon's meal: the room, the four foods and their feedings, the toilet trip, the
// coin toss that sends the sleeping raccoon dreaming, and the finished state it comes back to.

#include "levels/Phase2_Main.h"

#include <vector>

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/Ref.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "kit/Globals.h"
#include "kit/Helpers.h"
#include "kit/HintAnimation.h"
#include "kit/ImageChange.h"
#include "kit/SceneWith.h"
#include "kit/SetAnimation.h"
#include "kit/SoundAction.h"
#include "kit/TagChange.h"
#include "levels/phase_2_moon.h"
#include "levels/phase_2_tree.h"
#include "menus/SettingPanal.h"

using engine::Vec2;

SettingPanal* setting_Phase2 = nullptr;

namespace {

constexpr LevelScene::Frame kFrame{
    .level = 0,   // which_level stays 2, as the map set it
    .panelGlobal = &setting_Phase2,
    .panelShift = LevelScene::PanelShift::ToLeftEdge,
    .celebrationGlobal = nullptr,
    .celebrationZOrder = 1000,
    .hintZOrder = 100,
    .edgeInset = LevelScene::kInsetUnchanged,
    .layerTouchSwitch = false,
    .finishedFlag = [] { return Phase2_Main_Done; },
    .finale = {.fireworksDelay = 0,
               .popupFade = 1.0f,
               .replayPopupFade = 0.1f,
               .leave = LevelScene::FinishLeave::BackKeySteps,
               .leaveFade = 1.5f},
};

// Foods are numbered 1 to 4, and 0 means none in selectedFood and lastFood. These two are the
// drinks: they come back to the table changed, whereas foods 1 and 4 shrink to nothing.
constexpr int kMilk = 2;
constexpr int kSoda = 3;

constexpr const char* kIntroVoice = "ALVIN IS SLEEPY BUT HE IS STILL VERY HUNGRY LET'S FEED HIM SOME FOOD .mp3";
constexpr float kIntroLength = 5.5f;
constexpr const char* kGoodNightVoice = "GOOD NIGHT ALVIN AND GOOD NIGHT TO ALL OF YOU .mp3";
constexpr float kGoodNightLength = 4.4f;
constexpr float kVoiceDelay = 0.5f;

constexpr float kBackgroundWideFactor = 1.3f;
constexpr int kTableZOrder = 10;
constexpr int kFoodZOrder = 10;
constexpr int kChildBelow = -1;
constexpr int kOverlayZOrder = 100;
constexpr int kPopupZOrder = 1000;
constexpr float kPopupScale = 2.0f;
// A place far off the screen, for the eating particles before their first use and for the side
// view after its trip.
constexpr Vec2 kParked{10000, 10000};   // screen units

// The foods, one row a food (1 to 4): picture, shadow, home on the table, and how far below
// the food's centre its shadow lies.
struct FoodLook {
    const char* picture;
    const char* shadow;
    Vec2 home;
    float shadowDrop;
};

// Row 0 is an empty filler, so that a food's number indexes the table directly.
constexpr FoodLook kFoodLooks[Phase2_Main::kFoodCount + 1] = {
    {},
    {"Phs2_Main_Food1.png", "Phs2_Main_Food1_Shadow.png", {193, 71}, 2},
    {"Phs2_Main_Food2.png", "Phs2_Main_Food2_Shadow.png", {421, 158}, 120},
    {"Phs2_Main_Food3.png", "Phs2_Main_Food3_Shadow.png", {633, 153}, 110},
    {"Phs2_Main_Food4.png", "Phs2_Main_Food4_Shadow.png", {814, 65}, 5},
};
constexpr const char* kDrunkMilk = "Phs2_Main_Food2_Change.png";

constexpr Vec2 kRaccoonAt{509, 397};
constexpr Vec2 kSideRaccoonAt{490, 105};
constexpr Vec2 kSleepZAt{150, 200};   // the raccoon's own units
constexpr Vec2 kHintAt{535, 410};
constexpr Vec2 kBubbleAt{630, 550};
// Scaling happens about the anchor, so the bubble grows out of its left edge, a fifth of the way
// up.
constexpr Vec2 kBubbleAnchor{0, 0.2f};

constexpr const char* kTapSound = "Tap Button.mp3";
constexpr float kTapSoundLength = 0.25f;

// The mouth, lower-left corner and size, and the food's square around its centre; design units.
constexpr engine::Rect kMouth{450, 400, 100, 80};
// The picture's real size plays no part in the mouth test; each food counts as a square of this
// side around its position.
constexpr float kFoodSide = 80;
constexpr float kDragLift = 80;
constexpr float kDrunkSodaDrop = 60;

// The wobble of a food that cannot be given.
constexpr float kWobbleLift = 50;
constexpr float kWobbleMove = 0.2f;
constexpr float kWobbleTurn = 0.1f;
// The turns add up to 0 (2, -2, 2, -2, 0 after each step), so a food ends at the angle it started
// with. A changed list has to keep that sum, or each tap would leave the food a little more
// tilted.
constexpr float kWobbleAngles[] = {2, -4, 4, -4, 2};

// Picking a food: the raccoon looks down and waits, over and over, until the food comes.
constexpr const char* kWaitLoop = "Tapping_Food_Step__2_Idle";
constexpr const char* kWaitLoopBlink = "Tapping_Food_Step__2_Idle_EB";
// The largest 32-bit unsigned number, used as a repeat count. Repeat with a count is a finite
// action and can stand inside a Sequence, which RepeatForever cannot.
constexpr unsigned kUntilStopped = 4294967295u;

// Every feeding: the food jumps to the mouth and the reaction starts after it.
constexpr Vec2 kMouthPoint{505, 450};
constexpr float kJumpTime = 0.5f;
constexpr float kJumpHeight = 50;
constexpr float kEatTime = 0.5f;
constexpr float kReactionDelay = 0.5f;
constexpr float kMilkHiddenFactor = 0.8f;
constexpr float kFoodBackTime = 0.2f;
constexpr float kSodaTipAngle = 90;
constexpr const char* kEating = "Tapping_Food_Step__3_Eating";
constexpr float kMoodSoundLength = 1.41f;
constexpr const char* kMilkVoice =
    "WE SHOULD ALL HAVE MILK BEFORE WE GO TO SLEEP IT IS VERY GOOD FOR YOUR HEALTH .mp3";
constexpr const char* kSleepySound = "Raccoon_ Feeling_Sleepy.mp3";
constexpr float kSleepySoundLength = 1.75f;

// The background's sound sequence of each feeding, which makes the level busy: a delay, the
// chewing or drinking sound, a tail.
struct FeedingSound {
    const char* file;
    float length;
    float tail;
};

// Together with the half-second delay in feed, these rows set how long a feeding blocks the next
// one: 2.25 seconds for foods 1 and 4, 2.56 for the milk and 4.56 for the soda.
constexpr FeedingSound kFeedingSounds[Phase2_Main::kFoodCount + 1] = {
    {},
    {"Raccoon_Tapping_Food_Step__3_Eating.mp3", 1.75f, 0},
    {"Raccoon_Drinking.mp3", 1.56f, 0.5f},
    {"Raccoon_Drinking_Soda.mp3", 1.56f, 2.5f},
    {"Raccoon_Tapping_Food_Step__3_Eating.mp3", 1.75f, 0},
};

// The mood a food leaves behind, shown as the feeding's reaction (foods 1 and 4) and on every
// other free idle tick afterwards.
struct Mood {
    int food;
    const char* animation;
    const char* sound;
};

constexpr Mood kMoods[] = {
    {1, "After_Eating_Food", "Raccoon_After_Eating_Food.mp3"},
    {3, "Pressure_Step_1", "Raccoon_Pressure_Step_1.mp3"},
    {4, "Angry", "Raccoon_Angry.mp3"},
};

// Null for the milk and for 0, which leave no mood. playMood and feedEaten dereference the result
// unchecked, so they may only be called with 1, 3 or 4.
const Mood* moodOf(int food) {
    for (const Mood& mood : kMoods) {
        if (mood.food == food) return &mood;
    }
    return nullptr;
}

// The idle looks, picked by (random mod 4) + 1.
constexpr const char* kLooks[] = {"Down", "Left", "Right", "Up"};

constexpr const char* kDemandSound = "Raccoon_Demanding_Food.mp3";
constexpr const char* kStirSound = "Raccoon_Sleeping_Step_2.mp3";
constexpr const char* kSleepLoop = "Sleeping_Step_2";

// The soda's tummy bubble and the toilet trip.
constexpr const char* kTummyVoice = "HAVING SO MUCH FOOD IS UPSET ALVIN'S TUMMY .mp3";
constexpr const char* kTummyBubble = "Phs2_Main_Popup2.png";
constexpr float kBubbleTime = 0.5f;
constexpr float kBubbleGoneTime = 0.2f;
constexpr const char* kStandUp = "Standing_From_Sitting";
constexpr const char* kSitDown = "Sitting_From_Standing";
constexpr const char* kStandUpSound = "Raccoon_Standing_From_Sitting.mp3";
constexpr float kTripWalk = 2.0f;   // to the toilet, and back
constexpr float kTripAway = 5.0f;
constexpr float kTripDistance = 850;
constexpr float kTurnTime = 0.01f;
constexpr const char* kPeeSound = "Pee Sound.mp3";
constexpr float kPeeLength = 3.0f;
constexpr const char* kFlushSound = "Flush.mp3";
constexpr float kFlushLength = 2.0f;
constexpr const char* kWalkSound = "Walk.mp3";
constexpr float kWalkLength = 1.2f;

// The coin toss after the milk, r = (random mod 2) + 1.
struct Dream {
    const char* voice;
    int bubble;
    const char* picture;
    float leaveAfter;
};

constexpr Dream kDreams[2] = {
    {"ALVIN IS DREAMING ABOUT SLEEPING ON THE MOON .mp3", Phase2_Main::kBubbleMoon, "Phs2_Main_Popup1.png", 3.5f},
    {"NOW THAT HE IS HAD HIS MILK HE IS READY TO SLEEP GOOD NIGHT ALVIN .mp3", Phase2_Main::kBubbleGoodNight,
     "Phs2_Main_Popup3.png", 6.3f},
};

} // namespace

Phase2_Main::Phase2_Main() : LevelScene(kFrame) {}

Phase2_Main* Phase2_Main::create() {
    return engine::createAutoreleased<Phase2_Main>();
}

engine::Scene* Phase2_Main::scene() {
    return sceneWith<Phase2_Main>();
}

// ---- building ----

void Phase2_Main::buildScene() {
    // The scenery has to come before the raccoon: chair and raccoon share z-order 0, where the
    // later child is drawn on top.
    buildScenery();
    for (int food = 1; food <= kFoodCount; ++food) buildFood(food);
    buildRaccoons();
    schedule(&Phase2_Main::char_Random_Anim, kIdleInterval, engine::kRepeatForever, kIdleFirstDelay);
    scheduleUnlock(kUnlockDelay);
    buildOverlays();
}

void Phase2_Main::buildScenery() {
    const DesignScale design = designScale();
    const Vec2 full = designScaleVec();
    backgroundSprite = addPicture(this, "Phs2_Main_BG.png", design.point(512, 384), full);
    windowBgSprite = addPicture(this, "Phs2_Main_Window_Bg.png", design.point(560, 657), full);
    windowUpSprite = addPicture(this, "Phs2_Main_Window_Up.png", design.point(535, 666), full);
    chairSprite = addPicture(this, "Phs2_Main_Chair.png", design.point(485, 440), full);
    tableSprite = addPicture(this, "Phs2_Main_Panel.png", design.point(504, 66), full, kTableZOrder);
}

void Phase2_Main::buildFood(int food) {
    const FoodLook& look = kFoodLooks[food];
    // Stored in screen units and before the null check, because the wobble, the drop and the
    // drinks' return all fly back to this point.
    foodHomes[food] = designScale().point(look.home.x, look.home.y);
    engine::Sprite* sprite = addPicture(this, look.picture, foodHomes[food], designScaleVec(), kFoodZOrder);
    foodSprites[food] = sprite;
    if (!sprite) return;
    const engine::Size size = sprite->getContentSize();
    // In the food's own units: the middle of the picture, lowered by the table's value. Being a
    // child, the shadow moves with the food, which is why dragFood hides it.
    const Vec2 shadowAt{size.width / 2, size.height / 2 - look.shadowDrop};
    foodShadows[food] = addPicture(sprite, look.shadow, shadowAt, {1, 1}, kChildBelow);
}

// The raccoon stands behind the table: added after the foods at z-order 0, it is drawn after the
// chair and before the table and the foods.
void Phase2_Main::buildRaccoons() {
    const DesignScale design = designScale();
    raccoon = DoubledFigure::load("Raccoon.json", "Raccoon.atlas", true);
    if (raccoon.body) {
        raccoon.body->setScale(design.sx, design.sy);
        raccoon.body->setPosition(design.point(kRaccoonAt.x, kRaccoonAt.y));
        addChild(raccoon.body);
        raccoon.set("Idle", false);
        raccoon.add("Down", false);
        // Keeps the idle timer off the raccoon until both opening clips have played.
        holdBusy(raccoon.body, raccoon.length({"Idle", "Down"}));
        sleepParticle = addParticles(raccoon.body, "New_Z_partical.plist", kSleepZAt, {1, 1}, 0, false);
    }

    sideRaccoon = DoubledFigure::load("Raccoon_Side_View.json", "Raccoon_Side_View.atlas", true);
    if (sideRaccoon.body) {
        sideRaccoon.body->setScale(design.sx, design.sy);
        sideRaccoon.body->setPosition(design.point(kSideRaccoonAt.x, kSideRaccoonAt.y));
        sideRaccoon.body->setVisible(false);
        addChild(sideRaccoon.body);
    }
}

void Phase2_Main::buildOverlays() {
    const DesignScale design = designScale();
    const Vec2 full = designScaleVec();
    eatingParticle = addParticles(this, "eating_particale.plist", kParked, {design.mean(), design.mean()},
                                  kOverlayZOrder, false);
    // Created at scale 0 and so unseen; show_Popup scales it up and goToToilet shrinks it back to
    // 0.
    bubbleSprite = addPicture(this, "Phs2_Main_Popup1.png", design.point(kBubbleAt.x, kBubbleAt.y), {0, 0},
                              kOverlayZOrder);
    if (bubbleSprite) bubbleSprite->setAnchorPoint(kBubbleAnchor);
    popupBackground = addPicture(this, "Complete_PopupBg.png", design.point(512, 384), scaled(full, kPopupScale),
                                 kPopupZOrder);
    if (popupBackground) popupBackground->setOpacity(0);
}

void Phase2_Main::buildIntro() {
    runAction(engine::Sequence::create(wait(kVoiceDelay), SoundAction::create(kIntroVoice, kIntroLength)));
}

// Entered finished: the foods given keep their after-state and the raccoon sleeps; back from a
// dream, the fireworks and then the leave to the map.
void Phase2_Main::buildReplayState() {
    runAction(engine::Sequence::create(wait(kVoiceDelay), SoundAction::create(kGoodNightVoice, kGoodNightLength)));

    for (int food = 1; food <= kFoodCount; ++food) {
        engine::Sprite* sprite = foodSprites[food];
        // Phase2_Tool_Complete is what feed recorded in an earlier visit. Foods never given stay
        // on the table as built.
        if (!sprite || !Phase2_Tool_Complete[food]) continue;
        if (food == kMilk) {
            setPicture(sprite, kDrunkMilk);
        } else if (food == kSoda) {
            sprite->setRotation(kSodaTipAngle);
        } else {
            sprite->setScale(0);
        }
    }

    restartParticles(sleepParticle);
    if (raccoon.body) {
        // Clears the actions buildScene started, above all the busy hold, before the sleeping loop
        // and its tap lock are set.
        raccoon.body->stopAllActions();
        if (raccoon.copy) raccoon.copy->stopAllActions();
        raccoon.clear();
        raccoon.set(kSleepLoop, true);
        // The sleeper answers taps only after one round of its loop.
        raccoon.body->setTag(kRaccoonReacting);
        tagAfter(raccoon.body, raccoon.length({kSleepLoop}), kRaccoonReady);
    }
    // From here the idle timer does nothing, and a touched food only wobbles.
    isSleeping = true;
    fadeInReplayPopup(popupBackground);

    if (!Is_Phase2_SubView) return;
    startFireworks();
    scheduleOnce(&Phase2_Main::veiw_Done, kLeaveDelay);
}

void Phase2_Main::widenPictures() {
    widenX(backgroundSprite, kBackgroundWideFactor);
}

engine::Node* Phase2_Main::backKeyNode() const {
    return backgroundSprite;
}

// ---- the idle timer ----

void Phase2_Main::char_Random_Anim(float) {
    // Returning before the count goes up means that only free firings are counted, so the turns of
    // look and mood do not depend on how long the animations last.
    if (isSleeping || !raccoon.body || isBusy(raccoon.body)) return;
    ++idleTicks;
    // After food 1, free firings 1 and 3 look around and 2 and 4 show the mood, because feeding
    // sets the count back to 0. With lastFood at 0 or at the milk there is no mood, and each free
    // firing looks around.
    if (moodOf(lastFood) && idleTicks % 2 == 0) {
        playMood(lastFood);
        return;
    }
    lookAround();
}

void Phase2_Main::playMood(int food) {
    const Mood& mood = *moodOf(food);
    raccoon.clear();
    raccoon.add({mood.animation, "Idle", "Idle_EB"}, false);
    // The hold covers the mood and the two idle clips queued after it, so the next firing cannot
    // clear them halfway.
    holdBusy(raccoon.body, raccoon.length({mood.animation, "Idle", "Idle_EB"}));
    playEffect(mood.sound);
}

void Phase2_Main::lookAround() {
    const char* look = kLooks[engine::random32() % 4];
    raccoon.clear();
    raccoon.add(look, false);
    holdBusy(raccoon.body, raccoon.length({look, "Idle", "Idle_EB"}));
    raccoon.add({"Idle", "Idle_EB"}, false);
}

// ---- touches ----

bool Phase2_Main::isLevelBusy() const {
    // A node is busy while it runs actions. The background sprite therefore serves as the level's
    // lock: feed and goToToilet run their long sequences on it, and feeding opens again when those
    // end.
    return isBusy(backgroundSprite);
}

// While a feeding's sounds play, or while the tummy bubble shows, no food reaches the raccoon.
bool Phase2_Main::feedingBlocked() const {
    return isLevelBusy() || bubbleKind == kBubbleTummy;
}

bool Phase2_Main::onTouchesBegan(engine::Touch*, engine::Event*) {
    const DesignScale design = designScale();
    for (int food = 1; food <= kFoodCount; ++food) {
        const engine::Sprite* sprite = foodSprites[food];
        // Once a food has been picked, selectedFood is no longer 0 and the remaining foods are
        // skipped, so of two overlapping foods the lower number wins.
        if (!sprite || selectedFood != 0 || !sprite->getBoundingBox().containsPoint(touchLocation)) continue;
        if (isSleeping) {
            playEffect(kTapSound);
            wobble(food, foodHomes[food]);
            return true;
        }
        // A tilt marks a soda that was drunk: feedSoda turns it by 90 degrees and nothing turns it
        // back. It wobbles about its lowered resting place instead of its home.
        if (food == kSoda && sprite->getRotation() != 0) {
            playEffect(kTapSound);
            wobble(food, foodHomes[food] - Vec2(0, kDrunkSodaDrop * design.sy));
            return true;
        }
        // A food given in this visit is being eaten or is gone: picking it up again would bring
        // it back whole.
        if (Phase2_Tool_Complete[food]) continue;
        pickFood(food);
    }

    // Unless feeding is blocked, pickFood has already set the reacting tag by now, so the touch
    // that picks up a food in front of the raccoon does not also count as a tap on it. The bubble
    // is tested apart from the tag and can be tapped while the raccoon is reacting.
    const bool onRaccoon = raccoon.body && raccoon.body->getTag() != kRaccoonReacting &&
                           raccoon.body->getBoundingBox().containsPoint(touchLocation);
    const bool onBubble = bubbleKind == kBubbleTummy && bubbleSprite &&
                          bubbleSprite->getBoundingBox().containsPoint(touchLocation);
    if (onRaccoon || onBubble) tapRaccoon();
    return true;
}

void Phase2_Main::wobble(int food, Vec2 target) {
    std::vector<engine::FiniteTimeAction*> list{engine::MoveBy::create(kWobbleMove, {0, kWobbleLift * designScale().sy})};
    for (float angle : kWobbleAngles) list.push_back(engine::RotateBy::create(kWobbleTurn, angle));
    // The lift is relative but the return is absolute, so quick repeated taps cannot make the food
    // creep upwards.
    list.push_back(engine::MoveTo::create(kWobbleMove, target));
    foodSprites[food]->runAction(engine::Sequence::createWithArray(list));
}

void Phase2_Main::pickFood(int food) {
    // Set before the check for blocked feeding: a food can be picked up and dragged at any time,
    // and only the raccoon's answer is left out while it is occupied.
    selectedFood = food;
    playEffect(kTapSound);
    if (feedingBlocked() || !raccoon.body) return;
    if (hintLayer) hintLayer->BlinkHint(designScale().point(kHintAt.x, kHintAt.y));
    // Ends whatever sequence the raccoon was in, along with any tag change still waiting in it;
    // the waiting loop then has the body to itself.
    raccoon.body->stopAllActions();
    raccoon.body->setTag(kRaccoonReacting);
    raccoon.clear();
    raccoon.set("Down", false);
    waitForFood(raccoon.body);
    waitForFood(raccoon.copy);
}

// Each of the two skeletons times its own waiting loop by its own animations.
void Phase2_Main::waitForFood(engine::SkeletonAnimation* skeleton) {
    if (!skeleton) return;
    engine::Sequence* loop = engine::Sequence::create(
        SetAnimation::create(skeleton, kWaitLoop, false), wait(GetAnimationDuration(skeleton, kWaitLoop)),
        SetAnimation::create(skeleton, kWaitLoopBlink, false), wait(GetAnimationDuration(skeleton, kWaitLoopBlink)));
    // The loop starts only after "Down" has played, and then alternates the plain and the blinking
    // clip until feed or dropFood stops the skeleton's actions.
    skeleton->runAction(engine::Sequence::create(wait(GetAnimationDuration(skeleton, "Down")),
                                                 engine::Repeat::create(loop, kUntilStopped)));
}

void Phase2_Main::onTouchesMoved(engine::Touch*, engine::Event*) {
    if (selectedFood != 0) dragFood(selectedFood);
    // Read again on purpose of order: dragFood may have fed the raccoon and reset selectedFood in
    // this same move, and then the panel it hid has to come back.
    if (selectedFood == 0 && panel) panel->setVisible(true);
}

void Phase2_Main::dragFood(int food) {
    if (panel) panel->setVisible(false);
    engine::Sprite* sprite = foodSprites[food];
    sprite->setPosition(touchLocation + Vec2(0, kDragLift * designScale().sy));
    if (foodShadows[food]) foodShadows[food]->setVisible(false);
    // While feeding is blocked the food still follows the finger, but passing the mouth has no
    // effect.
    if (feedingBlocked() || !atMouth(food)) return;
    if (hintLayer) hintLayer->HideHint();
    feed(food);
    // Without this the lifting finger would call dropFood, which stops the food's actions and
    // would break off its jump to the mouth.
    selectedFood = 0;
}

// True when the food's square touches the mouth's rectangle, both in screen units. In design units
// the mouth spans x 450 to 550 and y 400 to 480, and half a food is 40, so the food's position
// must lie within about 410 to 590 and 360 to 520. As the food hangs 80 above the touch, the
// finger is then at a height of about 280 to 440.
bool Phase2_Main::atMouth(int food) const {
    const DesignScale design = designScale();
    const engine::Rect mouth{kMouth.origin.x * design.sx, kMouth.origin.y * design.sy, kMouth.size.width * design.sx,
                             kMouth.size.height * design.sy};
    const Vec2 at = foodSprites[food]->getPosition();
    const engine::Rect square{at.x - kFoodSide * design.sx / 2, at.y - kFoodSide * design.sy / 2, kFoodSide * design.sx,
                              kFoodSide * design.sy};
    return mouth.intersectsRect(square);
}

void Phase2_Main::onTouchesEnded(engine::Touch*, engine::Event*) {
    if (panel) panel->setVisible(true);
    if (selectedFood != 0) dropFood(selectedFood);
}

// A food let go away from the mouth flies home; the raccoon keeps waiting (tag 10) until the next
// feeding, and every touch is ignored for a moment.
void Phase2_Main::dropFood(int food) {
    const DesignScale design = designScale();
    // During a feeding or the toilet trip the raccoon's actions must run on, since they carry its
    // next steps and its tag change; only an idle or waiting raccoon is stopped.
    if (!feedingBlocked() && raccoon.body) {
        raccoon.body->stopAllActions();
        if (raccoon.copy) raccoon.copy->stopAllActions();
        raccoon.body->setTag(kRaccoonReacting);
        if (hintLayer) hintLayer->HideHint();
    }
    engine::Sprite* sprite = foodSprites[food];
    sprite->stopAllActions();
    // The food flies home in 0.2 seconds, swells by a tenth and settles at the design scale.
    sprite->runAction(engine::Sequence::create(engine::MoveTo::create(kFoodBackTime, foodHomes[food]),
                                               engine::ScaleTo::create(0.1f, 1.1f * design.sx, 1.1f * design.sy),
                                               engine::ScaleTo::create(0.1f, design.sx, design.sy)));
    if (engine::Sprite* shadow = foodShadows[food]) {
        shadow->stopAllActions();
        // Waits as long as the flight, so the shadow hidden by dragFood reappears with the tap
        // sound just as the food lands.
        shadow->runAction(engine::Sequence::create(wait(kFoodBackTime), engine::Show::create(),
                                                   SoundAction::create(kTapSound, kTapSoundLength)));
    }
    relockInput(kDropLock);
    selectedFood = 0;
}

void Phase2_Main::tapRaccoon() {
    // The bubble outranks both other answers: while it shows, a tap on the raccoon or on the
    // bubble starts the trip.
    if (bubbleKind == kBubbleTummy) {
        goToToilet();
    } else if (!isSleeping) {
        demandFood();
    } else {
        stirInSleep();
    }
}

void Phase2_Main::demandFood() {
    if (!raccoon.body) return;
    playEffect(kDemandSound);
    raccoon.body->setTag(kRaccoonReacting);
    raccoon.clear();
    raccoon.add({"Demanding_Food", "Idle", "Idle_EB"}, false);
    // Further taps are ignored until the demand and the idle clips after it have played.
    tagAfter(raccoon.body, raccoon.length({"Demanding_Food", "Idle", "Idle_EB"}), kRaccoonReady);
}

void Phase2_Main::stirInSleep() {
    if (!raccoon.body) return;
    playEffect(kStirSound);
    raccoon.body->setTag(kRaccoonReacting);
    raccoon.clear();
    raccoon.add("Sleeping_Step_2_Tap", false);
    raccoon.add(kSleepLoop, true);
    // Covers the twitch and one round of the loop, so a sleeper cannot be made to twitch without
    // pause.
    tagAfter(raccoon.body, raccoon.length({"Sleeping_Step_2_Tap", kSleepLoop}), kRaccoonReady);
}

// The raccoon stands up and hides while the side view runs to the toilet and back. The whole
// trip keeps the level busy, so a food picked or dropped meanwhile cannot stop the raccoon while
// it is hidden, and at the trip's end the raccoon is shown again whatever happened. It reacts
// (tag 10) from the stand-up to the end of the sit-down: a tap where it sat finds nobody there.
void Phase2_Main::goToToilet() {
    const DesignScale design = designScale();
    // Ends the soda's mood: with no last food, later idle firings only look around.
    lastFood = 0;
    // Lifts the bubble's block on feeding; for the rest of the trip the busy background takes
    // over. This happens before the check for a missing raccoon, so that the foods become usable
    // again even then.
    bubbleKind = kBubbleNone;
    if (bubbleSprite) bubbleSprite->runAction(engine::ScaleTo::create(kBubbleGoneTime, 0));
    playEffect(kStandUpSound);
    if (!raccoon.body) return;

    raccoon.body->stopAllActions();
    if (raccoon.copy) raccoon.copy->stopAllActions();
    raccoon.body->setTag(kRaccoonReacting);
    raccoon.clear();
    raccoon.add(kStandUp, false);
    const float standUp = raccoon.length({kStandUp});
    const float sitDown = raccoon.length({kSitDown});

    // Hidden for 2 + 5 + 2 = 9 seconds between standing up and sitting down. The sequences on the
    // side view and the background count from the same start, so a changed time here has to be
    // matched there.
    raccoon.body->runAction(engine::Sequence::create(
        wait(standUp), engine::Hide::create(), sideRaccoon.setStep("Running", true), wait(kTripWalk), wait(kTripAway),
        sideRaccoon.setStep("Running", true), wait(kTripWalk), engine::Show::create(), raccoon.setStep(kSitDown, false),
        wait(sitDown), TagChange::create(kRaccoonReady)));

    if (sideRaccoon.body) {
        const float away = kTripDistance * design.sx;
        // The side view runs left, turns round by a negative x scale and comes back. The two
        // sounds fill the stay, 3 + 2 = 5 seconds, which equals kTripAway; with the 0.01 second
        // turn it is back almost exactly when the raccoon reappears.
        sideRaccoon.body->runAction(engine::Sequence::create(
            wait(standUp), engine::Show::create(), engine::MoveBy::create(kTripWalk, {-away, 0}),
            engine::ScaleTo::create(kTurnTime, -design.sx, design.sy), SoundAction::create(kPeeSound, kPeeLength),
            SoundAction::create(kFlushSound, kFlushLength), engine::MoveBy::create(kTripWalk, {away, 0}),
            engine::Hide::create(), engine::Place::create(kParked)));
    }

    if (windowBgSprite) {
        // The window itself does not move; it only carries a third timeline beside the two
        // figures'. Two steps of 1.2 seconds accompany each walk.
        windowBgSprite->runAction(engine::Sequence::create(
            wait(standUp), SoundAction::create(kWalkSound, kWalkLength), SoundAction::create(kWalkSound, kWalkLength),
            wait(kTripAway), SoundAction::create(kWalkSound, kWalkLength),
            SoundAction::create(kWalkSound, kWalkLength)));
    }

    engine::SkeletonAnimation* body = raccoon.body;
    // The whole trip, standing up and sitting down included: clips of 1 second each, for example,
    // would make 11. For that long the background counts as busy.
    const float trip = standUp + kTripWalk + kTripAway + kTripWalk + sitDown;
    if (backgroundSprite) {
        backgroundSprite->runAction(engine::Sequence::create(
            wait(trip), engine::CallFunc::create([body] { body->setVisible(true); })));
    }
}

// ---- feeding ----

// The food jumps to the mouth, the raccoon stops what it did, and the food's own reaction and
// the background's sound sequence follow.
void Phase2_Main::feed(int food) {
    const DesignScale design = designScale();
    engine::Sprite* sprite = foodSprites[food];
    engine::FiniteTimeAction* jump =
        engine::JumpTo::create(kJumpTime, design.point(kMouthPoint.x, kMouthPoint.y), kJumpHeight * design.sy, 1);
    // Foods 1 and 4 shrink away at the mouth. The drinks only jump, because feedMilk and feedSoda
    // hide them and bring them back with an action of their own.
    const bool eaten = food != kMilk && food != kSoda;
    sprite->runAction(eaten ? engine::Sequence::create(jump, engine::ScaleTo::create(kEatTime, 0)) : jump);
    // Both skeletons must leave their waiting loops before the reaction below is started; stopping
    // them later would stop the reaction too.
    if (raccoon.body) raccoon.body->stopAllActions();
    if (raccoon.copy) raccoon.copy->stopAllActions();

    if (food == kMilk) {
        feedMilk();
    } else if (food == kSoda) {
        feedSoda();
    } else {
        feedEaten(food);
    }

    const FeedingSound& sound = kFeedingSounds[food];
    if (backgroundSprite) {
        // Makes the level busy from the moment of feeding, silent half second included, so another
        // food cannot reach the mouth meanwhile.
        backgroundSprite->runAction(engine::Sequence::create(
            wait(kReactionDelay), SoundAction::create(sound.file, sound.length), wait(sound.tail)));
    }
    rememberFood(food);
}

void Phase2_Main::rememberFood(int food) {
    lastFood = food;
    // The first free firing after a meal therefore looks around, and the second shows the mood.
    idleTicks = 0;
    // Kept outside the scene: it stops the food from being picked again in this visit and tells
    // buildReplayState what to show as used up.
    Phase2_Tool_Complete[food] = true;
}

void Phase2_Main::feedEaten(int food) {
    if (!raccoon.body) return;
    const Mood& mood = *moodOf(food);
    // The first wait matches the food's jump, so chewing and crumbs begin on its arrival. The tag
    // turns ready as the mood starts, so a tap is accepted then, while the sound still keeps the
    // body busy for the idle timer.
    raccoon.body->runAction(engine::Sequence::create(
        wait(kReactionDelay), engine::CallFunc::create([this, food] { eating_Particle(food); }),
        raccoon.setStep(kEating, false), wait(raccoon.length({kEating})), raccoon.setStep(mood.animation, false),
        TagChange::create(kRaccoonReady), SoundAction::create(mood.sound, kMoodSoundLength)));
}

void Phase2_Main::feedMilk() {
    playEffect(kMilkVoice);
    // Set at once, long before the raccoon closes its eyes: it silences the idle timer and makes
    // the other foods wobble instead of being picked while the milk takes effect.
    isSleeping = true;

    engine::Sprite* milk = foodSprites[kMilk];
    // Runs beside the jump and waits for its end. The glass is hidden for 0.8 of the drinking
    // clip, so with a clip of 2 seconds the changed picture would be back after 1.6 and fly home
    // while the raccoon finishes.
    milk->runAction(engine::Sequence::create(
        wait(kReactionDelay), engine::Hide::create(), wait(kMilkHiddenFactor * raccoon.length({"Drinking"})),
        ImageChange::create(kDrunkMilk, 0), engine::Show::create(),
        engine::MoveTo::create(kFoodBackTime, foodHomes[kMilk])));

    if (!raccoon.body) return;
    const float sleepLoop = raccoon.length({kSleepLoop});
    // The sleeping clip plays once before the dream bubble opens and loops only afterwards. The
    // tag turns ready after show_Popup(2), which has switched input off by then.
    raccoon.body->runAction(engine::Sequence::create(
        wait(kReactionDelay), raccoon.setStep("Drinking", false), wait(raccoon.length({"Drinking"})),
        raccoon.setStep("Idle", false), wait(raccoon.length({"Idle"})), raccoon.setStep("Feeling_Sleepy", false),
        SoundAction::create(kSleepySound, kSleepySoundLength), raccoon.setStep("Sleeping_Step_1", false),
        wait(raccoon.length({"Sleeping_Step_1"})), raccoon.setStep(kSleepLoop, false), wait(sleepLoop),
        engine::CallFunc::create([this] { show_Popup(2); }), TagChange::create(kRaccoonReady),
        raccoon.setStep(kSleepLoop, true), wait(sleepLoop)));
}

void Phase2_Main::feedSoda() {
    const DesignScale design = designScale();
    engine::Sprite* soda = foodSprites[kSoda];
    // Hidden for the whole drinking clip, unlike the milk. It then lands 60 design units below its
    // home and tips over; that tilt is what onTouchesBegan recognises later.
    soda->runAction(engine::Sequence::create(
        wait(kReactionDelay), engine::Hide::create(), wait(raccoon.length({"Drinking_Soda"})), engine::Show::create(),
        engine::MoveTo::create(kFoodBackTime, foodHomes[kSoda] - Vec2(0, kDrunkSodaDrop * design.sy)),
        engine::RotateTo::create(kFoodBackTime, kSodaTipAngle)));

    if (!raccoon.body) return;
    // The tag is ready just before the bubble opens, so the raccoon can be tapped as soon as the
    // bubble asks for it.
    raccoon.body->runAction(engine::Sequence::create(
        wait(kReactionDelay), raccoon.setStep("Drinking_Soda", false), wait(raccoon.length({"Drinking_Soda"})),
        raccoon.setStep("Idle", false), wait(raccoon.length({"Idle"})), TagChange::create(kRaccoonReady),
        engine::CallFunc::create([this] { show_Popup(3); })));
}

void Phase2_Main::eating_Particle(int kind) {
    if (!eatingParticle) return;
    // The crumbs use the food's own picture, and any kind other than 1 gets food 4's. If the
    // picture cannot be loaded, the particles keep the texture they had.
    const char* picture = kind == 1 ? kFoodLooks[1].picture : kFoodLooks[4].picture;
    if (engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(picture)) {
        eatingParticle->setTexture(texture);
    }
    eatingParticle->setPosition(designScale().point(kMouthPoint.x, kMouthPoint.y));
    restartParticles(eatingParticle);
}

// After the soda: the tummy bubble. After the milk: the coin toss picks the dream, input stays
// off until the dream's scene takes over.
void Phase2_Main::show_Popup(int kind) {
    // Any kind but 3 takes the milk's path. One sprite serves for both bubbles: feedingBlocked
    // keeps the milk away while the tummy bubble shows, so they cannot compete for it.
    if (kind == 3) {
        playEffect(kTummyVoice);
        bubbleKind = kBubbleTummy;
        setPicture(bubbleSprite, kTummyBubble);
    } else {
        restartParticles(sleepParticle);
        // The finished flag is set before leaving, so the scene built on return from the dream
        // counts as finished.
        Phase2_Main_Done = true;
        const Dream& dream = kDreams[engine::random32() % 2];
        playEffect(dream.voice);
        bubbleKind = dream.bubble;
        setPicture(bubbleSprite, dream.picture);
        // The wait depends on the toss: 3.5 seconds for the moon, 6.3 for the good night.
        scheduleOnce(&Phase2_Main::open_SubView, dream.leaveAfter);
        switchInputOff();
        fadeInPopup(popupBackground);
    }
    if (bubbleSprite) bubbleSprite->runAction(engine::ScaleTo::create(kBubbleTime, 1.0f));
}

// ---- leaving ----

void Phase2_Main::open_SubView(float) {
    SceneFactory dream = nullptr;
    if (bubbleKind == kBubbleMoon) dream = &phase_2_moon::scene;
    if (bubbleKind == kBubbleGoodNight) dream = &phase_2_tree::scene;
    // bubbleKind alone carries the toss from show_Popup to here; with neither dream bubble set,
    // the scene stays where it is.
    if (!dream) return;
    leaveToScene(dream, kSubViewFade, LeaveCuts::LayerActionsAndEffects);
}

// Scheduled only by buildReplayState, and there only with Is_Phase2_SubView set, so a finished
// level entered any other way is not sent off by this timer.
void Phase2_Main::veiw_Done(float) {
    leaveFinished();
}
