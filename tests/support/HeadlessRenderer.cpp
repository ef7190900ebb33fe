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
