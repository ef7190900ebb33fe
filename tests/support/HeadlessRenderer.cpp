#include "HeadlessRenderer.h"

#include <cstdio>
#include <cstdlib>

engine::SdlRenderer& headlessRenderer() {
    // Kept until the process ends: tearing the GL driver down at exit would leave its own
    // allocations behind in a module that is no longer loaded.
    static engine::SdlRenderer* renderer = [] {
        auto made = engine::SdlRenderer::createHeadless(1024, 768);
        if (!made) {
            std::fprintf(stderr, "no headless renderer\n");
            std::abort();
        }
        return made.release();
    }();
    return *renderer;
}

#if defined(__SANITIZE_ADDRESS__)
// The GL driver keeps thread-local storage in modules it loads itself; the leak checker's scan
// of such storage can crash at exit, so it is left out (leaks are still found everywhere else).
// Here, because this file is part of every test program that draws.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
#endif
