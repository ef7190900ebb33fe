/*
 * Lets nodes be drawn into an off-screen target and shows the result in a child sprite. Between
 * begin() and end() the target is pushed on the renderer, so what visitNode() draws lands in it;
 * end() pops it and copies its pixels back into the sprite's texture. newImage() and saveToFile()
 * read the target itself, not the sprite. The steps that push, pop or read ask hasTarget() first,
 * since the renderer may be gone before the node.
 */
#include "engine/RenderTexture.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "media/RendererRegistry.h"

namespace engine {
namespace {

constexpr const char* kTag = "RenderTexture";

// Clamps first, then rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, and 1.7 gives 255.
uint8_t toByte(float channel) { return static_cast<uint8_t>(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f); }

} // namespace

RenderTexture* RenderTexture::create(int width, int height) {
    auto* texture = new (std::nothrow) RenderTexture();
    if (!texture) return nullptr;
    if (!texture->initWithSize(width, height)) {
        delete texture;
        return nullptr;
    }
    texture->autorelease();
    return texture;
}

bool RenderTexture::initWithSize(int width, int height) {
    if (width <= 0 || height <= 0 || width > kMaxTextureSide || height > kMaxTextureSide) {
        log(LogPriority::Error, kTag, "refused a render texture of %d x %d", width, height);
        return false;
    }
    if (!Node::init()) return false;
    width_ = width;
    height_ = height;
    const Size size(static_cast<float>(width), static_cast<float>(height));
    setContentSize(size);
    setAnchorPoint(Vec2(0.5f, 0.5f));

    renderer_ = Director::getInstance()->getRenderer();
    if (renderer_) target_ = renderer_->createTarget(width, height);
    // A missing target does not fail the init: hasTarget() is then false, and the node still gets
    // its clear sprite.
    if (!target_) log(LogPriority::Error, kTag, "no render target for %d x %d: drawing into it does nothing", width, height);

    // The sprite shows what was drawn, as read back at each end().
    const std::vector<uint8_t> clear(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    Texture2D* texture = Texture2D::create();
    texture->initWithData(clear.data(), clear.size(), PixelFormat::RGBA8888, width, height, size);
    sprite_ = Sprite::createWithTexture(texture);
    sprite_->setPosition(Vec2(size.width / 2, size.height / 2));
    addChild(sprite_);
    return true;
}

// Pops before destroying, so the renderer's stack does not keep an id that is gone. If the
// renderer went first, nothing is left to release through it.
RenderTexture::~RenderTexture() {
    if (!hasTarget()) return;
    if (active_) renderer_->popTarget();
    renderer_->destroyTarget(target_);
}

bool RenderTexture::hasTarget() const { return target_ != 0 && renderer_ && isRendererAlive(renderer_); }

void RenderTexture::begin() { beginWith(nullptr); }

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    const Color4B clear{toByte(r), toByte(g), toByte(b), toByte(a)};
    beginWith(&clear);
}

void RenderTexture::beginWith(const Color4B* clear) {
    if (active_) {
        log(LogPriority::Warn, kTag, "begin while already drawing into it");
        return;
    }
    if (!hasTarget()) return;
    renderer_->pushTarget(target_, clear);
    active_ = true;
}

void RenderTexture::end() {
    if (!active_) return;
    // Reset before the target check, so a renderer lost between begin() and end() does not leave
    // this marked as active.
    active_ = false;
    if (!hasTarget()) return;
    renderer_->popTarget();
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    // A failed read leaves the sprite with its former picture.
    if (renderer_->readPixels(target_, rgba, width, height)) sprite_->getTexture()->updateWithData(rgba.data(), rgba.size());
}

void RenderTexture::visitNode(Node* node) {
    if (!node) return;
    if (!active_) {
        if (hasTarget()) log(LogPriority::Warn, kTag, "visit outside begin and end: nothing drawn");
        return;
    }
    // Starting from the parent's world transform puts a node that sits in a tree at its world
    // position in the target.
    const Node* parent = node->getParent();
    node->visit(*renderer_, parent ? parent->getNodeToWorldTransform() : AffineTransform::identity());
}

// The caller owns the returned image and must release it, as saveToFile() does.
Image* RenderTexture::newImage() const {
    if (!hasTarget()) return nullptr;
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    if (!renderer_->readPixels(target_, rgba, width, height)) return nullptr;
    auto* image = new Image();
    image->initWithRawData(rgba.data(), width, height);
    return image;
}

bool RenderTexture::saveToFile(const std::string& fileName) const {
    const std::string path =
        !fileName.empty() && fileName.front() == '/' ? fileName : FileUtils::getInstance()->getWritablePath() + fileName;
    Image* image = newImage();
    if (!image) {
        log(LogPriority::Error, kTag, "cannot save %s: nothing to read back", path.c_str());
        return false;
    }
    const bool saved = image->saveToFile(path);
    image->release();
    return saved;
}

} // namespace engine
