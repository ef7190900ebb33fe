#include "media/GlFrameSync.h"

#include "engine/Log.h"

namespace engine {

void GlFrameSync::attach(SDL_Window* window) {
    context_ = SDL_GL_GetCurrentContext();
    window_ = window;
    finish_ = reinterpret_cast<PlainFn>(SDL_GL_GetProcAddress("glFinish"));
    if (!finish_) context_ = nullptr;
}

bool GlFrameSync::endFrame() {
    if (!context_) return false;
    // The renderer makes its context current only when it has commands to run, and another
    // renderer's may be current now.
    if (SDL_GL_GetCurrentContext() != context_ && SDL_GL_MakeCurrent(window_, context_) != 0) {
        log(LogPriority::Error, "SdlRenderer", "cannot make the frame's GL context current: %s", SDL_GetError());
        return false;
    }
    finish_();
    return true;
}

} // namespace engine
