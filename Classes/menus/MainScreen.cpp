/*
 * Runs the title screen from its first frame to the change to the level map. init resets the
 * shared progress, builds the scenery, characters and menu, then starts the timers that open input
 * step by step. Touches reach the title and the owl through the touch listener, while the menu
 * buttons meet in ButtonAction. Two signs of state are shared by these paths: an action running on
 * the layer itself means busy, and an opacity of 254 marks an owl or play button that is already
 * pressed.
 */
#include "menus/MainScreen.h"

#include <array>

#include "engine/ActionEase.h"
#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/Sprite.h"   // before Menu.h, which uses SpriteFrame undeclared
#include "engine/Menu.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Texture.h"

#include "kit/Globals.h"
#include "kit/Helpers.h"
#include "kit/LanguageSelection.h"
#include "kit/SceneWith.h"
#include "kit/SoundAction.h"
#include "kit/demoClass.h"
#include "menus/LevelScreen.h"
#include "menus/SceneBuild.h"
#include "menus/ScreenListeners.h"
#include "menus/Screenshot.h"

using namespace engine;

namespace {

constexpr int kInset = 120;

constexpr int kPlayTag = 1111;
constexpr int kLanguageTag = 1;
constexpr int kEffectsTag = 2;
constexpr int kMusicTag = 3;
constexpr int kLanguagePickerTag = 2373;
constexpr int kLanguagePickerZ = 10000;

// Opacity doubles as a state flag: 254 can hardly be told from 255 by eye, yet the tap and idle
// checks compare for the exact value.
constexpr uint8_t kReady = 255;
constexpr uint8_t kPressed = 254;

// The opening voice: the screen is busy from entry until it ends.
constexpr float kOpeningVoiceDelay = 0.5f;
constexpr float kOpeningVoiceSeconds = 3.0f;
constexpr const char* kOpeningVoice = "TOLVENNA.mp3";
constexpr const char* kTitleVoice = "QUILLBROOK.mp3";
constexpr float kTitleVoiceGap = 4.0f;

struct Timer {
    void (MainScreen::*callback)(float);
    float delay;
    float interval;   // 0: once
};

// When the build step's timers fire, in seconds after entry.
constexpr std::array<Timer, 8> kTimers{{
    {&MainScreen::StartMusic, 0.5f, 0},
    {&MainScreen::PlayTitle, 1.0f, 0},
    {&MainScreen::EnableKeyBack, 1.0f, 0},
    {&MainScreen::show_more, 1.5f, 0},
    {&MainScreen::char_Random_Anim, 1.5f, 1.5f},
    {&MainScreen::RandomButtonEffect, 2.0f, 2.0f},
    {&MainScreen::EnabledView, 2.0f, 0},
    {&MainScreen::TouchOn, 3.5f, 0},
}};

// An animation listed more than once in the table below is drawn more often: Idle_EB has four of
// the ten places, so it comes up about four times in ten.
struct OwlIdle {
    const char* animation;
    bool atOnce;   // replaces the current animation instead of queueing behind it
};

// Indexed by the draw n - 1, n from 1 to 10.
constexpr std::array<OwlIdle, 10> kOwlIdles{{
    {"Idle_EB", false},
    {"Happy", false},
    {"Idle_EB", false},
    {"Happy", false},
    {"Idle_EB", false},
    {"Idle_Up", true},
    {"Idle_Right", false},
    {"Idle_Left", false},
    {"Idle_EB", false},
    {"Idle_Down", false},
}};

constexpr std::array<const char*, 3> kBigFireflyGlows{"Glow_Green", "Glow_Pink", "Glow_Red"};
constexpr int kBigFireflyQueue = 100;
constexpr int kBigFireflyLegs = 6;

constexpr const char* effectsPicture(int on) { return on == 1 ? "main_MICON.png" : "main_MICOF.png"; }
constexpr const char* musicPicture(int on) { return on == 1 ? "main_SOUNDON.png" : "main_SOUNDOF.png"; }

float drawFraction() {
    return static_cast<float>(random32() / 4294967295.0);
}

// Swaps 1 and 2, so successive visits alternate between the two rooms; any other value stays as it
// is.
void flipLevelThreeRoom() {
    if (level_three_check == 1) {
        level_three_check = 2;
    } else if (level_three_check == 2) {
        level_three_check = 1;
    }
}

// A visit to the title screen starts the game's progress afresh.
void resetProgress() {
    which_level = 0;
    // Must be set before buildCharacters and buildMenu, which read it for their positions.
    I5_Width = kInset;
    flipLevelThreeRoom();
    level_complted_3 = 0;
    level_complted_6 = 0;
    level_complted_4 = 0;
    Phase1_Done = false;
    Phase5_Done = false;
    Phase2_Main_Done = false;
    isMainScreen = true;
}

void setBothPictures(MenuItemImage* item, const char* picture) {
    if (!item) return;
    item->setNormalImage(Sprite::create(picture));
    item->setSelectedImage(Sprite::create(picture));
}

} // namespace

MainScreen* MainScreen::create() {
    return createAutoreleased<MainScreen>();
}

Scene* MainScreen::scene() {
    return sceneWith<MainScreen>();
}

bool MainScreen::init() {
    if (!Layer::init()) return false;
    resetProgress();
    TextureCache::getInstance()->removeUnusedTextures();

    buildScenery();
    buildCharacters();
    addWanderingFireflies(this, smallFireflies_);
    GenerateBird();
    buildMenu();

    // PlayTitle does nothing while the gate is shut, so it must be open before the timer fires at
    // 1.0 s.
    titleVoiceGate_ = true;
    startTimers();

    const DesignScale scale = designScale();
    // The layer is squeezed to 0.8 of its width, and the backgrounds are widened to make up for
    // it: 0.8 * 1.3 = 1.04 times their plain width. This has to follow buildScenery, which creates
    // them with the plain scale.
    setScaleX(0.8f);
    if (backBackground_) backBackground_->setScaleX(1.3f * scale.sx);
    if (frontBackground_) frontBackground_->setScaleX(1.3f * scale.sx);

    // Runs on the layer itself, so isBusy holds for 0.5 + 3.0 = 3.5 s and taps are ignored until
    // then.
    runAction(Sequence::create(DelayTime::create(kOpeningVoiceDelay),
                               SoundAction::create(kOpeningVoice, kOpeningVoiceSeconds)));
    keyListener_ = listenForKeys(this);
    touchListener_ = listenForTouches(this);
    return true;
}

void MainScreen::buildScenery() {
    const DesignScale scale = designScale();
    backBackground_ = addScaledSprite(this, "main_BG2.png", scale.point(512, 384), 0, fullScale(scale));
    frontBackground_ = addScaledSprite(this, "main_BG1.png", scale.point(512, 384), 2, fullScale(scale));
    addScaledParticles(this, "SkyParticle.plist", scale.point(512, 700), 1, fullScale(scale));
    moon_ = addScaledSprite(this, "main_MOON.png", scale.point(85.603546f, 624.516785f), 2, uniformScale(scale));

    title_ = addScaledSprite(this, "TITLE.png", scale.point(512, 11100), 10, fullScale(scale));
    if (!title_) return;
    title_->runAction(EaseBackIn::create(MoveTo::create(1.0f, scale.point(418.12793f, 568.582642f))));
    // Waits out the one-second drop before the first bob, then rises 10 and falls back 10, a 3 s
    // cycle with no net shift. This endless action is the one that onTouchesBegan expects to find
    // once the drop has ended.
    title_->runAction(RepeatForever::create(Sequence::create(DelayTime::create(1.0f),
                                                             JumpBy::create(1.0f, Vec2(0, 10), 10, 1),
                                                             JumpBy::create(1.0f, Vec2(0, -10), -10, 1))));
}

void MainScreen::buildCharacters() {
    const DesignScale scale = designScale();
    const Vec2 characterScale{0.8f * scale.sx, 0.8f * scale.sy};

    const Vec2 pandaAt = scale.point(133.593414f, 18.563648f) - Vec2(static_cast<float>(I5_Width), 0);
    panda_ = addScaledSkeleton(this, "Panda.json", "Panda.atlas", pandaAt, 9, characterScale);
    if (panda_) panda_->setAnimation(0, "Sleep", true);

    const Vec2 owlAt = scale.point(960.283752f, 492.706787f) + Vec2(static_cast<float>(I5_Width), 0);
    owl_ = addScaledSkeleton(this, "Owl_1.json", "Owl_1.atlas", owlAt, 9, characterScale);
    if (!owl_) return;
    owl_->setAnimation(0, "Idle", false);
    owl_->setOpacity(kReady);
}

// The second big firefly of the original build was prepared but never added to the layer, so it
// was never seen; it is not built here.
void MainScreen::GenerateBird() {
    const DesignScale scale = designScale();
    bigFirefly_ = addScaledSkeleton(this, "Fair_fly_big.json", "Fair_fly_big.atlas",
                                    scale.point(100.681442f, 166.262192f), 5, {-0.25f * scale.sx, 0.25f * scale.sy});
    if (bigFirefly_) {
        bigFirefly_->setAnimation(0, "Idle", false);
        for (const char* glow : kBigFireflyGlows) HideSlot(bigFirefly_, glow);
    }
    for (int i = 0; i < kBigFireflyQueue; ++i) {
        const char* idle = (random32() % 2 == 1) ? "Idle" : "Idle_EB";
        if (bigFirefly_) bigFirefly_->addAnimation(0, idle, false, 0);
    }

    // One duration between 4 and 8 s serves all six legs, so a full round takes 24 to 48 s, and
    // longer legs are flown faster.
    const float legSeconds = 4.0f + 4.0f * drawFraction();
    std::vector<FiniteTimeAction*> legs;
    for (int i = 0; i < kBigFireflyLegs; ++i) {
        // x falls between 10 and 990 and y between 10 and 700 before scaling: a remainder of 980
        // gives 990.
        const float x = scale.sx * static_cast<float>(10 + random32() % 981);
        const float y = scale.sy * static_cast<float>(10 + random32() % 691);
        legs.push_back(MoveTo::create(legSeconds, Vec2(x, y)));
    }
    if (bigFirefly_) bigFirefly_->runAction(RepeatForever::create(Sequence::createWithArray(legs)));
}

void MainScreen::buildMenu() {
    const DesignScale scale = designScale();
    const auto handler = [this](Ref* sender) { ButtonAction(sender); };
    const auto makeItem = [&](const char* picture, Vec2 at, int tag) {
        MenuItemImage* item = MenuItemImage::create(picture, picture, handler);
        if (!item) return item;
        item->setScale(scale.sx, scale.sy);
        item->setPosition(at);
        item->setTag(tag);
        return item;
    };

    languageItem_ = makeItem("main_MULTI.png", scale.point(101000 - 500, 720), kLanguageTag);
    effectsItem_ = makeItem(effectsPicture(effects), scale.point(185 - 500, 720), kEffectsTag);
    musicItem_ = makeItem(musicPicture(music), scale.point(820 + 500, 720), kMusicTag);
    playItem_ = makeItem("main_PLAY.png", scale.point(468.063324f, 142.348328f), kPlayTag);

    if (effectsItem_) effectsItem_->runAction(MoveBy::create(0.5f, Vec2(500 * scale.sx, 0)));
    if (musicItem_) {
        // With sx = 1 and an inset of 120 the move is -500 + 120 = -380, so the button starts at
        // 1320 and stops at 940, not 820.
        musicItem_->runAction(MoveBy::create(0.5f, Vec2(-500 * scale.sx + static_cast<float>(I5_Width), 0)));
    }
    if (playItem_) {
        // Anchored at the middle of its lower edge, the button swings about its foot, and its
        // position refers to that point. The four turns add up to zero, so repeating them causes
        // no drift.
        playItem_->setAnchorPoint(Vec2(0.5f, 0));
        // Positive angles turn clockwise.
        playItem_->runAction(RepeatForever::create(Sequence::create(RotateBy::create(0.3f, -2),
                                                                    RotateBy::create(0.3f, 2),
                                                                    RotateBy::create(0.3f, 2),
                                                                    RotateBy::create(0.3f, -2))));
    }

    menu_ = Menu::create();
    menu_->setPosition(Vec2(0, 0));
    for (MenuItemImage* item : {languageItem_, effectsItem_, musicItem_, playItem_}) {
        if (item) menu_->addChild(item);
    }
    menu_->setEnabled(false);
    addChild(menu_, 5);
}

void MainScreen::startTimers() {
    for (const Timer& timer : kTimers) {
        if (timer.interval == 0) {
            scheduleOnce(timer.callback, timer.delay);
        } else {
            schedule(timer.callback, timer.interval, kRepeatForever, timer.delay);
        }
    }
}

// While the layer runs an action (the opening voice, the play button's wait) nothing answers.
bool MainScreen::isBusy() const {
    // Counts actions on the layer only; the endless actions of the title, the play button and the
    // big firefly do not make it busy.
    return getNumberOfRunningActions() > 0;
}

void MainScreen::char_Random_Anim(float) {
    // A tick is skipped while the owl's own delay from the last idle still runs, or while a tap
    // has its opacity at 254.
    if (!owl_ || owl_->getNumberOfRunningActions() > 0 || owl_->getOpacity() != kReady) return;
    const OwlIdle& idle = kOwlIdles[random32() % 10];
    if (idle.atOnce) {
        owl_->setAnimation(0, idle.animation, false);
    } else {
        owl_->addAnimation(0, idle.animation, false, 0);
    }
    // The delay moves nothing; it marks the owl as occupied for the length of the chosen animation
    // plus the Idle that follows, so timer ticks every 1.5 s cannot pile up animations.
    owl_->runAction(DelayTime::create(GetAnimationDuration(owl_, idle.animation) + GetAnimationDuration(owl_, "Idle")));
    owl_->addAnimation(0, "Idle", false, 0);
}

void MainScreen::PlayTitle(float) {
    // Both the timer and a tap on the title come here. A voice started at 1.0 s shuts the gate
    // until 5.0 s, and calls in between are dropped.
    if (!titleVoiceGate_) return;
    AudioEngine::getInstance()->playEffect(kTitleVoice);
    titleVoiceGate_ = false;
    scheduleOnce(&MainScreen::ResetTimer, kTitleVoiceGap);
}

void MainScreen::ResetTimer(float) {
    titleVoiceGate_ = true;
}

// The title screen only raises the music that the level map started; it never starts it.
void MainScreen::StartMusic(float) {
    if (music == 1) AudioEngine::getInstance()->setBackgroundMusicVolume(1.0f);
}

void MainScreen::RandomButtonEffect(float) {
    // Of the four draws, 0 picks music, 2 picks effects, and 1 and 3 leave both at rest. The jump
    // has no offset, so the button lands where it began.
    const uint32_t draw = random32() % 4;
    MenuItemImage* item = draw == 0 ? musicItem_ : draw == 2 ? effectsItem_ : nullptr;
    if (item) item->runAction(JumpBy::create(1.0f, Vec2(0, 0), 10, 1));
}

void MainScreen::EnabledView(float) {
    // The menu reacts from 2.0 s, but ButtonAction still refuses while the opening voice keeps the
    // layer busy.
    if (menu_) menu_->setEnabled(true);
    setTouchEnabled(true);
}

void MainScreen::show_more(float) {
    demoClass::LuneskPromotion_ShowHomeScreenPopup(true);
    demoClass::LuneskPromotion_ShowMoreButton();
}

void MainScreen::TouchOn(float) {
    setTouchEnabled(true);
}

void MainScreen::TouchOff() {
    setTouchEnabled(false);
}

void MainScreen::EnableKeyBack(float) {
    if (keyListener_) keyListener_->setEnabled(true);
}

bool MainScreen::onTouchesBegan(Touch* touch, Event*) {
    // Converting to the layer's own space undoes its 0.8 squeeze, so the point can be compared
    // with the children's bounding boxes.
    touchPoint_ = convertToNodeSpace(touch->getLocation());
    if (isBusy()) return true;
    // Exactly one action means just the endless bob is left; during the entry drop or a tap's
    // wiggle there are two, and the title does not respond. It is tested before the owl, so it
    // wins where they overlap.
    if (title_ && title_->getBoundingBox().containsPoint(touchPoint_) && title_->getNumberOfRunningActions() == 1) {
        tapTitle();
    } else if (owl_ && owl_->getBoundingBox().containsPoint(touchPoint_) && owl_->getOpacity() == kReady) {
        tapOwl();
    }
    return true;
}

void MainScreen::tapTitle() {
    PlayTitle(0);
    // The relative turns end at -2 + 2 + 2 = 2 degrees, and the last one goes to an absolute 0, so
    // small errors cannot build up over many taps.
    title_->runAction(Sequence::create(RotateBy::create(0.5f, -2), RotateBy::create(0.5f, 2), RotateBy::create(0.5f, 2),
                                       RotateTo::create(0.5f, 0)));
    AudioEngine::getInstance()->playEffect(kOpeningVoice);
}

void MainScreen::tapOwl() {
    // Blocks further taps and idle ticks until the zero-length fade below restores 255, after the
    // Tap and Idle animations have had their time.
    owl_->setOpacity(kPressed);
    owl_->setAnimation(0, "Tap", false);
    owl_->addAnimation(0, "Idle", false, 0);
    const float reaction = GetAnimationDuration(owl_, "Tap") + GetAnimationDuration(owl_, "Idle");
    owl_->runAction(Sequence::create(DelayTime::create(reaction), FadeTo::create(0, kReady)));
    AudioEngine::getInstance()->playEffect("Owl Tap.mp3");
}

void MainScreen::onTouchesMoved(Touch* touch, Event*) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
}

void MainScreen::onTouchesEnded(Touch* touch, Event*) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
    if (isBusy()) return;
    log(LogPriority::Debug, "MainScreen", "touch ended at %.1f, %.1f", touchPoint_.x, touchPoint_.y);
}

void MainScreen::ButtonAction(Ref* sender) {
    if (isBusy() || isMultiLanguagePopupOpen) return;
    // isBusy covers just the one-second wait after play is pressed; the opacity of 254 keeps the
    // buttons dead through the fade that follows.
    if (playItem_ && playItem_->getOpacity() == kPressed) return;
    const auto* item = static_cast<MenuItemImage*>(sender);
    switch (item->getTag()) {
    case kLanguageTag: openLanguagePicker(); break;
    case kEffectsTag: switchEffects(); break;
    case kMusicTag: switchMusic(); break;
    case kPlayTag: play(); break;
    default: break;
    }
}

// The leading :: selects the global function; without it the method would call itself without end.
void MainScreen::TapSound() {
    ::TapSound();
}

void MainScreen::pressEffect(MenuItemImage* item) const {
    if (!item) return;
    const DesignScale scale = designScale();
    // Ends on the absolute design scale, not on the scale found at the start, so quick repeated
    // presses cannot leave the button shrunken.
    item->runAction(Sequence::create(ScaleTo::create(0.2f, 0.8f * scale.sx, 0.8f * scale.sy),
                                     ScaleTo::create(0.2f, scale.sx, scale.sy)));
}

void MainScreen::openLanguagePicker() {
    demoClass::LuneskPromotion_HideMoreButton();
    TapSound();
    pressEffect(languageItem_);
    LanguageSelection* picker = LanguageSelection::create();
    if (!picker) return;
    addChild(picker, kLanguagePickerZ, kLanguagePickerTag);
    picker->setScale(0);
    picker->runAction(Sequence::create(DelayTime::create(0.3f), ScaleTo::create(0, 1.0f)));
}

// The switches live for the process only; nothing stores them.
void MainScreen::switchEffects() {
    flipSwitch(effectsItem_, effects, effectsPicture, &AudioEngine::setEffectsVolume);
}

void MainScreen::switchMusic() {
    flipSwitch(musicItem_, music, musicPicture, &AudioEngine::setBackgroundMusicVolume);
}

// The button sound starts before the switch changes, so it is heard at the old volume.
void MainScreen::flipSwitch(MenuItemImage* item, int& on, const char* (*picture)(int),
                            void (AudioEngine::*setVolume)(float)) {
    TapSound();
    pressEffect(item);
    // Any value but 1 counts as off and turns to 1. With effects at 1, the result is 0, the
    // picture main_MICOF.png and volume 0.
    on = on == 1 ? 0 : 1;
    setBothPictures(item, picture(on));
    (AudioEngine::getInstance()->*setVolume)(on == 1 ? 1.0f : 0.0f);
}

void MainScreen::play() {
    const DesignScale scale = designScale();
    playItem_->setOpacity(kPressed);
    setTouchEnabled(false);
    AudioEngine::getInstance()->playEffect("particle 1.mp3");
    addScaledParticles(this, "play_particle.plist", scale.point(475, 250), 10000, fullScale(scale));
    runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create([this] { OpenLevelScreen(); })));
}

// A map that could not be built leaves the title as it was before the play button.
void MainScreen::OpenLevelScreen() {
    demoClass::LuneskPromotion_HideMoreButton();
    if (fadeToScene(1.0f, LevelScreen::scene())) return;
    if (playItem_) playItem_->setOpacity(kReady);
    setTouchEnabled(true);
}

void MainScreen::onKeyReleased(KeyCode key, Event*) {
    if (key != KeyCode::Back) return;
    if (!keyListener_ || !keyListener_->isEnabled()) return;
    // With the picker open, Back closes it and goes no further, and the More button hidden by
    // openLanguagePicker returns.
    if (getChildByTag(kLanguagePickerTag)) {
        removeChildByTag(kLanguagePickerTag, true);
        demoClass::LuneskPromotion_ShowMoreButton();
        demoClass::LuneskPromotion_ShowHomeScreenPopup(true);
        return;
    }
    demoClass::getInstance();
}

void MainScreen::Share_Method() {
    if (saveScreenshot(this)) demoClass::Open_Share_Sheet();
}

// The original played an effect with no file name here: there is no sound to play.
void MainScreen::EntrySound() {}
