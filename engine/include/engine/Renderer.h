#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/Math.h"

namespace engine {

class Image;
class Texture2D;

// Source and destination factors, with the usual GL enum values (particle files carry them).
struct BlendFunc {
    uint32_t src = kOne;
    uint32_t dst = kOneMinusSrcAlpha;

    static constexpr uint32_t kZero = 0;
    static constexpr uint32_t kOne = 1;
    static constexpr uint32_t kOneMinusSrcColor = 0x0301;
    static constexpr uint32_t kSrcAlpha = 0x0302;
    static constexpr uint32_t kOneMinusSrcAlpha = 0x0303;
    static constexpr uint32_t kDstColor = 0x0306;
    constexpr bool operator==(const BlendFunc&) const = default;
};
inline constexpr BlendFunc kBlendAlphaPremultiplied{BlendFunc::kOne, BlendFunc::kOneMinusSrcAlpha};
inline constexpr BlendFunc kBlendAlphaNonPremultiplied{BlendFunc::kSrcAlpha, BlendFunc::kOneMinusSrcAlpha};
inline constexpr BlendFunc kBlendAdditive{BlendFunc::kSrcAlpha, BlendFunc::kOne};
// Darkens by the picture's colour, and lightens by its inverse (straight-alpha pictures).
inline constexpr BlendFunc kBlendMultiply{BlendFunc::kDstColor, BlendFunc::kOneMinusSrcAlpha};
inline constexpr BlendFunc kBlendScreen{BlendFunc::kOne, BlendFunc::kOneMinusSrcColor};

// Positions in design space (y up); texture coordinates 0-1 with v down the picture.
struct Vertex {
    Vec2 position;
    Color4B color;
    Vec2 texCoord;
};

// Every node draws through this: textured, tinted triangles.
class Renderer {
public:
    // Every renderer is known to the textures, which tell it when they go away.
    Renderer();
    virtual ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // A frame on the window's surface.
    virtual void beginFrame() = 0;
    virtual void endFrame() = 0;

    // A null texture draws flat colour.
    virtual void drawTriangles(const Texture2D* texture, const Vertex* vertices, int vertexCount, const uint16_t* indices,
                               int indexCount, BlendFunc blend) = 0;

    // Render targets: drawing goes to the innermost target until it is popped. The target's
    // coordinate space is its own w x h pixels with the origin at the bottom-left.
    virtual int createTarget(int width, int height) = 0;
    virtual void destroyTarget(int target) = 0;
    virtual void pushTarget(int target, const Color4B* clear) = 0;
    virtual void popTarget() = 0;
    // Upright RGBA pixels of a target (or of the last frame, for target 0).
    virtual bool readPixels(int target, std::vector<uint8_t>& rgba, int& width, int& height) = 0;
    // Forget the uploaded copy of a texture that is going away.
    virtual void forgetTexture(const Texture2D* texture) = 0;

    // What is drawn into now, in the coordinates vertices come in: the frame's design space, or
    // the pushed render target's own pixels. None for a renderer that draws no pixels of its own.
    virtual std::optional<Rect> viewBounds() const { return std::nullopt; }
    // True when the vertices' bounds lie wholly outside the view: such a draw cannot touch a
    // pixel, so nodes leave it out. Bounds that only touch the view's edge still draw.
    bool missesView(const Vertex* vertices, int vertexCount) const;
};

} // namespace engine
