/*
 * Loads one or two skeletons from the same files and sends animation calls to both, so a figure
 * and its copy stay in step. The copy is a child of the body, so moving or scaling the body
 * carries it along. The set, add and clear calls loop over the two pointers and skip a null one,
 * which lets levels without doubling use the same code.
 */
#include "levels/DoubledFigure.h"

#include "engine/Actions.h"
#include "engine/SkeletonAnimation.h"
#include "kit/SetAnimation.h"
#include "levels/LevelScene.h"

namespace {

constexpr int kTrack = LevelScene::kAnimationTrack;

} // namespace

DoubledFigure DoubledFigure::load(const char* json, const char* atlas, bool doubled) {
    DoubledFigure figure;
    figure.body = engine::SkeletonAnimation::createWithFile(json, atlas, 1.0f);
    if (!figure.body || !doubled) return figure;
    figure.copy = engine::SkeletonAnimation::createWithFile(json, atlas, 1.0f);
    if (!figure.copy) return figure;
    figure.copy->setToSetupPose();
    figure.copy->setPosition(kCopyOffset);
    figure.body->addChild(figure.copy, kCopyZOrder);
    return figure;
}

void DoubledFigure::set(const char* name, bool loop) const {
    for (engine::SkeletonAnimation* skeleton : {body, copy}) {
        if (skeleton) skeleton->setAnimation(kTrack, name, loop);
    }
}

void DoubledFigure::add(const char* name, bool loop) const {
    for (engine::SkeletonAnimation* skeleton : {body, copy}) {
        if (skeleton) skeleton->addAnimation(kTrack, name, loop);
    }
}

void DoubledFigure::add(std::initializer_list<const char*> names, bool loop) const {
    // Names queue in list order, each on both skeletons; with loop true every entry is queued as
    // looping, not just the last.
    for (const char* name : names) add(name, loop);
}

void DoubledFigure::clear() const {
    for (engine::SkeletonAnimation* skeleton : {body, copy}) {
        if (skeleton) skeleton->clearTracks();
    }
}

void DoubledFigure::setBodyOnly(const char* name, bool loop) const {
    if (body) body->setAnimation(kTrack, name, loop);
}

float DoubledFigure::length(std::initializer_list<const char*> names) const {
    // Measured on the body alone.
    return LevelScene::animationsLength(body, names);
}

engine::FiniteTimeAction* DoubledFigure::setStep(const char* name, bool loop) const {
    return engine::Spawn::create(SetAnimation::create(body, name, loop), SetAnimation::create(copy, name, loop));
}
