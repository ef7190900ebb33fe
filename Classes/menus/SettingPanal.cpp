#include "menus/SettingPanal.h"

#include <array>
#include <cmath>
#include <vector>

#include "engine/ActionEase.h"
#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/Sprite.h"   // before Menu.h, which uses SpriteFrame undeclared
#include "engine/Menu.h"
#include "engine/Scene.h"
#include "engine/Texture.h"

#include "kit/Globals.h"
#include "kit/Helpers.h"
#include "kit/SceneWith.h"
#include "kit/demoClass.h"
#include "levels/LevelScene.h"
#include "menus/LevelScreen.h"
#include "menus/LevelTable.h"
#include "menus/SceneBuild.h"
#include "menus/ScreenListeners.h"
#include "menus/Screenshot.h"

using engine::Vec2;

namespace {

constexpr const char* kLogTag = "SettingPanal";
constexpr int kClosed = 1;
constexpr int kOpen = 2;
// The pulse of effects_next and effects_level; it does not make a button busy.
constexpr int kPulseTag = 99999;
constexpr float kMapFade = 1.0f;
constexpr float kLevelFade = 0.5f;
constexpr float kShareLock = 2.0f;
constexpr float kGearBusy = 1.0f;
constexpr Vec2 kParkedItem{10000, 10000};

// One design point per layout variant: phone, small phone, tablet.
using ByLayout = std::array<Vec2, 3>;

constexpr ByLayout kGearAt{{{-30, 700}, {20, 700}, {70, 710}}};
constexpr ByLayout kMenuAt{{{-30, 590}, {20, 590}, {70, 600}}};
constexpr ByLayout kMusicAt{{{-30, 480}, {20, 480}, {70, 490}}};
constexpr ByLayout kEffectsAt{{{-30, 370}, {20, 370}, {70, 380}}};
constexpr ByLayout kShareAt{{{-30, 260}, {20, 260}, {70, 270}}};
constexpr ByLayout kPreviousItemAt{{{80, 700}, {120, 700}, {170, 710}}};
constexpr ByLayout kNextItemAt{{{1050, 700}, {1000, 700}, {950, 710}}};
// Where showSettingPanal brings the column back, by layout.
constexpr std::array<float, 3> kColumnX{-30, 20, 70};

// Inside a level only the menu button stays on the canvas.
constexpr Vec2 kLevelMenuAt{60, 710};
constexpr Vec2 kPreviousMenuAt{1650, 710};
constexpr Vec2 kGearParkedAt{6000, 710};
constexpr Vec2 kMusicParkedAt{6000, 510};
constexpr Vec2 kEffectsParkedAt{6000, 410};
constexpr Vec2 kShareParkedAt{6000, 310};

// The next menu's park, in screen units.
Vec2 nextMenuPark(const DesignScale& scale) {
    return {9600 * scale.sx + 90, 710 * scale.sy};
}

bool inLevel() {
    return which_level >= 1 && which_level <= 6;
}

// The levels whose keypad the next and previous buttons switch off, and the only numbers at
// which they switch the scene.
bool steppable(int level) {
    return level == 3 || level == 4 || level == 6;
}

void setShown(engine::MenuItemImage* item, bool shown) {
    if (!item) return;
    item->setVisible(shown);
    item->setEnabled(shown);
}

void setMenuTouch(engine::Menu* menu, bool on) {
    if (menu) menu->setTouchEnabled(on);
}

void setNormalPicture(engine::MenuItemImage* item, const char* picture) {
    if (item) item->setNormalImage(engine::Sprite::create(picture));
}

} // namespace

SettingPanal* SettingPanal::create() {
    return engine::createAutoreleased<SettingPanal>();
}

engine::Scene* SettingPanal::scene() {
    return sceneWith<SettingPanal>();
}

SettingPanal::Layout SettingPanal::layout() {
    if (isIphone5) return Layout::Phone;
    if (isIphone) return Layout::SmallPhone;
    return Layout::Tablet;
}

bool SettingPanal::init() {
    if (!Layer::init()) return false;
    engine::TextureCache::getInstance()->removeUnusedTextures();
    settingState = kClosed;

    const float edgeScale = openTarget();
    settingButton = makeButton("Setting_Setting.png", &SettingPanal::Setting, 499, edgeScale);
    menuButton = makeButton("Setting_Menu.png", &SettingPanal::Menu, 502, 0);
    musicButton = makeButton(music == 0 ? "Setting_Soundoff.png" : "Setting_Soundon.png", &SettingPanal::Sound, 503, 0);
    effectsButton =
        makeButton(effects == 0 ? "Setting_Micoff.png" : "Setting_Micon.png", &SettingPanal::Sound_effect, 503, 0);
    shareButton = makeButton("Setting_Share.png", &SettingPanal::Share, 504, 0);
    previousButton = makeButton("Setting_Pre.png", &SettingPanal::Pre, 505, edgeScale);
    nextButton = makeButton("Setting_nxt.png", &SettingPanal::Next, 506, edgeScale);

    placeColumn();
    if (previousButton.item) previousButton.item->setEnabled(false);
    if (nextButton.item) nextButton.item->setEnabled(true);
    for (const Button* button : {&previousButton, &nextButton}) {
        if (button->item) button->item->setPosition(kParkedItem);
    }
    hideLevelEdgeButton();
    if (which_level != 0) {
        placeForLevel();
    } else {
        placeForTitle();
    }

    setMenuTouch(musicButton.menu, false);
    setMenuTouch(effectsButton.menu, false);
    setMenuTouch(shareButton.menu, false);
    setMenuTouch(previousButton.menu, true);
    setMenuTouch(nextButton.menu, true);
    setMenuTouch(menuButton.menu, true);

    touchListener = listenForTouches(this);
    return true;
}

SettingPanal::Button SettingPanal::makeButton(const char* picture, void (SettingPanal::*handler)(engine::Ref*), int z,
                                              float itemScale) {
    Button button;
    button.item = engine::MenuItemImage::create(picture, picture,
                                                [this, handler](engine::Ref* sender) { (this->*handler)(sender); });
    button.menu = engine::Menu::create();
    if (button.item) {
        button.item->setScale(itemScale);
        button.menu->addChild(button.item);
    }
    addChild(button.menu, z);
    return button;
}

void SettingPanal::placeColumn() {
    const DesignScale scale = designScale();
    const auto variant = static_cast<size_t>(layout());
    settingButton.menu->setPosition(at(scale, kGearAt[variant]));
    menuButton.menu->setPosition(at(scale, kMenuAt[variant]));
    musicButton.menu->setPosition(at(scale, kMusicAt[variant]));
    effectsButton.menu->setPosition(at(scale, kEffectsAt[variant]));
    shareButton.menu->setPosition(at(scale, kShareAt[variant]));
    previousButton.menu->setPosition(Vec2(0, 0));
    nextButton.menu->setPosition(Vec2(0, 0));
    if (previousButton.item) previousButton.item->setPosition(at(scale, kPreviousItemAt[variant]));
    if (nextButton.item) nextButton.item->setPosition(at(scale, kNextItemAt[variant]));
}

void SettingPanal::hideLevelEdgeButton() {
    if (which_level == 1) setShown(previousButton.item, false);
    if (which_level == 6) setShown(nextButton.item, false);
}

void SettingPanal::placeForLevel() {
    const DesignScale scale = designScale();
    nextButton.menu->setPosition(nextMenuPark(scale));
    previousButton.menu->setPosition(at(scale, kPreviousMenuAt));
    settingButton.menu->setPosition(at(scale, kGearParkedAt));
    musicButton.menu->setPosition(at(scale, kMusicParkedAt));
    effectsButton.menu->setPosition(at(scale, kEffectsParkedAt));
    shareButton.menu->setPosition(at(scale, kShareParkedAt));
    menuButton.menu->setPosition(at(scale, kLevelMenuAt));
    if (menuButton.item) menuButton.item->setScale(scale.mean());
}

// No screen builds the panel outside a level; this is the layout it would get there.
void SettingPanal::placeForTitle() {
    const DesignScale scale = designScale();
    shareButton.menu->setPosition(at(scale, kLevelMenuAt));
    if (shareButton.item) shareButton.item->setScale(scale.mean());
    nextButton.menu->setPosition(nextMenuPark(scale));
    previousButton.menu->setPosition(at(scale, kPreviousMenuAt));
    settingButton.menu->setPosition(at(scale, kGearParkedAt));
    musicButton.menu->setPosition(at(scale, kMusicParkedAt));
    effectsButton.menu->setPosition(at(scale, kEffectsParkedAt));
    menuButton.menu->setPosition(nextMenuPark(scale));
}

// ---- press animations ----

namespace {

engine::FiniteTimeAction* flip(float target, float degrees) {
    const DesignScale scale = designScale();
    return engine::Sequence::create(
        engine::Spawn::create(engine::RotateBy::create(0.3f, degrees),
                              engine::ScaleTo::create(0.3f, scale.sx, 0.05f * scale.sy)),
        engine::Spawn::create(engine::EaseBackInOut::create(engine::ScaleTo::create(0.2f, target)),
                              engine::JumpBy::create(0.2f, Vec2(0, 0), 10, 3), engine::RotateBy::create(0.2f, degrees)),
        engine::CallFuncN::create([](engine::Node* node) { node->setRotation(0); }));
}

engine::FiniteTimeAction* wobble() {
    // Each 0.15 s step's x and y scale, in units of a.
    static constexpr std::array<Vec2, 5> kSteps{{{0.95f, 1}, {1, 0.95f}, {0.95f, 1}, {1, 0.95f}, {1, 1}}};
    const float a = designScale().mean();
    std::vector<engine::FiniteTimeAction*> steps;
    for (const Vec2 step : kSteps) steps.push_back(engine::ScaleTo::create(0.15f, step.x * a, step.y * a));
    return engine::Sequence::createWithArray(steps);
}

void runOn(engine::Node* node, engine::FiniteTimeAction* action) {
    if (node) node->runAction(action);
}

engine::FiniteTimeAction* after(float delay, engine::FiniteTimeAction* action) {
    if (delay <= 0) return action;
    return engine::Sequence::create(engine::DelayTime::create(delay), action);
}

} // namespace

void SettingPanal::press(engine::MenuItemImage* item) const {
    if (layout() == Layout::Tablet) {
        runOn(item, wobble());
        return;
    }
    runOn(item, flip(1.2f * designScale().mean(), 180));
}

void SettingPanal::pressForNextOrPrevious(engine::MenuItemImage* item) const {
    if (isIphone5) {
        runOn(item, flip(1.2f * designScale().mean(), 180));
        return;
    }
    runOn(item, wobble());
}

// ---- gear ----

void SettingPanal::Setting(engine::Ref*) {
    if (!settingButton.item || settingButton.item->getNumberOfRunningActions() > 0) return;
    TapSound();
    engine::log(engine::LogPriority::Debug, kLogTag, "numberOfRunningActions%d",
                static_cast<int>(settingButton.item->getNumberOfRunningActions()));
    for (Button* button : {&settingButton, &musicButton, &effectsButton, &shareButton, &menuButton}) {
        button->menu->stopAllActions();
    }
    if (settingState == kClosed) {
        if (shareButton.item) shareButton.item->stopAllActions();
        engine::AudioEngine::getInstance()->playEffect("tap sound.mp3");
        settingState = kOpen;
        flipColumn(openTarget(), 180);
        cancel(&SettingPanal::fun_settingTouchOn);
        scheduleOnce(&SettingPanal::fun_settingTouchOn, kGearBusy);
        return;
    }
    engine::AudioEngine::getInstance()->playEffect("tap sound.mp3");
    settingState = kClosed;
    if (shareButton.item) shareButton.item->stopAllActions();
    flipColumn(0, -180);
    cancel(&SettingPanal::fun_settingTouchOn);
    cancel(&SettingPanal::fun_settingTouchOff);
    scheduleOnce(&SettingPanal::fun_settingTouchOff, 0);
}

// Most gear taps find nothing pending to cancel; that is no fault to log.
void SettingPanal::cancel(void (SettingPanal::*timer)(float)) {
    if (isScheduled(timer)) unschedule(timer);
}

// The column unfolds one button after another; the gear itself keeps a 0.5 s wait after its
// flip, so it stays busy for 1.0 s.
void SettingPanal::flipColumn(float columnTarget, float degrees) {
    struct Step {
        Button SettingPanal::*button;
        float delay;
    };
    static constexpr std::array<Step, 4> kColumn{{
        {&SettingPanal::menuButton, 0.1f},
        {&SettingPanal::musicButton, 0.2f},
        {&SettingPanal::effectsButton, 0.2f},
        {&SettingPanal::shareButton, 0.3f},
    }};
    constexpr float kGearWait = 0.5f;
    const float gearTarget = openTarget();
    runOn(settingButton.item,
          engine::Sequence::create(flip(gearTarget, degrees), engine::DelayTime::create(kGearWait)));
    for (const Step& step : kColumn) runOn((this->*step.button).item, after(step.delay, flip(columnTarget, degrees)));
}

float SettingPanal::openTarget() {
    const float a = designScale().mean();
    return layout() == Layout::Tablet ? a : 1.2f * a;
}

// ---- menu, music, effects ----

// The level leaves through this panel's menu or step buttons, or by itself (its back key, its end).
bool SettingPanal::leaving() const {
    if (leaving_ || engine::Director::getInstance()->isSceneChangePending()) return true;
    const auto* level = dynamic_cast<const LevelScene*>(getParent());
    return level && level->isLeaving();
}

void SettingPanal::stopParentLevel() {
    engine::Node* level = getParent();
    if (!level) return;
    level->stopAllActions();
    level->unscheduleAllCallbacks();
}

void SettingPanal::cutParentSoundSteps(bool cut) {
    auto* level = dynamic_cast<LevelScene*>(getParent());
    if (!level) return;
    if (cut) {
        level->cutSoundSteps();
    } else {
        level->giveSoundsBack();
    }
}

void SettingPanal::setParentKeypad(bool on) {
    engine::Node* level = getParent();
    if (level && level->isLayer()) static_cast<engine::Layer*>(level)->setKeypadEnabled(on);
}

// Brought back by showSettingPanal, the gear lies under the corner button, and larger: a tap
// there is meant for the gear, which opens its column.
bool SettingPanal::gearUnderMenuButton() const {
    const engine::MenuItemImage* gear = settingButton.item;
    if (!gear || !gear->isVisible() || gear->getScaleX() == 0) return false;
    return settingButton.menu->getPosition() == menuButton.menu->getPosition();
}

void SettingPanal::Menu(engine::Ref* sender) {
    if (gearUnderMenuButton()) {
        Setting(sender);
        return;
    }
    if (leaving()) return;
    leaving_ = true;
    engine::AudioEngine::getInstance()->stopAllEffects();
    cutParentSoundSteps(true);
    stopParentLevel();
    TapSound();
    disable_all_button();
    press(menuButton.item);
    settingState = kClosed;
    if (!fadeToScene(kMapFade, LevelScreen::scene())) {
        leaving_ = false;
        cutParentSoundSteps(false);
        enable_all_button(0);
        return;
    }
    if (inLevel()) setParentKeypad(false);
}

void SettingPanal::Sound(engine::Ref*) {
    if (!musicButton.item || musicButton.item->getNumberOfRunningActions() > 0) return;
    press(musicButton.item);
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    if (music == 1) {
        music = 0;
        setNormalPicture(musicButton.item, "Setting_Soundoff.png");
        audio->setBackgroundMusicVolume(0);
    } else {
        music = 1;
        setNormalPicture(musicButton.item, "Setting_Soundon.png");
        audio->setBackgroundMusicVolume(0.3f);
    }
    TapSound();
}

void SettingPanal::Sound_effect(engine::Ref*) {
    if (!effectsButton.item || effectsButton.item->getNumberOfRunningActions() > 0) return;
    press(effectsButton.item);
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    if (effects == 1) {
        effects = 0;
        setNormalPicture(effectsButton.item, "Setting_Micoff.png");
        audio->setEffectsVolume(0);
        return;
    }
    effects = 1;
    setNormalPicture(effectsButton.item, "Setting_Micon.png");
    audio->setEffectsVolume(1.0f);
    TapSound();
}

// ---- share ----

void SettingPanal::Share(engine::Ref*) {
    if (!shareButton.item || shareButton.item->getNumberOfRunningActions() > 0) return;
    disable_all_button();
    scheduleOnce(&SettingPanal::enable_all_button, kShareLock);
    pressForNextOrPrevious(shareButton.item);
    TapSound();
    engine::TextureCache::getInstance()->removeAllTextures();
    capture();
    if (inLevel()) setParentKeypad(false);
    scheduleOnce(&SettingPanal::startShareTouch, kShareLock);
}

// The level is drawn at its full width for the picture, without the panel's buttons; both come
// back in the same frame.
void SettingPanal::capture() {
    engine::Node* level = getParent();
    if (!level) {
        engine::log(engine::LogPriority::Warn, kLogTag, "share: the panel is in no level, nothing to capture");
        return;
    }
    setItemsVisible(false);
    const float scaleX = level->getScaleX();
    engine::log(engine::LogPriority::Debug, kLogTag, "getsscalex===%f", scaleX);
    if (layout() == Layout::Phone) level->setScaleX(1.0f);
    const bool saved = saveScreenshot(level);
    if (layout() == Layout::Phone) level->setScaleX(scaleX);
    setItemsVisible(true);
    hideLevelEdgeButton();
    if (saved) demoClass::Open_Share_Sheet();
}

void SettingPanal::setItemsVisible(bool visible) {
    for (Button* button : {&settingButton, &menuButton, &musicButton, &effectsButton, &shareButton, &nextButton,
                           &previousButton}) {
        if (button->item) button->item->setVisible(visible);
    }
}

void SettingPanal::startShareTouch(float) {
    if (leaving()) return;
    if (shareButton.menu) shareButton.menu->setEnabled(true);
    if (inLevel()) setParentKeypad(true);
}

// ---- next and previous ----

void SettingPanal::Next(engine::Ref*) {
    step(nextButton, 1, true);
}

void SettingPanal::Pre(engine::Ref*) {
    step(previousButton, -1, false);
}

void SettingPanal::step(Button& button, int by, bool ignorePulse) {
    if (leaving()) return;
    engine::TextureCache::getInstance()->removeUnusedTextures();
    engine::AudioEngine::getInstance()->stopAllEffects();
    stopParentLevel();
    TapSound();
    disable_all_button();

    if (!button.item) return;
    size_t running = button.item->getNumberOfRunningActions();
    if (ignorePulse && button.item->getActionByTag(kPulseTag)) --running;
    if (running > 0) return;

    button.item->setEnabled(false);
    pressForNextOrPrevious(button.item);
    if (steppable(which_level)) setParentKeypad(false);
    which_level += by;
    // At 1, 2 and 5 (and outside 1 to 6) the number changes and the level stays, stopped.
    if (!steppable(which_level)) return;
    const LevelSceneFactory factory = findLevelScene(which_level, level_three_check);
    if (!factory) {
        engine::log(engine::LogPriority::Info, kLogTag, "level %d (room %d) is not there yet", which_level,
                    level_three_check);
        return;
    }
    cutParentSoundSteps(true);
    leaving_ = fadeToScene(kLevelFade, factory());
    if (leaving_) return;
    cutParentSoundSteps(false);
    giveInputBack(by);
}

// A step whose level could not be built leaves this level as it was before the tap.
void SettingPanal::giveInputBack(int by) {
    which_level -= by;
    enable_all_button(0);
    if (steppable(which_level)) setParentKeypad(true);
}

// ---- switches ----

void SettingPanal::disable_all_button() {
    for (Button* button : {&settingButton, &menuButton, &shareButton, &musicButton, &effectsButton}) {
        setMenuTouch(button->menu, false);
    }
    if (nextButton.item) nextButton.item->setEnabled(false);
    if (previousButton.item) previousButton.item->setEnabled(false);
}

void SettingPanal::enable_all_button(float) {
    for (Button* button : {&settingButton, &menuButton, &shareButton, &musicButton, &effectsButton}) {
        setMenuTouch(button->menu, true);
    }
    if (nextButton.item) nextButton.item->setEnabled(true);
    if (previousButton.item) previousButton.item->setEnabled(true);
}

void SettingPanal::setColumnTouch(bool on) {
    for (Button* button : {&musicButton, &effectsButton, &shareButton, &menuButton}) setMenuTouch(button->menu, on);
}

void SettingPanal::fun_settingTouchOn(float) {
    setColumnTouch(true);
}

void SettingPanal::fun_settingTouchOff(float) {
    setColumnTouch(false);
}

void SettingPanal::hideSettingPanal() {
    for (Button* button : {&settingButton, &menuButton, &shareButton, &musicButton, &effectsButton}) {
        button->menu->setPositionX(10000);
    }
    if (nextButton.item) nextButton.item->setVisible(false);
    if (previousButton.item) previousButton.item->setVisible(false);
}

void SettingPanal::showSettingPanal() {
    const float x = kColumnX[static_cast<size_t>(layout())] * designScale().sx;
    for (Button* button : {&settingButton, &menuButton, &shareButton, &musicButton, &effectsButton}) {
        button->menu->setPositionX(x);
    }
    if (nextButton.item) nextButton.item->setVisible(true);
    if (previousButton.item) previousButton.item->setVisible(true);
}

// ---- touches ----

bool SettingPanal::onTouchesBegan(engine::Touch* touch, engine::Event*) {
    touchLocation = convertToNodeSpace(touch->getLocation());
    return true;
}

void SettingPanal::onTouchesMoved(engine::Touch* touch, engine::Event*) {
    touchLocation = convertToNodeSpace(touch->getLocation());
}

void SettingPanal::onTouchesEnded(engine::Touch* touch, engine::Event*) {
    touchLocation = convertToNodeSpace(touch->getLocation());
    const char* rule = "============================================";
    engine::log(engine::LogPriority::Debug, kLogTag, "%s", rule);
    engine::log(engine::LogPriority::Debug, kLogTag, "x = %ld, y = %ld", std::lround(touchLocation.x),
                std::lround(touchLocation.y));
    engine::log(engine::LogPriority::Debug, kLogTag, "%s", rule);
}

// ---- kept for the levels; nothing calls them ----

void SettingPanal::Change_Level() {
    engine::AudioEngine::getInstance()->stopAllEffects();
    demoClass::LuneskPromotion_HideMoreButton();
}

void SettingPanal::isdoneview() {
    const DesignScale scale = designScale();
    const float target = layout() == Layout::Phone ? 1.2f * scale.mean() : scale.mean();
    for (Button* button : {&menuButton, &shareButton}) {
        if (!button->item) continue;
        button->item->setVisible(true);
        button->item->runAction(after(0.1f, flip(target, 180)));
    }
    menuButton.menu->setPosition(scale.point(70, 700));
}

void SettingPanal::isdoneview12() {
    isdoneview();
    shareButton.menu->setPosition(designScale().point(70, 600));
}

namespace {

void startPulse(engine::MenuItemImage* item, bool tablet) {
    if (!item) return;
    const DesignScale scale = designScale();
    const float low = tablet ? 0.8f : 1.0f;
    const float high = tablet ? 1.0f : 1.2f;
    engine::Action* pulse = engine::RepeatForever::create(
        engine::Sequence::create(engine::ScaleTo::create(0.3f, low * scale.sx, low * scale.sy),
                                 engine::ScaleTo::create(0.3f, high * scale.sx, high * scale.sy)));
    pulse->setTag(kPulseTag);
    item->runAction(pulse);
}

} // namespace

void SettingPanal::effects_next() {
    startPulse(nextButton.item, layout() == Layout::Tablet);
}

void SettingPanal::effects_level() {
    startPulse(menuButton.item, layout() == Layout::Tablet);
}

void SettingPanal::open_setting_button() {
    settingState = kOpen;
    enable_all_button(0);
    fun_settingTouchOn(0);
    flipColumn(openTarget(), 180);
}
