#pragma once

namespace engine {

class Renderer;
class Texture2D;

// Every live renderer, so a texture that goes away is forgotten by each of them and a node
// that outlives a renderer does not reach a dead one.
void registerRenderer(Renderer* renderer);
void unregisterRenderer(Renderer* renderer);
bool isRendererAlive(const Renderer* renderer);
void forgetTextureInAllRenderers(const Texture2D* texture);

} // namespace engine
