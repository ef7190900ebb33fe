#include "media/GlFrameSync.h"

#include "engine/Log.h"

namespace engine {
namespace {

// Far longer than any frame; a driver that never signals must not hang the game.
constexpr Uint64 kWaitNanoseconds = 5'000'000'000ull;

template <class Fn>
Fn glFunction(const char* name) {
    return reinterpret_cast<Fn>(SDL_GL_GetProcAddress(name));
}

} // namespace

void GlFrameSync::attach(SDL_Window* window) {
    context_ = SDL_GL_GetCurrentContext();
    if (!context_) return;
    window_ = window;
    flush_ = glFunction<PlainFn>("glFlush");
    finish_ = glFunction<PlainFn>("glFinish");
    // Drivers hand out entry points for functions they do not have, so the extension decides.
    if (!SDL_GL_ExtensionSupported("GL_ARB_sync")) return;
    clientWaitSync_ = glFunction<PFNGLCLIENTWAITSYNCPROC>("glClientWaitSync");
    deleteSync_ = glFunction<PFNGLDELETESYNCPROC>("glDeleteSync");
    if (!fenceSync_ || !clientWaitSync_ || !deleteSync_) fenceSync_ = nullptr;
}

bool GlFrameSync::makeCurrent() const {
    // The renderer makes its context current only when it has commands to run, and another
    // renderer's may be current now.
    if (SDL_GL_GetCurrentContext() == context_) return true;
    if (SDL_GL_MakeCurrent(window_, context_) == 0) return true;
    log(LogPriority::Error, "SdlRenderer", "cannot make the frame's GL context current: %s", SDL_GetError());
    return false;
}

void GlFrameSync::endFrame() {
    if (!context_ || !makeCurrent()) return;
    if (!fenceSync_) {
        if (finish_) finish_();
        return;
    }
    const GLsync previous = pending_;
    pending_ = fenceSync_(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    if (flush_) flush_();   // the driver starts on this frame now, not at the next wait
    if (!previous) return;
    clientWaitSync_(previous, GL_SYNC_FLUSH_COMMANDS_BIT, kWaitNanoseconds);
    deleteSync_(previous);
}

void GlFrameSync::detach() {
    if (context_ && pending_ && makeCurrent()) deleteSync_(pending_);
    pending_ = nullptr;
    context_ = nullptr;
}

} // namespace engine
