/*
 * Holds an ordered list of sprite frames and a reference to each: addSpriteFrame retains, the
 * destructor releases. A frame added twice is retained twice, so the counts match.
 */
#include "engine/Sprite.h"

namespace engine {

Animation* Animation::create() { return createAutoreleased<Animation>(); }

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit) {
    Animation* animation = create();
    for (SpriteFrame* frame : frames) animation->addSpriteFrame(frame);
    animation->setDelayPerUnit(delayPerUnit);
    return animation;
}

Animation::~Animation() {
    for (SpriteFrame* frame : frames_) frame->release();
}

void Animation::addSpriteFrameWithFile(const std::string& file) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    // A file that gives no texture adds no frame, so the list may be shorter than the number of
    // calls.
    if (!texture) return;
    const Size size = texture->getContentSize();
    addSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(0, 0, size.width, size.height)));
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    frame->retain();
    frames_.push_back(frame);
}

} // namespace engine
