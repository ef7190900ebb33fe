/*
 * Builds the level map and carries the player from it to a level or back to the title. init lays
 * out the scenery, hit areas, sparkles and lights, then marks the finished levels, and input stays
 * off until a timer or a scene change turns it on again. A tap is matched against the buttons and
 * then the hit areas; a level tap stores its number in the global which_level, and open_level
 * reads it one second later. The leaving_ flag marks a departure under way, and giveInputBack
 * undoes that when no scene opens.
 */
#include "menus/LevelScreen.h"

#include <cstdio>

#include "engine/ActionEase.h"
#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

#include "kit/Globals.h"
#include "kit/Helpers.h"
#include "kit/LanguageSelection.h"
#include "kit/ParticleSetup.h"
#include "kit/SceneWith.h"
#include "kit/demoClass.h"
#include "menus/LevelTable.h"
#include "menus/MainScreen.h"
#include "menus/SceneBuild.h"
#include "menus/ScreenListeners.h"

using namespace engine;

// init replaces this with the new map's own particles, and tapLevel plays them at the tapped
// level.
ParticleSetup* level_parti_main = nullptr;
LanguageSelection* MultiLanguageLevel = nullptr;

namespace {

constexpr int kInset = 130;
constexpr int kCelebrationZ = 101;
constexpr int kLanguagePickerTag = 6470;
constexpr int kLanguagePickerZ = 150;
constexpr float kBackKeyBusySeconds = 1.5f;
constexpr float kOpenLevelDelay = 1.0f;
constexpr float kLevelFade = 0.5f;
constexpr float kTitleFade = 0.5f;
constexpr const char* kMusic = "NEW MUSIC.mp3";

// Which way the edge inset moves an item, after scaling.
enum Side { kLeft = -1, kMiddle = 0, kRight = 1 };

struct Spot {
    Vec2 at;
    Side side;
};

// The inset is added after scaling, so it is the same distance at every scale: with I5_Width at
// 130, a kLeft item moves 130 units left, a kRight item 130 right, and a kMiddle item stays.
Vec2 place(const DesignScale& scale, const Spot& spot) {
    return at(scale, spot.at) + Vec2(static_cast<float>(spot.side * I5_Width), 0);
}

struct LevelSpot {
    Spot picture;
    Spot sparkle;
    Spot hitArea;
};

// Indexed by level number; entry 0 is not used.
constexpr std::array<LevelSpot, LevelScreen::kLevels + 1> kLevelSpots{{
    {},
    {{{512, 384}, kLeft}, {{138, 253}, kLeft}, {{136, 246}, kLeft}},
    {{{306, 574}, kMiddle}, {{328, 534}, kMiddle}, {{317, 552}, kMiddle}},
    {{{484, 364}, kMiddle}, {{515, 371}, kMiddle}, {{502, 362}, kMiddle}},
    {{{952, 632}, kRight}, {{952, 628}, kRight}, {{949, 625}, kRight}},
    {{{841, 406}, kRight}, {{851, 359}, kRight}, {{841, 347}, kRight}},
    {{{645, 117}, kMiddle}, {{638, 156}, kMiddle}, {{638, 117}, kMiddle}},
}};

// Positions of lights 2 to 7; light 1 is parked at the screen point (10000, 10000).
constexpr std::array<Spot, 8> kLightSpots{{
    {},
    {},
    {{562, 181}, kMiddle},
    {{873, 308}, kRight},
    {{130, 237}, kLeft},
    {{622, 181}, kMiddle},
    {{959, 662}, kRight},
    {{690, 181}, kMiddle},
}};
constexpr Vec2 kParkedLight{10000, 10000};
// These two go through the plain scaling without a side, so the edge inset does not move them.
constexpr Vec2 kLevelTwoLightAt{264, 507};
constexpr Vec2 kLevelThreeLightAt{530, 324};

struct FinishedMark {
    // A function rather than a stored bool, because the table is constant while the progress
    // globals change; each is read when the map is built.
    bool (*finished)();
    int level;
    std::array<int, 3> lights;   // light ids, 0 for none
};

// Tested in this order when the map is built.
constexpr std::array<FinishedMark, LevelScreen::kLevels> kFinishedMarks{{
    {[] { return Phase1_Done; }, 1, {4, 0, 0}},
    {[] { return level_complted_3 == 1; }, 3, {LevelScreen::kLevelThreeLight, 0, 0}},
    {[] { return level_complted_4 == 1; }, 4, {6, 0, 0}},
    {[] { return level_complted_6 == 1; }, 6, {2, 7, 5}},
    {[] { return Phase5_Done; }, 5, {3, 0, 0}},
    {[] { return Phase2_Main_Done; }, 2, {LevelScreen::kLevelTwoLight, 0, 0}},
}};

// Gives a duration from 0.5 to 1.0 seconds, so a full pulse takes between 1 and 2 seconds and the
// lights drift out of step.
float drawPulseStep() {
    return 0.5f + 0.5f * static_cast<float>(random32() / 4294967295.0);
}

void pulse(Sprite* light, const DesignScale& scale) {
    const float shrink = drawPulseStep();
    const float grow = drawPulseStep();
    if (!light) return;
    light->stopAllActions();
    // Both targets are absolute scales, so a light swings between 80 and 100 percent of the design
    // scale whatever its scale was before.
    light->runAction(RepeatForever::create(Sequence::create(ScaleTo::create(shrink, 0.8f * scale.sx, 0.8f * scale.sy),
                                                            ScaleTo::create(grow, scale.sx, scale.sy))));
}

EventDispatcher* dispatcher() {
    return Director::getInstance()->getEventDispatcher();
}

// A missing sprite holds no point. The bounding box is in the parent's coordinates, so the point
// must be in this layer's space, as the touch handlers convert it.
bool holds(const Sprite* sprite, Vec2 point) {
    return sprite && sprite->getBoundingBox().containsPoint(point);
}

} // namespace

LevelScreen* LevelScreen::create() {
    return createAutoreleased<LevelScreen>();
}

Scene* LevelScreen::scene() {
    return sceneWith<LevelScreen>();
}

bool LevelScreen::init() {
    if (!Layer::init()) return false;
    isMainScreen = false;
    // Must be set before the build calls below, since place reads it for each item it positions.
    I5_Width = kInset;

    AudioEngine* audio = AudioEngine::getInstance();
    audio->playBackgroundMusic(kMusic, true);
    // The track starts silent and is raised only when music is 1, so with music off it still plays
    // at zero volume.
    audio->setBackgroundMusicVolume(0);
    if (music == 1) audio->setBackgroundMusicVolume(0.3f);

    for (int food = 1; food <= 4; ++food) Phase2_Tool_Complete[food] = false;
    Is_Phase2_SubView = false;

    scheduleOnce(&LevelScreen::startKeyBack, 2.0f);
    level_parti_main = ParticleSetup::create();
    if (level_parti_main) addChild(level_parti_main, kCelebrationZ);
    setTouchEnabled(true);

    buildScenery();
    addWanderingFireflies(this, fireflies_);
    buildButtons();
    buildSpots();

    // The dispatcher belongs to the Director and serves the whole program, so turning it off stops
    // events for other scenes too. Each path that turns it off needs one that turns it on again;
    // here that is show_more at 2.5 seconds.
    dispatcher()->setEnabled(false);
    scheduleOnce(&LevelScreen::show_more, 2.5f);

    buildLights();
    // Needs the sparkles from buildSpots and the lights from buildLights. It must also follow the
    // pulses, because pulse stops all actions on a light and would cancel the delayed hiding.
    markFinishedLevels();

    // The whole layer is narrowed to 80 percent, and the background is widened to make up for it:
    // 0.8 times 1.3 gives 1.04 of its scaled width. This has to follow buildScenery, which creates
    // the background and sets its first scale.
    setScaleX(0.8f);
    if (background_) background_->setScaleX(1.3f * designScale().sx);
    keyListener_ = listenForKeys(this);
    scheduleOnce(&LevelScreen::EnableKeyBack, 1.0f);
    touchListener_ = listenForTouches(this);
    return true;
}

void LevelScreen::buildScenery() {
    struct Row {
        // A pointer to member lets one loop fill a different field for each row.
        Sprite* LevelScreen::*member;
        const char* file;
        Spot spot;
        int z;
        bool uniform;
    };
    static constexpr std::array<Row, 6> kScenery{{
        {&LevelScreen::background_, "LS_BG.png", {{512, 384}, kMiddle}, 0, false},
        {&LevelScreen::moon_, "main_MOON.png", {{638, 690}, kMiddle}, 0, true},
        {&LevelScreen::branch_, "LS_Tree_Branch2.png", {{918, 619}, kRight}, 0, false},
        {&LevelScreen::secondBranch_, "LS_Tree_Branch.png", {{917, 496}, kRight}, 0, false},
        {&LevelScreen::leaf_, "LS_Leaf.png", {{151, 88}, kLeft}, 10, false},
        {&LevelScreen::secondLeaf_, "LS_Leaf2.png", {{899, 91}, kRight}, 10, false},
    }};
    const DesignScale scale = designScale();
    for (const Row& row : kScenery) {
        // Only the moon row asks for the uniform scale; the other pictures take the full scale,
        // which may differ between the axes.
        const Vec2 rowScale = row.uniform ? uniformScale(scale) : fullScale(scale);
        this->*row.member = addScaledSprite(this, row.file, place(scale, row.spot), row.z, rowScale);
    }
    for (int level = 1; level <= kLevels; ++level) {
        char file[32];
        std::snprintf(file, sizeof file, "LS_Level%d.png", level);
        const Vec2 at = place(scale, kLevelSpots[level].picture);
        levelPictures_[level] = addScaledSprite(this, file, at, 2, fullScale(scale));
    }
}

void LevelScreen::buildButtons() {
    const DesignScale scale = designScale();
    addScaledParticles(this, "SkyParticle.plist", scale.point(512, 700), 1, fullScale(scale));
    const Vec2 buttonScale = fullScale(scale);
    languageButton_ = addScaledSprite(this, "main_MULTI.png", scale.point(200000.143738f, 710.33313f), 20, buttonScale);
    homeButton_ = addScaledSprite(this, "Setting_Pre.png", scale.point(91.666878f, 710.306519f), 20, buttonScale);
}

void LevelScreen::buildSpots() {
    const DesignScale scale = designScale();
    const Vec2 sparkleScale{1.5f * scale.sx, 1.5f * scale.sy};
    for (int level = 1; level <= kLevels; ++level) {
        ParticleSystemQuad* sparkle =
            addScaledParticles(this, "zzzz_level.plist", place(scale, kLevelSpots[level].sparkle), 10, sparkleScale);
        sparkles_[level] = sparkle;
        if (!sparkle) continue;
        // Each sparkle waits stopped and hidden until markFinishedLevels shows and restarts it.
        sparkle->stopSystem();
        sparkle->setVisible(false);
    }
    const Vec2 hitScale{0.35f * scale.sx, 0.35f * scale.sy};
    for (int level = 1; level <= kLevels; ++level) {
        Sprite* area = addScaledSprite(this, "HelloWorld.png", place(scale, kLevelSpots[level].hitArea), 10, hitScale);
        hitAreas_[level] = area;
        // Hidden areas still take taps, because holds tests only the bounding box and not the
        // visibility.
        if (area) area->setVisible(false);
    }
}

void LevelScreen::buildLights() {
    const DesignScale scale = designScale();
    for (size_t id = 1; id < lights_.size(); ++id) {
        char file[48];   // room for any size_t, so no build type warns of a cut name
        std::snprintf(file, sizeof file, "level_light_%zu.png", id);
        lights_[id] = addScaledSprite(this, file, Vec2(0, 0), 10, fullScale(scale));
        pulse(lights_[id], scale);
    }
    if (lights_[1]) lights_[1]->setPosition(kParkedLight);
    for (size_t id = 2; id < lights_.size(); ++id) {
        if (lights_[id]) lights_[id]->setPosition(place(scale, kLightSpots[id]));
    }
    // These two stand outside the lights_ array and are reached through their own ids in getLight.
    // They sit at z-order 20, above the numbered lights at 10.
    levelTwoLight_ = addScaledSprite(this, "level_light_3.png", at(scale, kLevelTwoLightAt), 20, fullScale(scale));
    pulse(levelTwoLight_, scale);
    levelThreeLight_ = addScaledSprite(this, "level_light_3.png", at(scale, kLevelThreeLightAt), 20, fullScale(scale));
    pulse(levelThreeLight_, scale);
}

// Ids outside the array give null, which lets the finished marks pad their lists with 0: level 1's
// {4, 0, 0} hides light 4 and skips the other two.
Sprite* LevelScreen::getLight(int id) const {
    if (id == kLevelTwoLight) return levelTwoLight_;
    if (id == kLevelThreeLight) return levelThreeLight_;
    if (id < 1 || id >= static_cast<int>(lights_.size())) return nullptr;
    return lights_[id];
}

// A level finished since the last visit to the title shows its sparkle; its lights go out
// (their pulse goes on unseen).
void LevelScreen::markFinishedLevels() {
    for (const FinishedMark& mark : kFinishedMarks) {
        // The marks are independent, so several levels can show as finished at once.
        if (!mark.finished()) continue;
        if (ParticleSystemQuad* sparkle = sparkles_[mark.level]) {
            sparkle->setVisible(true);
            sparkle->resetSystem();
        }
        for (int id : mark.lights) {
            Sprite* light = getLight(id);
            if (light) light->runAction(Sequence::create(DelayTime::create(0.5f), Hide::create()));
        }
    }
}

void LevelScreen::startKeyBack(float) {
    setKeypadEnabled(true);
}

void LevelScreen::EnableKeyBack(float) {
    if (keyListener_) keyListener_->setEnabled(true);
}

// Input comes back here at the latest. Once the map is leaving, input stays off until the next
// scene's transition ends, and the host is not asked for the more-button or an advertisement
// over that scene.
void LevelScreen::show_more(float) {
    if (leaving_) return;
    dispatcher()->setEnabled(true);
    demoClass::LuneskPromotion_ShowHomeScreenPopup(false);
    demoClass::LuneskPromotion_ShowMoreButton();
    demoClass::ShowFullScreenAd();
}

void LevelScreen::setTouchOn(float) {
    dispatcher()->setEnabled(true);
}

bool LevelScreen::onTouchesBegan(Touch* touch, Event*) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
    // While the language picker is open or the map is leaving, the tap is consumed here and
    // reaches no button or level.
    if (leaving_ || getChildByTag(kLanguagePickerTag)) return true;
    // The buttons are tested before the levels, so a button wins where it overlaps a hit area.
    if (holds(languageButton_, touchPoint_)) {
        tapLanguageButton();
    } else if (holds(homeButton_, touchPoint_)) {
        tapHomeButton();
    } else {
        // Every area that holds the point answers; the last one names the level that opens.
        for (int level = 1; level <= kLevels; ++level) {
            if (holds(hitAreas_[level], touchPoint_)) tapLevel(level);
        }
    }
    return true;
}

void LevelScreen::tapLanguageButton() {
    const DesignScale scale = designScale();
    TapSound();
    const float x = languageButton_->getScaleX();
    const float y = languageButton_->getScaleY();
    languageButton_->runAction(Sequence::create(ScaleTo::create(0.15f, x + 0.1f * scale.sx, y + 0.1f * scale.sy),
                                                ScaleTo::create(0.15f, x, y)));
    demoClass::LuneskPromotion_HideMoreButton();
    MultiLanguageLevel = LanguageSelection::create();
    if (!MultiLanguageLevel) return;
    addChild(MultiLanguageLevel, kLanguagePickerZ, kLanguagePickerTag);
    MultiLanguageLevel->setScale(0);
    // The picker stays at scale 0 for 0.3 seconds, as long as the button's two 0.15 second steps,
    // and then jumps to full size. It is already a child with its tag by then, so it blocks map
    // taps from the start.
    MultiLanguageLevel->runAction(Sequence::create(DelayTime::create(0.3f), ScaleTo::create(0, 1.0f)));
}

void LevelScreen::tapHomeButton() {
    TapSound();
    TapEffect(homeButton_);
    demoClass::LuneskPromotion_HideMoreButton();
    // The flags change only after the fade has been accepted, so a refusal leaves input on and
    // there is nothing to give back.
    if (!fadeToScene(kTitleFade, MainScreen::scene())) return;
    leaving_ = true;
    dispatcher()->setEnabled(false);
    setKeypadEnabled(false);
}

// The level must be from 1 to kLevels and its hit area must exist, since the area's position is
// read below without a check. The touch handler meets this by calling only for an area that holds
// the point.
void LevelScreen::tapLevel(int level) {
    leaving_ = true;
    demoClass::LuneskPromotion_HideMoreButton();
    which_level = level;
    if (levelPictures_[level]) TapEffect(levelPictures_[level]);
    if (level_parti_main) level_parti_main->ResetParticle(false, hitAreas_[level]->getPosition(), 0.1f);
    dispatcher()->setEnabled(false);
    setKeypadEnabled(false);
    // The delay leaves a second for the tap effect and the particles before the scene changes.
    // Input is off meanwhile, so which_level is not changed by another tap on the map.
    scheduleOnce(&LevelScreen::open_level, kOpenLevelDelay);
}

void LevelScreen::open_level(float) {
    // level_three_check is passed along as the room number. An empty result means there is no
    // scene for this pair, and it must be tested before the factory is called.
    const LevelSceneFactory factory = findLevelScene(which_level, level_three_check);
    if (!factory) {
        log(LogPriority::Info, "LevelScreen", "level %d (room %d) is not there yet", which_level, level_three_check);
        giveInputBack();
        return;
    }
    if (!fadeToScene(kLevelFade, factory())) giveInputBack();
}

// A tap or a key that opened nothing leaves the map as it was before.
void LevelScreen::giveInputBack() {
    leaving_ = false;
    dispatcher()->setEnabled(true);
    // If startKeyBack is still pending, it will turn the keypad on at its own time. Once it has
    // run, or leaveToTitle has cancelled it, nothing else here would, so it is done at once.
    if (!isScheduled(&LevelScreen::startKeyBack)) setKeypadEnabled(true);
}

void LevelScreen::onTouchesMoved(Touch* touch, Event*) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
}

void LevelScreen::onTouchesEnded(Touch* touch, Event*) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
    log(LogPriority::Debug, "LevelScreen", "touch ended at %.1f, %.1f", touchPoint_.x, touchPoint_.y);
}

// From 2.0 s on one press arrives twice (key listener and keypad handling); the background's
// busy delay lets only the first do anything.
void LevelScreen::onKeyReleased(KeyCode key, Event*) {
    if (key != KeyCode::Back || leaving_) return;
    // A running action on the background counts as busy, so any other action put on that sprite
    // would block the back key for as long as it runs.
    if (!background_ || background_->getNumberOfRunningActions() > 0) return;
    background_->runAction(DelayTime::create(kBackKeyBusySeconds));
    // With the picker open, back closes only the picker; a further press after the 1.5 second busy
    // time leaves the map.
    if (getChildByTag(kLanguagePickerTag)) {
        removeChildByTag(kLanguagePickerTag, true);
        demoClass::LuneskPromotion_ShowMoreButton();
        demoClass::LuneskPromotion_ShowHomeScreenPopup(false);
        return;
    }
    leaveToTitle();
}

void LevelScreen::leaveToTitle() {
    leaving_ = true;
    stopAllActions();
    setKeypadEnabled(false);
    dispatcher()->setEnabled(false);
    // Cancels the pending timers, among them show_more and open_level, so none of them acts on the
    // map during the fade.
    unscheduleAllCallbacks();
    AudioEngine::getInstance()->stopAllEffects();
    demoClass::LuneskPromotion_HideMoreButton();
    // The shutdown above has already happened, so a refused fade must restore input here; with
    // show_more cancelled, no timer would turn the dispatcher back on.
    if (!fadeToScene(kTitleFade, MainScreen::scene())) giveInputBack();
}
