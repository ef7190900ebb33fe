/*
 * Builds autoreleased frames that pair a retained texture with a rectangle of it; the file variant
 * gets its texture from TextureCache and ends in createWithTexture.
 */
#include "engine/Sprite.h"

namespace engine {

SpriteFrame* SpriteFrame::create(const std::string& file, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    return texture ? createWithTexture(texture, rect) : nullptr;
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    if (!texture) return nullptr;
    auto* frame = new SpriteFrame();
    frame->initWithTexture(texture, rect);
    frame->autorelease();
    return frame;
}

SpriteFrame::~SpriteFrame() {
    if (texture_) texture_->release();
}

bool SpriteFrame::initWithTexture(Texture2D* texture, const Rect& rect) {
    // Retained before the old one is released, so passing the texture already held cannot destroy
    // it.
    texture->retain();
    if (texture_) texture_->release();
    texture_ = texture;
    rect_ = rect;
    return true;
}

} // namespace engine
