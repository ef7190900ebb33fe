// Level 2's tree dream: the landscape, the windmills, the raccoon's three hiding places and its
// finds, and the way back to level 2 once it sleeps on the tree.

#include "levels/phase_2_tree.h"

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/Ref.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "kit/Globals.h"
#include "kit/Helpers.h"
#include "kit/SceneWith.h"
#include "kit/SetAnimation.h"
#include "kit/SoundAction.h"
#include "levels/Phase2_Main.h"

using engine::Vec2;

// Plays a short hide-and-seek whose state is hidePlace. char_pos moves it on by one and hideAt
// puts the raccoon at that row of kHidingPlaces; a tap on the raccoon goes through findRaccoon to
// the find that belongs to the place. The first two finds schedule char_pos for when "Happy" is
// over and lock input for the same time, which closes the loop. lastFind breaks it: it turns
// touches off, swaps the raccoon for sideRaccoon on the tree and calls view_Done after the closing
// voice.
SettingPanal* setting_Phase2_Tree = nullptr;

namespace {

constexpr LevelScene::Frame kFrame{
    .level = 0,   // which_level stays 2
    .panelGlobal = &setting_Phase2_Tree,
    .panelShift = LevelScene::PanelShift::ToLeftEdge,
    .celebrationGlobal = nullptr,
    .celebrationZOrder = 1000,
    .hintZOrder = LevelScene::kNoHint,
    .edgeInset = 120,
    .layerTouchSwitch = true,
    .finishedFlag = nullptr,
    .finale = {},
};

constexpr float kWideFactor = 1.3f;
constexpr const char* kOpeningVoice = "ALVIN IS TRYING TO HIDE LET'S PLAY HIDE AND SEEK .mp3";
constexpr float kOpeningDelay = 0.5f;
constexpr float kOpeningLength = 5.0f;
constexpr const char* kClosingVoice = "NOW HE IS READY TO SLEEP AND IT'S TIME FOR YOU TO GO TO BED.mp3";

constexpr Vec2 kPlantAt{618, 42};
constexpr Vec2 kTreeAt{711, 452};
constexpr int kTreeZOrder = 3;
constexpr int kMountainFrontZOrder = 5;
constexpr int kPlantZOrder = 6;
constexpr int kPetalZOrder = 10;

// The windmills: sticks at x scaled minus the edge inset; blades and hub on the stick's top.
constexpr float kStick1X = 53;
constexpr float kStick1Y = 132;
constexpr float kStick2X = 141;
constexpr float kStick2Y = 116;
constexpr float kStick2Rotation = 25;
constexpr int kWindmillZOrder = 2;
constexpr Vec2 kBladesOnStick{1, 200};   // the stick's own units
// One square serves both windmills. With a scale of 1 and no edge inset it covers x 10 to 160 and
// y 105 to 255, which takes in both sticks.
constexpr float kWindmillsLeft = 10;      // scaled, minus the edge inset
constexpr float kWindmillsBottom = 105;
constexpr float kWindmillsSide = 150;
constexpr float kSpinAngle = 360;
constexpr float kSpinTime = 1.0f;
constexpr unsigned kSpins = 2;

constexpr float kRaccoonScale = 0.4f;
constexpr int kRaccoonZOrder = 1;   // behind the tree, the mountains and the plant
constexpr Vec2 kSleeperAt{765, 53};
constexpr float kSleeperScale = 0.35f;
// The same order as the front mountain. The sleeper is added later, as buildLandscape runs before
// set_charcter, so it is drawn over the mountain but still under the plant.
constexpr int kSleeperZOrder = 5;
constexpr Vec2 kSleepZAt{790, 215};
constexpr int kSleepZOrder = 10;

// The hiding places, in the order the raccoon uses them.
struct HidingPlace {
    Vec2 at;            // design point; x minus the edge inset where `fromEdge`
    bool fromEdge;
    bool turns;         // the place sets the raccoon's rotation
    // Read only when `turns` is set; otherwise the raccoon keeps the rotation it has.
    float rotation;
    const char* animation;
    // Whether hideAt clears the running actions before it starts the place's movement.
    bool stopsActions;
};

// Row 0 is an empty filler, so a place number is also its index. A further place needs a new
// kPlaces, a row here, a case in findRaccoon and, if it moves, a branch in movementAt.
constexpr HidingPlace kHidingPlaces[phase_2_tree::kPlaces + 1] = {
    {},
    {{800, 150}, false, false, 0, "Showing_Tongue", true},
    {{516, 400}, false, true, -180, "Up", true},
    {{18, 163}, true, true, 45, "Right", false},
};

// The finds.
constexpr const char* kHappy = "Happy";
constexpr const char* kHappySound = "Raccoon_Happy.mp3";
constexpr Vec2 kFirstHop{100, 50};   // left and down, and back
constexpr float kHopTime = 0.25f;
constexpr Vec2 kSecondFindAt{516, 300};
constexpr Vec2 kRunTo{344, 120};      // x minus the edge inset
constexpr float kRunTime = 0.5f;
constexpr float kRunRest = 1.0f;
constexpr float kVanishTurn = -720;
constexpr float kVanishTime = 0.5f;
constexpr Vec2 kVanishAt{729, 163};

// The praise voices, picked by (random & 3) + 1.
constexpr const char* kPraises[] = {"GOOD JOB .mp3", "THAT'S PERFECT .mp3", "THAT'S RIGHT .mp3", "WELL DONE .mp3"};

// Only x is scaled before the inset comes off; the inset itself is not scaled. With a scale of 2
// and an inset of 50, x 18 becomes 36 - 50 = -14.
Vec2 fromEdge(float x, float y) {
    const DesignScale design = designScale();
    return {x * design.sx - static_cast<float>(I5_Width), y * design.sy};
}

// Place 1 nods in place, place 2 bobs, place 3 keeps still.
engine::Action* movementAt(int place) {
    const DesignScale design = designScale();
    // A cycle of 3 s. The move goes to the point where the raccoon already is, so it acts as a
    // pause of 0.5 s while tilted. The point repeats the first row of kHidingPlaces and has to
    // change with it.
    if (place == 1) {
        return engine::RepeatForever::create(engine::Sequence::create(
            engine::RotateTo::create(1.0f, -45), engine::MoveTo::create(0.5f, design.point(800, 150)),
            engine::RotateTo::create(1.0f, 0), engine::DelayTime::create(0.5f)));
    }
    // A cycle of 2 s: down 50 design units, a wait of 1 s, and up again. The upper point is the
    // place's own position, so the loop joins without a jump.
    if (place == 2) {
        return engine::RepeatForever::create(engine::Sequence::create(engine::MoveTo::create(0.5f, design.point(516, 350)),
                                                                      engine::DelayTime::create(1.0f),
                                                                      engine::MoveTo::create(0.5f, design.point(516, 400))));
    }
    return nullptr;
}

} // namespace

phase_2_tree::phase_2_tree() : LevelScene(kFrame) {}

phase_2_tree* phase_2_tree::create() {
    return engine::createAutoreleased<phase_2_tree>();
}

engine::Scene* phase_2_tree::scene() {
    return sceneWith<phase_2_tree>();
}

void phase_2_tree::buildScene() {
    buildLandscape();
    set_charcter();
    // Has to follow set_charcter: hideAt counts the place even without a raccoon, so an earlier
    // call would use up the first place unseen.
    char_pos();
    const DesignScale design = designScale();
    petalParticle = addParticles(this, "petal_1.plist", design.point(512, 768), designScaleVec(), kPetalZOrder, true);
    buildWindmills();
    lockInput(kUnlockDelay);
    // Run on the layer and not on the sky, whose actions lastFind clears.
    runAction(engine::Sequence::create(wait(kOpeningDelay), SoundAction::create(kOpeningVoice, kOpeningLength)));
}

void phase_2_tree::buildLandscape() {
    const DesignScale design = designScale();
    const Vec2 full = designScaleVec();
    const Vec2 centre = design.point(512, 384);
    skySprite = addPicture(this, "phase_02_sky.png", centre, full);
    mountainBack = addPicture(this, "phase_02_mountain02.png", centre, full);
    mountainFront = addPicture(this, "phase_02_mountain01.png", centre, full, kMountainFrontZOrder);
    plantSprite = addPicture(this, "phase_02_up-plant.png", design.point(kPlantAt.x, kPlantAt.y), full, kPlantZOrder);
    treeSprite = addPicture(this, "phase_02_tree.png", design.point(kTreeAt.x, kTreeAt.y), full, kTreeZOrder);
}

void phase_2_tree::buildWindmills() {
    const Vec2 full = designScaleVec();
    windmillStick1 = addPicture(this, "phase_02_wind_mill_stick.png", fromEdge(kStick1X, kStick1Y), full, kWindmillZOrder);
    // As children of the stick, blades and hub take over its scale, hence the {1, 1}, and on the
    // second windmill its tilt too. The hub is added after the blades so that it covers their
    // centre.
    windmillBlades1 = addPicture(windmillStick1, "phase_02_wind_mill_wind.png", kBladesOnStick, {1, 1});
    windmillHub1 = addPicture(windmillStick1, "phase_02_wind_mill_middle-round.png", kBladesOnStick, {1, 1});

    windmillStick2 = addPicture(this, "phase_02_wind_mill_stick.png", fromEdge(kStick2X, kStick2Y), full, kWindmillZOrder);
    if (windmillStick2) windmillStick2->setRotation(kStick2Rotation);
    windmillBlades2 = addPicture(windmillStick2, "phase_02_wind_mill_wind.png", kBladesOnStick, {1, 1});
    windmillHub2 = addPicture(windmillStick2, "phase_02_wind_mill_middle-round.png", kBladesOnStick, {1, 1});
}

void phase_2_tree::set_charcter() {
    const DesignScale design = designScale();
    raccoon = engine::SkeletonAnimation::createWithFile("Raccoon.json", "Raccoon.atlas", 1.0f);
    if (raccoon) {
        raccoon->setScale(kRaccoonScale * design.sx, kRaccoonScale * design.sy);
        addChild(raccoon, kRaccoonZOrder);
    }
    sideRaccoon = engine::SkeletonAnimation::createWithFile("Raccoon_Side_View.json", "Raccoon_Side_View.atlas", 1.0f);
    if (sideRaccoon) {
        sideRaccoon->setScale(kSleeperScale * design.sx, kSleeperScale * design.sy);
        sideRaccoon->setPosition(design.point(kSleeperAt.x, kSleeperAt.y));
        addChild(sideRaccoon, kSleeperZOrder);
        sideRaccoon->setAnimation(kAnimationTrack, "Sleeping_On_Tree", true);
        // The sleeping loop is already set, so lastFind only has to show the node when the time
        // comes.
        sideRaccoon->setVisible(false);
    }
    sleepParticle = addParticles(this, "New_Z_partical.plist", design.point(kSleepZAt.x, kSleepZAt.y),
                                 {design.mean(), design.mean()}, kSleepZOrder, false);
}

void phase_2_tree::widenPictures() {
    // The tree is left out and keeps its width, as do the sleeper and the point where the raccoon
    // vanishes.
    for (engine::Sprite* picture : {skySprite, mountainFront, mountainBack, plantSprite}) widenX(picture, kWideFactor);
}

engine::Node* phase_2_tree::backKeyNode() const {
    return skySprite;
}

// ---- hiding ----

void phase_2_tree::char_pos(float) {
    // Both buildScene and the finds' timer come here. After the last place the call does nothing,
    // so kHidingPlaces is not read past its end.
    if (hidePlace >= kPlaces) return;
    hideAt(hidePlace + 1);
}

void phase_2_tree::hideAt(int place) {
    hidePlace = place;
    if (!raccoon) return;
    const HidingPlace& row = kHidingPlaces[place];
    raccoon->setPosition(row.fromEdge ? fromEdge(row.at.x, row.at.y) : designScale().point(row.at.x, row.at.y));
    raccoon->setAnimation(kAnimationTrack, row.animation, true);
    if (row.turns) raccoon->setRotation(row.rotation);
    // Has to come before the new movement is run, or it would stop that as well. Place 3 does
    // without it, because secondFind has already ended the bob.
    if (row.stopsActions) raccoon->stopAllActions();
    if (engine::Action* movement = movementAt(place)) raccoon->runAction(movement);
}

// ---- touches ----

bool phase_2_tree::onTouchesBegan(engine::Touch*, engine::Event*) {
    const DesignScale design = designScale();
    const Vec2 corner = fromEdge(kWindmillsLeft, kWindmillsBottom);
    const engine::Rect windmills{corner.x, corner.y, kWindmillsSide * design.sx, kWindmillsSide * design.sy};
    if (windmills.containsPoint(touchLocation)) spinWindmills();
    // Not an else: the third hiding place, at (18, 163), lies inside the windmills' square, so one
    // tap can both spin the blades and find the raccoon.
    if (raccoon && raccoon->getBoundingBox().containsPoint(touchLocation)) findRaccoon();
    return true;
}

void phase_2_tree::spinWindmills() {
    TapSound();
    for (engine::Sprite* blades : {windmillBlades1, windmillBlades2}) {
        if (!blades) continue;
        // A tap during a spin starts two new full turns from the angle reached, instead of adding
        // a second rotation to the first.
        blades->stopAllActions();
        blades->runAction(engine::Repeat::create(engine::RotateBy::create(kSpinTime, kSpinAngle), kSpins));
    }
}

void phase_2_tree::findRaccoon() {
    TapSound();
    // The mask keeps the low two bits, 0 to 3. A random 14 gives 2, so voiceStep is 3 and
    // vocal_main_sound plays the third praise.
    voiceStep = static_cast<int>(engine::random32() & 3) + 1;
    rescheduleOnce(&phase_2_tree::vocal_main_sound, kPraiseDelay);
    switch (hidePlace) {
    case 1: firstFind(); break;
    case 2: secondFind(); break;
    case 3: lastFind(); break;
    default: break;
    }
}

// Found at the table: a hop and "Happy", then on to the next place.
void phase_2_tree::firstFind() {
    const DesignScale design = designScale();
    const float happy = GetAnimationDuration(raccoon, kHappy);
    raccoon->stopAllActions();
    raccoon->clearTracks();
    playEffect(kHappySound);
    // The nod may have been stopped at any angle between 0 and -45.
    raccoon->setRotation(0);
    const Vec2 at = raccoon->getPosition();
    const Vec2 hop = at - Vec2(kFirstHop.x * design.sx, kFirstHop.y * design.sy);
    // The hop and the animation run side by side. With "Happy" at 2 s, the raccoon is out at 0.25
    // s, plays until 2.25 s and is back at 2.5 s.
    raccoon->runAction(engine::Spawn::create(
        engine::Sequence::create(engine::MoveTo::create(kHopTime, hop), wait(happy), engine::MoveTo::create(kHopTime, at)),
        engine::Sequence::create(wait(kHopTime), SetAnimation::create(raccoon, kHappy, false))));
    // The slack has to cover both hops, 0.5 s together; otherwise hideAt moves the raccoon on
    // before it is back. The lock below uses the same sum, so input returns as the next place is
    // taken.
    rescheduleOnce(&phase_2_tree::char_pos, happy + kFoundSlack);
    lockInput(happy + kFoundSlack);
}

void phase_2_tree::secondFind() {
    const float happy = GetAnimationDuration(raccoon, kHappy);
    raccoon->stopAllActions();
    raccoon->clearTracks();
    // The bob may have been stopped anywhere between 350 and 400, so the raccoon is put on one
    // fixed spot, 50 below the lowest point. The rotation is left alone: it is still turned by
    // -180 while it plays "Happy".
    raccoon->setPosition(designScale().point(kSecondFindAt.x, kSecondFindAt.y));
    playEffect(kHappySound);
    raccoon->runAction(SetAnimation::create(raccoon, kHappy, false));
    rescheduleOnce(&phase_2_tree::char_pos, happy + kFoundSlack);
    lockInput(happy + kFoundSlack);
}

// Found for the last time: it runs to the tree and vanishes in a spin, the sleeper shows on the
// tree, and after the closing voice the scene hands level 2 back. Input stays off.
void phase_2_tree::lastFind() {
    const float happy = GetAnimationDuration(raccoon, kHappy);
    raccoon->stopAllActions();
    raccoon->clearTracks();
    raccoon->setRotation(0);
    raccoon->setPosition(fromEdge(kHidingPlaces[3].at.x, kHidingPlaces[3].at.y));
    // The dispatcher belongs to the director, not to this layer, so this turns off touches for
    // everything on screen. Actions and timers go on, and the rest of the finale relies on them.
    engine::Director::getInstance()->getEventDispatcher()->setEnabled(false);
    playEffect(kHappySound);

    // Three tracks start together: the run, "Happy" played twice, and the vanishing. With "Happy"
    // at 1.5 s, the run ends at 0.5 s, the second "Happy" starts at 1.5 s and the spin lasts from
    // 3 s to 3.5 s. Twice "Happy" must be longer than the run, or two moves would set the position
    // at once.
    raccoon->runAction(engine::Spawn::create(
        engine::Sequence::create(engine::MoveTo::create(kRunTime, fromEdge(kRunTo.x, kRunTo.y)), wait(kRunRest)),
        engine::Sequence::create(SetAnimation::create(raccoon, kHappy, false), wait(happy),
                                 SetAnimation::create(raccoon, kHappy, false)),
        engine::Sequence::create(wait(2 * happy),
                                 engine::Spawn::create(engine::RotateBy::create(kVanishTime, kVanishTurn),
                                                       engine::MoveTo::create(kVanishTime,
                                                                              designScale().point(kVanishAt.x, kVanishAt.y))),
                                 engine::Hide::create())));
    if (sideRaccoon) {
        // The same sum as the end of the spin, so the sleeper appears just as the raccoon is
        // hidden. A change to the vanishing track has to be made here too.
        sideRaccoon->runAction(engine::Sequence::create(wait(2 * happy + kVanishTime), engine::Show::create()));
    }
    if (skySprite) {
        skySprite->stopAllActions();
        // The way out hangs on this sequence. Whatever stops the sky's actions before it ends also
        // drops view_Done, at a time when touches are already off.
        skySprite->runAction(engine::Sequence::create(wait(kClosingDelay), SoundAction::create(kClosingVoice, kClosingLength),
                                                      engine::CallFunc::create([this] { view_Done(); })));
    }
    // Counted from the tap and not from the sleeper's appearance, so a longer "Happy" delays the
    // sleeper but not these particles.
    scheduleOnce(&phase_2_tree::reset_Sleep_Particle, kSleepParticleDelay);
}

void phase_2_tree::vocal_main_sound(float) {
    // The previous praise is cut off first, so two voices do not overlap when finds follow
    // quickly.
    stopEffect(voiceId);
    if (voiceStep < 1 || voiceStep > 4) return;
    voiceId = playEffect(kPraises[voiceStep - 1]);
}

void phase_2_tree::reset_Sleep_Particle(float) {
    restartParticles(sleepParticle);
}

void phase_2_tree::view_Done(float) {
    // The flag goes first, as in phase_2_moon, so that it is set before level 2 is entered again.
    Is_Phase2_SubView = true;
    leaveToScene(&Phase2_Main::scene, kReturnFade, LeaveCuts::Nothing);
}
