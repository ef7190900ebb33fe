#include "HeadlessRenderer.h"

#include <cstdio>
#include <cstdlib>

engine::SdlRenderer& headlessRenderer() {
    static std::unique_ptr<engine::SdlRenderer> renderer = [] {
        auto made = engine::SdlRenderer::createHeadless(1024, 768);
        if (!made) {
            std::fprintf(stderr, "no headless renderer\n");
            std::abort();
        }
        return made;
    }();
    return *renderer;
}
