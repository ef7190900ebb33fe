/*
 * Draws a rectangle of a texture as one quad in the node's space. The factories that take a file,
 * texture or frame go through makeSprite, and the init variants all narrow down to the one with a
 * texture and a rectangle, which sets up the node before it stores either. The sprite holds a
 * reference on texture_ from setTexture until the texture is replaced or the sprite is destroyed.
 * rect_ picks the texels and contentSize_ gives the size of the quad, so draw reads both.
 */
#include "engine/Sprite.h"

#include "engine/Renderer.h"

namespace engine {
namespace {

Rect wholeTexture(const Texture2D* texture) {
    const Size size = texture->getContentSize();
    return Rect(0, 0, size.width, size.height);
}

} // namespace

Sprite* Sprite::create() { return createAutoreleased<Sprite>(); }

namespace {

// create() for the init variants that can fail.
template <class Init>
Sprite* makeSprite(Init init) {
    auto* sprite = new (std::nothrow) Sprite();
    if (!sprite) return nullptr;
    if (!init(*sprite)) {
        delete sprite;
        return nullptr;
    }
    // Autoreleased only after the init succeeds: a sprite already in the pool could not be deleted
    // above without the pool releasing it again.
    sprite->autorelease();
    return sprite;
}

} // namespace

Sprite* Sprite::create(const std::string& file) {
    return makeSprite([&](Sprite& s) { return s.initWithFile(file); });
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    return makeSprite([&](Sprite& s) { return s.initWithFile(file, rect); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return makeSprite([&](Sprite& s) { return s.initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    return makeSprite([&](Sprite& s) { return s.initWithTexture(texture, rect); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return makeSprite([&](Sprite& s) { return s.initWithSpriteFrame(frame); });
}

Sprite::~Sprite() {
    if (texture_) texture_->release();
}

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    return texture && initWithTexture(texture);
}

bool Sprite::initWithFile(const std::string& file, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    return texture && initWithTexture(texture, rect);
}

// The null test has to come first, as wholeTexture reads the texture's size.
bool Sprite::initWithTexture(Texture2D* texture) { return texture && initWithTexture(texture, wholeTexture(texture)); }

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) {
    if (!texture || !init()) return false;
    setTexture(texture);
    setTextureRect(rect);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    return frame && initWithTexture(frame->getTexture(), frame->getRect());
}

// Null is allowed and leaves the sprite drawing nothing. rect_ and the content size stay as they
// were, so a texture of another layout needs setTextureRect as well.
void Sprite::setTexture(Texture2D* texture) {
    if (texture == texture_) return;
    if (texture) texture->retain();
    if (texture_) texture_->release();
    texture_ = texture;
}

void Sprite::setTextureRect(const Rect& rect) {
    rect_ = rect;
    setContentSize(rect.size);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    setTexture(frame->getTexture());
    setTextureRect(frame->getRect());
}

// Makes a new autoreleased frame on each call, so two results for an unchanged sprite are
// different pointers.
SpriteFrame* Sprite::getSpriteFrame() const { return texture_ ? SpriteFrame::createWithTexture(texture_, rect_) : nullptr; }

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!texture_ || rect_.isEmpty() || opacity_ == 0) return;
    const float texWidth = static_cast<float>(texture_->getPixelsWide());
    const float texHeight = static_cast<float>(texture_->getPixelsHigh());
    if (texWidth <= 0 || texHeight <= 0) return;

    // The rectangle is in the picture's own pixels, y down from its top row.
    float left = rect_.getMinX() / texWidth, right = rect_.getMaxX() / texWidth;
    // With a texture 256 pixels high, a rectangle at y 64 of height 32 gives top 0.25 and bottom
    // 0.375.
    float top = rect_.getMinY() / texHeight, bottom = rect_.getMaxY() / texHeight;
    // Only the texture coordinates are swapped: the corners stay put, so the picture is mirrored
    // within the same outline.
    if (flippedX_) std::swap(left, right);
    if (flippedY_) std::swap(top, bottom);

    const float w = contentSize_.width, h = contentSize_.height;
    const Color4B colour{color_.r, color_.g, color_.b, opacity_};
    const Vertex quad[4] = {{nodeToWorld.apply({0, 0}), colour, {left, bottom}},
                            {nodeToWorld.apply({w, 0}), colour, {right, bottom}},
                            {nodeToWorld.apply({w, h}), colour, {right, top}},
                            {nodeToWorld.apply({0, h}), colour, {left, top}}};
    if (renderer.missesView(quad, 4)) return;
    static constexpr uint16_t kIndices[6] = {0, 1, 2, 0, 2, 3};
    renderer.drawTriangles(texture_, quad, 4, kIndices, 6, kBlendAlphaNonPremultiplied);
}

} // namespace engine
