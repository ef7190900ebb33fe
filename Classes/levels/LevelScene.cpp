/*
 * Builds a level in a fixed order and controls when it takes input and how it hands over to the
 * next scene. The overlays are made first, then the level's scene and its intro or replay state,
 * and last the layer is squeezed and its listeners attached. Input is switched on the director's
 * dispatcher, so a lock reaches beyond this layer, and a timer gives it back. Leaves pass through
 * claimLeave, end the timers and then call fadeTo, which undoes the claim if the scene change
 * fails. The leaving flag also stops late timer calls from switching input on again.
 */
#include "levels/LevelScene.h"

#include <algorithm>
#include <cmath>

#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Scheduler.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "kit/Globals.h"
#include "kit/Helpers.h"
#include "kit/HintAnimation.h"
#include "kit/ParticleSetup.h"
#include "kit/TagChange.h"
#include "kit/SceneWith.h"
#include "kit/demoClass.h"
#include "menus/LevelScreen.h"
#include "menus/ScreenListeners.h"
#include "menus/SettingPanal.h"

using engine::Director;
using engine::Vec2;

namespace {

engine::EventDispatcher* dispatcher() {
    return Director::getInstance()->getEventDispatcher();
}

} // namespace

LevelScene::~LevelScene() {
    if (frame.panelGlobal && *frame.panelGlobal == panel) *frame.panelGlobal = nullptr;
    if (frame.celebrationGlobal && *frame.celebrationGlobal == celebration) *frame.celebrationGlobal = nullptr;
}

bool LevelScene::init() {
    if (!Layer::init()) return false;
    // Read once, before anything is built: a flag set later, during play, does not change which
    // state this layer was built in.
    finishedAtBuild = frame.finishedFlag && frame.finishedFlag();
    buildFrameHead();
    buildScene();
    if (finishedAtBuild) {
        buildReplayState();
    } else {
        buildIntro();
    }
    buildFrameTail();
    return true;
}

void LevelScene::onExitTransitionDidStart() {
    Layer::onExitTransitionDidStart();
    endSoundLoops();
}

void LevelScene::buildFrameHead() {
    demoClass::LuneskPromotion_ShowHomeScreenPopup(false);
    if (frame.level != 0) which_level = frame.level;
    if (frame.layerTouchSwitch) setTouchEnabled(true);

    panel = SettingPanal::create();
    if (frame.panelGlobal) *frame.panelGlobal = panel;
    if (panel) {
        addChild(panel, kPanelZOrder);
        if (isIphone5) {
            const bool toEdge = frame.panelShift == PanelShift::ToLeftEdge;
            // ToLeftEdge ignores the present position, while FiftyLeft subtracts from it: a panel
            // at x = 20 goes to -30 either way, one at 100 goes to -30 or to 50.
            panel->setPositionX(toEdge ? kPanelLeftEdgeX : panel->getPositionX() - kPanelShift);
        }
    }

    scheduleOnce(&LevelScene::startKeyBack, kKeypadDelay);

    celebration = ParticleSetup::create();
    if (frame.celebrationGlobal) *frame.celebrationGlobal = celebration;
    if (celebration) addChild(celebration, frame.celebrationZOrder);

    if (frame.hintZOrder != kNoHint) {
        hintLayer = HintAnimation::create();
        if (hintLayer) addChild(hintLayer, frame.hintZOrder);
    }

    if (frame.edgeInset != kInsetUnchanged) I5_Width = frame.edgeInset;
}

void LevelScene::buildFrameTail() {
    setScaleX(kLayerWideScaleX);
    widenPictures();
    keyListener = listenForKeys(this);
    scheduleOnce(&LevelScene::EnableKeyBack, kKeyListenerDelay);
    addTouchListener();
}

void LevelScene::addTouchListener() {
    touchListener = engine::EventListenerTouchOneByOne::create();
    touchListener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        storeTouch(touch);
        return onTouchesBegan(touch, event);
    };
    touchListener->onTouchMoved = [this](engine::Touch* touch, engine::Event* event) {
        storeTouch(touch);
        onTouchesMoved(touch, event);
    };
    touchListener->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) {
        storeTouch(touch);
        engine::log(engine::LogPriority::Debug, "level", "touch ended at %d, %d",
                    static_cast<int>(std::lround(touchLocation.x)), static_cast<int>(std::lround(touchLocation.y)));
        onTouchesEnded(touch, event);
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(touchListener, this);
}

void LevelScene::storeTouch(engine::Touch* touch) {
    // Converting to the layer's own space undoes its 0.8 squeeze, so the stored point can be
    // compared directly with the positions of the layer's children.
    touchLocation = convertToNodeSpace(engine::convertToGL(touch->getLocationInView()));
}

bool LevelScene::onTouchesBegan(engine::Touch*, engine::Event*) {
    return true;
}

void LevelScene::onTouchesMoved(engine::Touch*, engine::Event*) {}

void LevelScene::onTouchesEnded(engine::Touch*, engine::Event*) {}

void LevelScene::onKeyReleased(engine::KeyCode key, engine::Event*) {
    if (key != engine::KeyCode::Back) return;
    leaveToMap(kBackKeyFade);
}

void LevelScene::startKeyBack(float) {
    if (leaving) return;
    setKeypadEnabled(true);
}

void LevelScene::EnableKeyBack(float) {
    if (leaving || !keyListener) return;
    keyListener->setEnabled(true);
}

void LevelScene::setTouchOn(float) {
    // A leave hands input over to the next scene's transition.
    if (leaving) return;
    dispatcher()->setEnabled(true);
}

void LevelScene::scheduleUnlock(float seconds) {
    // A pending unlock keeps its time when scheduled again.
    if (!isScheduled(&LevelScene::setTouchOn)) unlockDue = schedulerTime() + seconds;
    scheduleOnce(&LevelScene::setTouchOn, seconds);
}

void LevelScene::relockInput(float seconds) {
    cancelPending(&LevelScene::setTouchOn);
    lockInput(seconds);
}

void LevelScene::stopTimersKeepingUnlock() {
    const bool unlockPending = isScheduled(&LevelScene::setTouchOn);
    // Both values must be taken before the timers go. An unlock due at 12 is armed again for 1.5 s
    // when the time is 10.5; an overdue one is clamped to 0.
    const double left = unlockDue - schedulerTime();
    unscheduleAllCallbacks();
    if (unlockPending) scheduleUnlock(static_cast<float>(std::max(left, 0.0)));
}

double LevelScene::schedulerTime() {
    return Director::getInstance()->getScheduler()->getTime();
}

void LevelScene::lockInput(float seconds) {
    dispatcher()->setEnabled(false);
    scheduleUnlock(seconds);
}

engine::DelayTime* LevelScene::wait(float seconds) {
    return engine::DelayTime::create(seconds);
}

void LevelScene::switchInputOff() {
    dispatcher()->setEnabled(false);
}

bool LevelScene::claimLeave() {
    // The back key arrives twice from 2.0 s on, and the panel's menu button may already have
    // asked for the map: only the first request may build a scene.
    if (leaving || Director::getInstance()->isSceneChangePending()) return false;
    leaving = true;
    return true;
}

// A pending unlock goes with the other timers, so it cannot switch input back on in the middle of
// a fade.
void LevelScene::endLevelTimers() {
    dispatcher()->setEnabled(false);
    unscheduleAllCallbacks();
}

void LevelScene::endLevelTimersAndSounds() {
    endLevelTimers();
    engine::AudioEngine::getInstance()->stopAllEffects();
    // Actions on the level's nodes may still be running; stopping the present effects alone would
    // let their later sound steps start new ones.
    cutSoundSteps();
}

void LevelScene::cutSoundSteps() {
    soundsCut = true;
}

void LevelScene::giveSoundsBack() {
    soundsCut = false;
}

void LevelScene::leaveToMap(float fade) {
    leaveToScene(&LevelScreen::scene, fade, LeaveCuts::Everything);
}

void LevelScene::leaveToScene(SceneFactory next, float fade, LeaveCuts cuts) {
    // A refused request must return before anything is stopped, or a second key press would cut
    // into the leave under way.
    if (!claimLeave()) return;
    if (cuts != LeaveCuts::Nothing) stopAllActions();
    if (cuts == LeaveCuts::Everything) {
        // Only Everything reaches this node; LayerActionsAndEffects leaves its actions running
        // into the fade, though their sound steps are cut.
        if (engine::Node* node = backKeyNode()) node->stopAllActions();
    }
    setKeypadEnabled(false);
    if (cuts == LeaveCuts::Nothing) {
        endLevelTimers();
    } else {
        endLevelTimersAndSounds();
    }
    fadeTo(next, fade);
}

// Unlike leaveToScene, this leaves actions and the keypad alone; a back key during the fade is
// turned away by claimLeave. With navigateStopsEffects false, sounds are neither stopped nor cut.
void LevelScene::navigateToMap(float fade) {
    if (!claimLeave()) return;
    if (frame.finale.navigateStopsEffects) {
        endLevelTimersAndSounds();
    } else {
        endLevelTimers();
    }
    fadeTo(&LevelScreen::scene, fade);
}

// A scene that could not be built keeps the player in the level, its timers ended but its input on.
void LevelScene::fadeTo(SceneFactory next, float fade) {
    // The next scene is built only now, when the old timers are gone. On failure the pending
    // unlock is gone too, so dispatch must be enabled here, and both back-key paths open at once
    // without their starting delays.
    if (fadeToScene(fade, next())) return;
    leaving = false;
    giveSoundsBack();
    dispatcher()->setEnabled(true);
    setKeypadEnabled(true);
    if (keyListener) keyListener->setEnabled(true);
}

void LevelScene::startFireworks() {
    startFireworks(frame.finale.fireworksDelay);
}

void LevelScene::startFireworks(float delay) {
    if (!celebration) return;
    celebration->ResetParticle(true, designScale().point(kFireworksPoint.x, kFireworksPoint.y), delay);
}

void LevelScene::fadeInPopup(engine::Sprite* popup) const {
    if (!popup) return;
    engine::FiniteTimeAction* fade = engine::FadeIn::create(frame.finale.popupFade);
    // Without a delay there is no Show step, so the pop-up must already be visible. With a delay
    // of 0.5 and a fade of 2, it is fully shown 2.5 s after the call.
    if (frame.finale.popupDelay <= 0) {
        popup->runAction(fade);
        return;
    }
    popup->runAction(engine::Sequence::create(engine::DelayTime::create(frame.finale.popupDelay),
                                              engine::Show::create(), fade));
}

void LevelScene::fadeInReplayPopup(engine::Sprite* popup) const {
    if (popup) popup->runAction(engine::FadeIn::create(frame.finale.replayPopupFade));
}

void LevelScene::leaveFinished() {
    if (frame.finale.leave == FinishLeave::Navigate) {
        navigateToMap(frame.finale.leaveFade);
        return;
    }
    leaveToMap(frame.finale.leaveFade);
}

bool LevelScene::isBusy(const engine::Node* node) {
    return node && node->getNumberOfRunningActions() > 0;
}

void LevelScene::holdBusy(engine::Node* node, float seconds) {
    // Holds overlap rather than add up: 2 s and 3 s started together keep the node busy for 3 s.
    // Stopping the node's actions ends the hold early.
    if (node) node->runAction(engine::DelayTime::create(seconds));
}

float LevelScene::animationsLength(engine::SkeletonAnimation* skeleton, std::initializer_list<const char*> names) {
    if (!skeleton) return 0;
    float total = 0;
    for (const char* name : names) total += GetAnimationDuration(skeleton, name);
    return total;
}

void LevelScene::tagAfter(engine::Node* node, float seconds, unsigned tag) {
    if (!node) return;
    // The node is busy during the wait, and stopping its actions before the end also drops the tag
    // change.
    node->runAction(engine::Sequence::create(engine::DelayTime::create(seconds), TagChange::create(tag)));
}

engine::Sprite* LevelScene::addPicture(engine::Node* parent, const char* file, Vec2 position, Vec2 scale, int z) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    if (!sprite || !parent) return nullptr;
    sprite->setPosition(position);
    sprite->setScale(scale.x, scale.y);
    parent->addChild(sprite, z);
    return sprite;
}

engine::ParticleSystemQuad* LevelScene::addParticles(engine::Node* parent, const char* file, Vec2 position,
                                                     Vec2 scale, int z, bool running) {
    engine::ParticleSystemQuad* particles = engine::ParticleSystemQuad::create(file);
    if (!particles || !parent) return nullptr;
    particles->setPosition(position);
    particles->setScale(scale.x, scale.y);
    parent->addChild(particles, z);
    // Stopping ends emission but keeps the node, so restartParticles can start it later.
    if (!running) particles->stopSystem();
    return particles;
}

void LevelScene::widenX(engine::Node* node, float factor) {
    // Replaces the x scale and leaves y as it is. Under the layer's 0.8, a factor of 1.3 shows as
    // 1.3 * 0.8 = 1.04 of the design scale.
    if (node) node->setScaleX(factor * designScale().sx);
}

void LevelScene::setPicture(engine::Sprite* sprite, const char* file) {
    if (!sprite) return;
    engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(file);
    if (!texture) return;
    const engine::Size size = texture->getContentSize();
    sprite->setTexture(texture);
    // Changing the texture alone keeps the old rectangle; a picture 300 wide put in place of one
    // 200 wide would be shown cut off.
    sprite->setTextureRect(engine::Rect(0, 0, size.width, size.height));
}

unsigned LevelScene::playEffect(const char* file) {
    return engine::AudioEngine::getInstance()->playEffect(file);
}

unsigned LevelScene::playLoopedEffect(const char* file) {
    // The caller must keep the id, as stopEffect needs it to end the loop.
    return engine::AudioEngine::getInstance()->playEffect(file, true);
}

void LevelScene::stopEffect(unsigned id) {
    if (id == kNoSound) return;
    engine::AudioEngine::getInstance()->stopEffect(id);
}

Vec2 LevelScene::designScaleVec() {
    const DesignScale scale = designScale();
    return {scale.sx, scale.sy};
}

Vec2 LevelScene::scaled(Vec2 scale, float factor) {
    return {scale.x * factor, scale.y * factor};
}

void LevelScene::restartParticles(engine::ParticleSystemQuad* particles) {
    if (particles) particles->resetSystem();
}

void LevelScene::stopParticles(engine::ParticleSystemQuad* particles) {
    if (particles) particles->stopSystem();
}
