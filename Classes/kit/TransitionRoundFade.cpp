/*
 * Runs a scene change in two equal halves behind one picture. create refuses a null scene, onEnter
 * hides the incoming scene and starts the timeline, and onExit takes the picture away again. The
 * scenes swap at the midpoint, and finish has to be the last step because it ends the transition.
 */
#include "kit/TransitionRoundFade.h"

#include <new>

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Sprite.h"

using namespace engine;

TransitionRoundFade* TransitionRoundFade::create(float duration, Scene* scene) {
    return create(duration, scene, colors::kBlack);
}

// A null scene means the caller's factory failed; the change is refused and the game stays
// where it is (the director ignores a null scene).
TransitionRoundFade* TransitionRoundFade::create(float duration, Scene* scene, const Color3B& color) {
    if (!scene) {
        log(LogPriority::Warn, "TransitionRoundFade", "no scene to change to; the change is skipped");
        return nullptr;
    }
    auto* transition = new (std::nothrow) TransitionRoundFade();
    if (!transition) return nullptr;
    transition->initWithDuration(duration, scene, color);
    transition->autorelease();
    return transition;
}

bool TransitionRoundFade::initWithDuration(float duration, Scene* scene, const Color3B& color) {
    if (TransitionScene::initWithDuration(duration, scene)) color_ = {color.r, color.g, color.b, 0};
    return true;
}

bool TransitionRoundFade::initWithDuration(float duration, Scene* scene) {
    return initWithDuration(duration, scene, colors::kBlack);
}

void TransitionRoundFade::onEnter() {
    TransitionScene::onEnter();

    // For a duration of 1 second the swap falls at 0.5 and the finish at 1.0, with or without the
    // picture.
    const float half = duration_ / 2;
    // The callbacks hold a bare this; they run on the transition or on its own child picture.
    auto* swap = CallFunc::create([this] { hideOutShowIn(); });
    auto* done = CallFunc::create([this] { finish(); });
    // The incoming scene must stay unseen until hideOutShowIn, or it would show during the first
    // half.
    if (inScene_) inScene_->setVisible(false);

    const Size win = Director::getInstance()->getWinSize();
    Sprite* picture = Sprite::create(kPicture);
    if (!picture) {
        // Without its picture the change still has to happen, on the same timeline.
        runAction(Sequence::create(DelayTime::create(half), swap, DelayTime::create(half), done));
        return;
    }
    picture->setPosition(win.width / 2, win.height / 2);
    // ScaleTo starts from the current scale, so the large size has to be set before the shrinking
    // begins.
    picture->setScale(kLargeScale);
    addChild(picture, kPictureZOrder, kPictureTag);
    picture->runAction(Sequence::create(ScaleTo::create(half, kSmallScale), swap, ScaleTo::create(half, kLargeScale),
                                        done));
}

void TransitionRoundFade::onExit() {
    TransitionScene::onExit();
    // The picture is found by its tag, so no pointer to it has to be kept between onEnter and
    // onExit.
    removeChildByTag(kPictureTag);
}
