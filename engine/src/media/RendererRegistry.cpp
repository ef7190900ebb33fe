/*
 * Keeps one process-wide list of renderers, filled and emptied by Renderer's own constructor and
 * destructor, so asking whether one is alive compares addresses without reaching into it.
 */
#include "media/RendererRegistry.h"

#include <algorithm>
#include <vector>

#include "engine/Renderer.h"

namespace engine {
namespace {

// Never destroyed, so a texture released during static destruction still finds it.
std::vector<Renderer*>& renderers() {
    static auto* live = new std::vector<Renderer*>();
    return *live;
}

} // namespace

Renderer::Renderer() { registerRenderer(this); }
// The base destructor runs last, so a renderer still counts as alive while its derived part is
// destroyed.
Renderer::~Renderer() { unregisterRenderer(this); }

void registerRenderer(Renderer* renderer) { renderers().push_back(renderer); }

void unregisterRenderer(Renderer* renderer) { std::erase(renderers(), renderer); }

bool isRendererAlive(const Renderer* renderer) {
    const auto& live = renderers();
    return std::find(live.begin(), live.end(), renderer) != live.end();
}

void forgetTextureInAllRenderers(const Texture2D* texture) {
    for (Renderer* renderer : renderers()) renderer->forgetTexture(texture);
}

} // namespace engine
