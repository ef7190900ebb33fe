#pragma once

#include <SDL.h>
#include <SDL_opengl.h>

namespace engine {

// Ends a headless GL frame the way a presented one ends: a window's present lets one frame be
// in flight and waits for the one before it, but a frame drawn only into a texture is never
// waited for, and a software GL driver then queues frames (and their memory) without bound.
// Each frame end fences the frame and waits for the previous fence, so drawing the next frame
// still overlaps the driver finishing this one. Without fences, each frame is finished.
class GlFrameSync {
public:
    // Takes the context current on this thread, as the renderer on `window` has just made it.
    void attach(SDL_Window* window);
    // Call after the renderer's commands for the frame have been flushed to GL.
    void endFrame();
    // Drops the fence still pending; the context must still exist.
    void detach();
    bool isAttached() const { return context_ != nullptr; }

private:
    using PlainFn = void(APIENTRY*)();

    bool makeCurrent() const;

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    PFNGLFENCESYNCPROC fenceSync_ = nullptr;
    PFNGLCLIENTWAITSYNCPROC clientWaitSync_ = nullptr;
    PFNGLDELETESYNCPROC deleteSync_ = nullptr;
    PlainFn flush_ = nullptr;
    PlainFn finish_ = nullptr;
    GLsync pending_ = nullptr;
};

} // namespace engine
