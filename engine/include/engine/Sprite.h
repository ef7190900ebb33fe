#pragma once

#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Texture.h"

namespace engine {

// A rectangle of a texture.
class SpriteFrame : public Ref {
public:
    static SpriteFrame* create(const std::string& file, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    ~SpriteFrame() override;
    Texture2D* getTexture() const { return texture_; }
    const Rect& getRect() const { return rect_; }

private:
    bool initWithTexture(Texture2D* texture, const Rect& rect);
    Texture2D* texture_ = nullptr;   // retained
    Rect rect_;
};

// Frames shown one after another by Animate, each for delayPerUnit seconds.
class Animation : public Ref {
public:
    static Animation* create();
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit);
    ~Animation() override;
    bool init() { return true; }
    // The whole picture as one frame; a missing file logs and adds nothing.
    void addSpriteFrameWithFile(const std::string& file);
    void addSpriteFrame(SpriteFrame* frame);
    void setDelayPerUnit(float delay) { delayPerUnit_ = delay; }
    float getDelayPerUnit() const { return delayPerUnit_; }
    const std::vector<SpriteFrame*>& getFrames() const { return frames_; }
    float getDuration() const { return delayPerUnit_ * static_cast<float>(frames_.size()); }

private:
    std::vector<SpriteFrame*> frames_;   // retained
    float delayPerUnit_ = 0;
};

// A picture. Anchored at its centre by default.
class Sprite : public Node {
public:
    static Sprite* create();
    // A missing file logs one line and gives null.
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    ~Sprite() override;

    bool init() override;
    bool initWithFile(const std::string& file);
    bool initWithFile(const std::string& file, const Rect& rect);
    bool initWithTexture(Texture2D* texture);
    bool initWithTexture(Texture2D* texture, const Rect& rect);
    bool initWithSpriteFrame(SpriteFrame* frame);

    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_; }
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return rect_; }
    void setSpriteFrame(SpriteFrame* frame);
    void setDisplayFrame(SpriteFrame* frame) { setSpriteFrame(frame); }
    // The frame shown now (a new frame object over the current texture and rectangle).
    SpriteFrame* getSpriteFrame() const;

    void setFlippedX(bool flipped) override { flippedX_ = flipped; }
    void setFlippedY(bool flipped) override { flippedY_ = flipped; }
    bool isFlippedX() const override { return flippedX_; }
    bool isFlippedY() const override { return flippedY_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    Texture2D* texture_ = nullptr;   // retained
    Rect rect_;
    bool flippedX_ = false;
    bool flippedY_ = false;
};

} // namespace engine
