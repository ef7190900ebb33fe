/*
 * Drives the single hippo skeleton: places it at a design point, switches its reactions, sets its
 * blanket's alpha and answers length and hit tests. Both play and run first drop the running
 * actions and tracks, and playThen hands its steps to run. The sleep fade works apart from the
 * skeleton, on the pop-up and particles the room hands in.
 */
#include "levels/HippoFigure.h"

#include "engine/Actions.h"
#include "engine/ParticleSystem.h"
#include "engine/Skeleton.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "kit/Globals.h"
#include "kit/Helpers.h"
#include "kit/SetAnimation.h"
#include "levels/LevelScene.h"

HippoFigure HippoFigure::load(engine::Node* parent, engine::Vec2 designPoint) {
    HippoFigure hippo;
    const DesignScale design = designScale();
    hippo.body = createSkeletonAnimation(parent, kJson, kAtlas, 1.0f, design.point(designPoint.x, designPoint.y),
                                         kZOrder);
    if (hippo.body) hippo.body->setScale(kScale * design.sx, kScale * design.sy);
    return hippo;
}

void HippoFigure::play(const char* name, bool loop) const {
    if (!body) return;
    // An earlier playThen may still hold its second step; left running, it would replace this
    // animation later.
    body->stopAllActions();
    body->clearTracks();
    body->setAnimation(LevelScene::kAnimationTrack, name, loop);
}

void HippoFigure::run(engine::Action* steps) const {
    if (!body) return;
    body->stopAllActions();
    body->clearTracks();
    body->runAction(steps);
}

void HippoFigure::playThen(const char* first, const char* then) const {
    if (!body) return;
    // With a first animation of 2 s, the delay holds for 2 s and then the loop starts; the body
    // counts as busy meanwhile.
    run(engine::Sequence::create(SetAnimation::create(body, first, false), engine::DelayTime::create(length(first)),
                                 SetAnimation::create(body, then, true)));
}

void HippoFigure::setBlanketAlpha(float alpha) const {
    if (!body) return;
    if (engine::SkeletonSlot* slot = body->findSlot(kBlanketSlot)) slot->color.a = alpha;
}

float HippoFigure::length(const char* name) const {
    return body ? GetAnimationDuration(body, name) : 0;
}

bool HippoFigure::contains(engine::Vec2 point) const {
    return body && body->getBoundingBox().containsPoint(point);
}

void hippo_room::fadeInSleep(engine::Sprite* popup, engine::ParticleSystemQuad* sleepZ) {
    if (popup) {
        popup->stopAllActions();
        // Show comes before the fade, as a hidden sprite would fade in unseen; the fade ends 0.5 +
        // 2 = 2.5 s after the call.
        popup->runAction(engine::Sequence::create(engine::DelayTime::create(kPopupDelay), engine::Show::create(),
                                                  engine::FadeIn::create(kPopupFade)));
    }
    if (!sleepZ) return;
    sleepZ->resetSystem();
    sleepZ->runAction(engine::Sequence::create(engine::DelayTime::create(kSleepZDelay), engine::Show::create()));
}
