#pragma once

#include <memory>
#include <string>

#include "engine/Renderer.h"

struct SDL_Window;

namespace engine {

// The SDL2 backend of Renderer. A frame is drawn into an off-screen frame target of the
// surface's size (design space stretched onto it), which a window then shows; render targets
// are their own w x h pixels. Textures are uploaded when first drawn and again whenever their
// version changed.
class SdlRenderer : public Renderer {
public:
    // No display needed: SDL's offscreen video driver with its OpenGL renderer (software GL), or
    // SDL's software renderer over a memory surface when no GL context can be had (or when
    // asked for). Null, with a log line, when neither works.
    static std::unique_ptr<SdlRenderer> createHeadless(int width, int height, bool softwareOnly = false);
    // Draws into the window (its accelerated renderer, else SDL's software one). The window
    // must outlive the renderer.
    static std::unique_ptr<SdlRenderer> createForWindow(SDL_Window* window);
    ~SdlRenderer() override;

    void beginFrame() override;
    void endFrame() override;
    void drawTriangles(const Texture2D* texture, const Vertex* vertices, int vertexCount, const uint16_t* indices,
                       int indexCount, BlendFunc blend) override;
    int createTarget(int width, int height) override;
    void destroyTarget(int target) override;
    void pushTarget(int target, const Color4B* clear) override;
    void popTarget() override;
    bool readPixels(int target, std::vector<uint8_t>& rgba, int& width, int& height) override;
    void forgetTexture(const Texture2D* texture) override;
    std::optional<Rect> viewBounds() const override;

    // The SDL render driver in use: "opengl", "software", ...
    const std::string& getBackendName() const;
    int getFrameWidth() const;
    int getFrameHeight() const;
    // Uploads the texture now if it is new or changed since its last upload.
    bool uploadTexture(const Texture2D* texture);
    // Batches handed to SDL since the renderer was made, each one geometry call.
    long getBatchesDrawn() const;
    // Blocks until everything drawn so far has reached its target (timing, read-back).
    void finish();

    struct Impl;

private:
    explicit SdlRenderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
