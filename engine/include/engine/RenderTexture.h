#pragma once

#include <string>

#include "engine/Sprite.h"

namespace engine {

class Image;

// An off-screen target of w x h pixels. Between begin and end, visit() draws a node with its
// children as they are now.
class RenderTexture : public Node {
public:
    static RenderTexture* create(int width, int height);
    ~RenderTexture() override;

    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void end();
    // Draws `node` (and its subtree) into the target; call between begin and end.
    void visitNode(Node* node);

    // An upright RGBA image of the target, owned by the caller; null without a renderer.
    Image* newImage() const;
    // PNG in the writable folder; false (and one log line) when it could not be written.
    bool saveToFile(const std::string& fileName) const;
    // A sprite showing the target's current pixels.
    Sprite* getSprite() const { return sprite_; }
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }

private:
    bool initWithSize(int width, int height);
    void beginWith(const Color4B* clear);
    bool hasTarget() const;
    Renderer* renderer_ = nullptr;   // the director's renderer when it was made
    int width_ = 0;
    int height_ = 0;
    int target_ = 0;
    Sprite* sprite_ = nullptr;
    bool active_ = false;
};

} // namespace engine
