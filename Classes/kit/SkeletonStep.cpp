/*
 * Stores what a zero-length skeleton step needs, turning a null name into an empty string, since
 * std::string cannot take null.
 */
#include "kit/SkeletonStep.h"

using namespace engine;

bool SkeletonStep::initWithAniamtion(SkeletonAnimation* skeleton, const char* name, bool loop) {
    initWithDuration(0);
    skeleton_ = skeleton;
    name_ = name ? name : "";
    loop_ = loop;
    return true;
}

void SkeletonStep::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
}
