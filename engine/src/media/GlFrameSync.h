#pragma once

#include <SDL.h>
#include <SDL_opengl.h>

namespace engine {

// Ends a headless GL frame the way a presented one ends: a window's present waits for the
// driver, but a frame drawn only into a texture is never waited for, and a software GL driver
// then queues frames (and their memory) without bound. Each frame end waits until the frame
// is drawn. A fence on the frame before, which would let the next frame overlap, costs far
// more here: the software driver polls for it, and on a busy machine the poll wakes late.
class GlFrameSync {
public:
    // Takes the context current on this thread, as the renderer on `window` has just made it.
    void attach(SDL_Window* window);
    // Call after the renderer's commands for the frame have been flushed to GL. True once the
    // driver has finished them.
    bool endFrame();
    void detach() { context_ = nullptr; }

private:
    using PlainFn = void(APIENTRY*)();

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    PlainFn finish_ = nullptr;
};

} // namespace engine
