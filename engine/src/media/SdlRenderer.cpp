#include "engine/SdlRenderer.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include <SDL.h>

#include "engine/Log.h"
#include "engine/Texture.h"
#include "media/FrameSpace.h"
#include "media/GlFrameSync.h"
#include "media/TexelSummary.h"
#include "SdlSubsystem.h"

namespace engine {

static_assert(sizeof(Color4B) == sizeof(SDL_Color) && offsetof(Color4B, a) == offsetof(SDL_Color, a),
              "vertex colours are handed to SDL as they are");

namespace {

constexpr const char* kTag = "SdlRenderer";

struct UploadedTexture {
    SDL_Texture* texture = nullptr;
    uint64_t version = 0;
    int width = 0;
    int height = 0;
    TexelSummary texels;
};

struct Target {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
};

// Where design (or target) coordinates land in the pixels of what is drawn now.
struct Mapping {
    float scaleX = 1;
    float scaleY = 1;
    float height = 0;
};

// The pixels a draw may touch, widened by one so that rounding never hides a shared edge.
struct PixelBounds {
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool empty = true;

    void add(float x, float y) {
        if (empty) {
            minX = maxX = x;
            minY = maxY = y;
            empty = false;
            return;
        }
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    void add(const PixelBounds& other) {
        if (other.empty) return;
        add(other.minX, other.minY);
        add(other.maxX, other.maxY);
    }
    bool overlaps(const PixelBounds& other) const {
        if (empty || other.empty) return false;
        return !(maxX + 1 < other.minX || other.maxX + 1 < minX || maxY + 1 < other.minY || other.maxY + 1 < minY);
    }
};

// How many batches back a draw looks for one of its own texture: enough for a screen's layers,
// without a slow search on a frame of many small draws.
constexpr size_t kBatchLookBack = 32;

SDL_BlendFactor toSdlFactor(uint32_t factor, bool sourceColour) {
    switch (factor) {
    case BlendFunc::kZero: return SDL_BLENDFACTOR_ZERO;
    // Textures keep straight alpha here, so a factor of one on the source colour (written for
    // premultiplied pictures) is the source alpha.
    case BlendFunc::kOne: return sourceColour ? SDL_BLENDFACTOR_SRC_ALPHA : SDL_BLENDFACTOR_ONE;
    case 0x0300: return SDL_BLENDFACTOR_SRC_COLOR;
    case 0x0301: return SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR;
    case BlendFunc::kSrcAlpha: return SDL_BLENDFACTOR_SRC_ALPHA;
    case BlendFunc::kOneMinusSrcAlpha: return SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
    case 0x0304: return SDL_BLENDFACTOR_DST_ALPHA;
    case 0x0305: return SDL_BLENDFACTOR_ONE_MINUS_DST_ALPHA;
    case 0x0306: return SDL_BLENDFACTOR_DST_COLOR;
    case 0x0307: return SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR;
    default: return sourceColour ? SDL_BLENDFACTOR_SRC_ALPHA : SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
    }
}

SDL_BlendMode toSdlBlendMode(BlendFunc blend) {
    if (blend.dst == BlendFunc::kOneMinusSrcAlpha &&
        (blend.src == BlendFunc::kOne || blend.src == BlendFunc::kSrcAlpha))
        return SDL_BLENDMODE_BLEND;
    if (blend.dst == BlendFunc::kOne && (blend.src == BlendFunc::kOne || blend.src == BlendFunc::kSrcAlpha))
        return SDL_BLENDMODE_ADD;
    return SDL_ComposeCustomBlendMode(toSdlFactor(blend.src, true), toSdlFactor(blend.dst, false), SDL_BLENDOPERATION_ADD,
                                      toSdlFactor(blend.src, false), toSdlFactor(blend.dst, false),
                                      SDL_BLENDOPERATION_ADD);
}

// Blending in which a texel of alpha zero leaves the target as it was.
bool clearTexelsChangeNothing(SDL_BlendMode mode) { return mode == SDL_BLENDMODE_BLEND || mode == SDL_BLENDMODE_ADD; }

// The standard quad: corners 0 1 2 3 around, drawn as triangles 0 1 2 and 0 2 3.
constexpr uint16_t kQuadIndices[6] = {0, 1, 2, 0, 2, 3};

// How many such quads in a row a draw is (a sprite's one, a particle system's many); 0 when
// it is something else.
int quadsInARow(int vertexCount, const uint16_t* indices, int indexCount) {
    if (!indices || vertexCount % 4 != 0 || indexCount != vertexCount / 4 * 6) return 0;
    for (int i = 0; i < indexCount; ++i)
        if (indices[i] != i / 6 * 4 + kQuadIndices[i % 6]) return 0;
    return vertexCount / 4;
}

int findRenderDriver(const char* name) {
    const int count = SDL_GetNumRenderDrivers();
    for (int i = 0; i < count; ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && SDL_strcmp(info.name, name) == 0) return i;
    }
    return -1;
}

} // namespace

struct SdlRenderer::Impl {
    SDL_Renderer* renderer = nullptr;
    SDL_Window* window = nullptr;       // shown at the end of each frame; null headless
    SDL_Window* hiddenWindow = nullptr; // owned: the headless GL context lives on it
    SDL_Surface* surface = nullptr;     // owned: the software fallback draws into it
    bool ownsVideo = false;
    std::string backend;
    // SDL's software renderer rounds a quad's edges and texels to whole pixels by its own
    // corners: one cut smaller would not cover the same pixels.
    bool cutsQuads = false;
    int maxTextureWidth = 0;
    int maxTextureHeight = 0;

    Target frame;
    Size frameSpace;
    std::unordered_map<const Texture2D*, UploadedTexture> textures;
    std::unordered_set<const Texture2D*> refused;
    std::unordered_set<int> refusedModes;
    std::map<int, Target> targets;
    int nextTarget = 1;
    std::vector<int> stack;   // pushed targets; -1 for one that does not exist
    GlFrameSync frameSync;    // headless GL only

    // Draws wait in batches of one texture and blend mode until something needs them drawn.
    // A draw joins an earlier batch of its texture and mode only across batches it does not
    // overlap, so the picture is the one drawing each in turn would give.
    struct Batch {
        SDL_Texture* texture = nullptr;
        SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
        PixelBounds bounds;
        std::vector<float> xy;
        std::vector<SDL_Color> colours;
        std::vector<float> uv;
        std::vector<int> indices;
    };
    std::vector<Batch> batches;   // the first `pending` wait to be drawn; the rest keep their storage
    size_t pending = 0;
    // The draws of the frame the frame target holds, when it holds nothing else.
    std::vector<Batch> shown;
    bool shownValid = false;
    bool clearPending = false;     // the frame begun is not cleared yet
    bool frameReusable = false;    // nothing but the frame's own draws has touched it or its textures
    long batchesDrawn = 0;
    bool unsynced = false;        // GL work issued since the driver was last waited for

    ~Impl() {
        for (auto& [key, uploaded] : textures) SDL_DestroyTexture(uploaded.texture);
        for (auto& [id, target] : targets) SDL_DestroyTexture(target.texture);
        if (frame.texture) SDL_DestroyTexture(frame.texture);
        frameSync.detach();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        if (hiddenWindow) SDL_DestroyWindow(hiddenWindow);
        if (ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    void setBlendMode(SDL_Texture* texture, SDL_BlendMode mode) {
        const bool refusedMode = texture ? SDL_SetTextureBlendMode(texture, mode) != 0
                                         : SDL_SetRenderDrawBlendMode(renderer, mode) != 0;
        if (!refusedMode) return;
        // A mode this renderer cannot compose (the software one takes no custom modes) draws
        // with normal blending, said once for each mode.
        if (refusedModes.insert(static_cast<int>(mode)).second)
            log(LogPriority::Warn, kTag, "blend mode %#x not supported here; drawn as normal blending",
                static_cast<unsigned>(mode));
        if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        else SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    }

    void flush() {
        if (pending > 0 && stack.empty()) clearFrameNow();
        for (size_t i = 0; i < pending; ++i) {
            Batch& batch = batches[i];
            setBlendMode(batch.texture, batch.mode);
            SDL_RenderGeometryRaw(renderer, batch.texture, batch.xy.data(), 2 * sizeof(float), batch.colours.data(),
                                  sizeof(SDL_Color), batch.texture ? batch.uv.data() : nullptr, 2 * sizeof(float),
                                  static_cast<int>(batch.colours.size()), batch.indices.data(),
                                  static_cast<int>(batch.indices.size()), sizeof(int));
        }
        batchesDrawn += static_cast<long>(pending);
        pending = 0;
    }

    // A frame's clear waits with its draws: a frame of the same draws as the one the frame
    // target holds is not drawn again.
    void clearFrameNow() {
        if (!clearPending) return;
        clearPending = false;
        frameReusable = false;
        SDL_SetRenderTarget(renderer, frame.texture);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        unsynced = true;
        bindCurrentTarget();
    }

    bool sameAsShown() const {
        if (!shownValid || shown.size() != pending) return false;
        for (size_t i = 0; i < pending; ++i) {
            const Batch& a = batches[i];
            const Batch& b = shown[i];
            const auto sameColour = [](const SDL_Color& x, const SDL_Color& y) {
                return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
            };
            if (a.texture != b.texture || a.mode != b.mode || a.xy != b.xy || a.uv != b.uv || a.indices != b.indices ||
                !std::equal(a.colours.begin(), a.colours.end(), b.colours.begin(), b.colours.end(), sameColour))
                return false;
        }
        return true;
    }

    // The frame's own draws, once all of them are known.
    void drawFrame() {
        const bool wholeFrame = clearPending && frameReusable;
        if (wholeFrame && sameAsShown()) {
            pending = 0;
            clearPending = false;
            return;
        }
        const size_t count = pending;
        clearFrameNow();
        flush();
        shownValid = wholeFrame;
        if (!wholeFrame) return;
        // The drawn batches become the record; their storage goes back to the pool.
        shown.resize(count);
        for (size_t i = 0; i < count; ++i) std::swap(shown[i], batches[i]);
    }

    bool waitsToBeDrawn(const SDL_Texture* texture) const {
        if (!texture) return false;
        for (size_t i = 0; i < pending; ++i)
            if (batches[i].texture == texture) return true;
        return false;
    }

    // The batch a draw over `bounds` may join, or a new one at the end.
    Batch& batchFor(SDL_Texture* texture, SDL_BlendMode mode, const PixelBounds& bounds) {
        const size_t oldest = pending > kBatchLookBack ? pending - kBatchLookBack : 0;
        for (size_t i = pending; i-- > oldest;) {
            Batch& batch = batches[i];
            if (batch.texture == texture && batch.mode == mode) return batch;
            if (batch.bounds.overlaps(bounds)) break;
        }
        if (pending == batches.size()) batches.emplace_back();
        Batch& batch = batches[pending++];
        batch.texture = texture;
        batch.mode = mode;
        batch.bounds = bounds;
        batch.xy.clear();
        batch.colours.clear();
        batch.uv.clear();
        batch.indices.clear();
        return batch;
    }

    void append(SDL_Texture* texture, SDL_BlendMode mode, const Vertex* vertices, int vertexCount,
                const uint16_t* indices, int indexCount) {
        const Mapping map = currentMapping();
        PixelBounds bounds;
        for (int i = 0; i < vertexCount; ++i)
            bounds.add(vertices[i].position.x * map.scaleX, map.height - vertices[i].position.y * map.scaleY);
        Batch& batch = batchFor(texture, mode, bounds);
        batch.bounds.add(bounds);
        unsynced = true;
        const int base = static_cast<int>(batch.colours.size());
        for (int i = 0; i < vertexCount; ++i) {
            const Vertex& v = vertices[i];
            batch.xy.push_back(v.position.x * map.scaleX);
            batch.xy.push_back(map.height - v.position.y * map.scaleY);
            batch.colours.push_back({v.color.r, v.color.g, v.color.b, v.color.a});
            batch.uv.push_back(v.texCoord.x);
            batch.uv.push_back(v.texCoord.y);
        }
        if (!indices) {
            for (int i = 0; i < vertexCount; ++i) batch.indices.push_back(base + i);
            return;
        }
        for (int i = 0; i < indexCount; ++i)
            if (indices[i] < vertexCount) batch.indices.push_back(base + indices[i]);
    }

    bool finishSetup() {
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
        backend = info.name;
        cutsQuads = (info.flags & SDL_RENDERER_SOFTWARE) == 0;
        maxTextureWidth = info.max_texture_width;
        maxTextureHeight = info.max_texture_height;
        return true;
    }

    SDL_Texture* newTarget(int width, int height) const {
        SDL_Texture* texture =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
        if (!texture) {
            log(LogPriority::Error, kTag, "cannot create a %d x %d target: %s", width, height, SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        return texture;
    }

    // The frame target follows the output size (a window may be resized).
    bool ensureFrame() {
        int width = frame.width;
        int height = frame.height;
        if (window && SDL_GetRendererOutputSize(renderer, &width, &height) != 0) return false;
        if (frame.texture && width == frame.width && height == frame.height) return true;
        if (frame.texture) SDL_DestroyTexture(frame.texture);
        frame.texture = newTarget(width, height);
        frame.width = width;
        frame.height = height;
        if (frame.texture) SDL_SetTextureBlendMode(frame.texture, SDL_BLENDMODE_NONE);
        return frame.texture != nullptr;
    }

    const Target* currentTarget() const {
        if (stack.empty()) return frame.texture ? &frame : nullptr;
        const auto it = targets.find(stack.back());
        return it == targets.end() ? nullptr : &it->second;
    }

    Mapping currentMapping() const {
        const Target* target = currentTarget();
        if (!target) return {};
        if (!stack.empty() || frameSpace.width <= 0 || frameSpace.height <= 0)
            return {1, 1, static_cast<float>(target->height)};
        return {static_cast<float>(target->width) / frameSpace.width,
                static_cast<float>(target->height) / frameSpace.height, static_cast<float>(target->height)};
    }

    void bindCurrentTarget() {
        const Target* target = currentTarget();
        SDL_SetRenderTarget(renderer, target ? target->texture : nullptr);
    }

    const UploadedTexture* upload(const Texture2D* texture) {
        const int width = texture->getPixelsWide();
        const int height = texture->getPixelsHigh();
        if (width <= 0 || height <= 0) return nullptr;
        UploadedTexture& entry = textures[texture];
        if (entry.texture && entry.version == texture->getVersion()) return &entry;
        if (waitsToBeDrawn(entry.texture)) flush();   // batched draws use the pixels as they were
        if ((maxTextureWidth > 0 && width > maxTextureWidth) || (maxTextureHeight > 0 && height > maxTextureHeight)) {
            if (refused.insert(texture).second)
                log(LogPriority::Error, kTag, "a %d x %d texture is larger than this renderer takes (%s)", width, height,
                    texture->getPath().c_str());
            textures.erase(texture);
            return nullptr;
        }
        if (entry.texture && (entry.width != width || entry.height != height)) {
            SDL_DestroyTexture(entry.texture);
            entry.texture = nullptr;
        }
        if (!entry.texture) {
            entry.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
            if (!entry.texture) {
                log(LogPriority::Error, kTag, "cannot create a %d x %d texture: %s", width, height, SDL_GetError());
                textures.erase(texture);
                return nullptr;
            }
            SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
            entry.width = width;
            entry.height = height;
        }
        if (!texture->preparePixelsForUpload()) {
            SDL_DestroyTexture(entry.texture);
            textures.erase(texture);
            return nullptr;
        }
        // A picture changed after it was drawn (a canvas painted on) changes again: reading all
        // its texels at every change would cost more than it saves, so it is drawn as it comes.
        const bool changed = entry.version != 0;
        if (texture->getPixelFormat() == PixelFormat::RGBA8888) {
            SDL_UpdateTexture(entry.texture, nullptr, texture->getPixels().data(), width * 4);
            entry.texels = changed ? wholeTexels(width, height) : summariseTexels(texture->getPixels(), width, height);
        } else {
            const std::vector<uint8_t> rgba = texture->toRGBA8888();
            SDL_UpdateTexture(entry.texture, nullptr, rgba.data(), width * 4);
            entry.texels = changed ? wholeTexels(width, height) : summariseTexels(rgba, width, height);
        }
        entry.version = texture->getVersion();
        unsynced = true;
        // Changed pixels under the same draws: whenever this comes, the frame shown is stale.
        frameReusable = false;
        shownValid = false;
        texture->uploaded();
        return &entry;
    }

    bool read(const Target& target, std::vector<uint8_t>& rgba) {
        flush();
        if (target.texture == frame.texture) clearFrameNow();
        SDL_SetRenderTarget(renderer, target.texture);
        rgba.resize(static_cast<size_t>(target.width) * static_cast<size_t>(target.height) * 4);
        const bool ok =
            SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), target.width * 4) == 0;
        if (!ok) log(LogPriority::Error, kTag, "read-back failed: %s", SDL_GetError());
        bindCurrentTarget();
        return ok;
    }
};

SdlRenderer::SdlRenderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SdlRenderer::~SdlRenderer() = default;

namespace {

// SDL's offscreen video driver, whatever SDL_VIDEODRIVER says, unless video already runs.
bool startOffscreenVideo(bool& ownsVideo) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    const bool started = startSdlSubsystem(SDL_INIT_VIDEO);
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    ownsVideo = started;
    return started;
}

bool setUpHeadlessGl(SdlRenderer::Impl& impl, int width, int height) {
    const int driver = findRenderDriver("opengl");
    if (driver < 0 || !startOffscreenVideo(impl.ownsVideo)) return false;
    impl.hiddenWindow = SDL_CreateWindow("bedtime", 0, 0, width, height, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    if (!impl.hiddenWindow) return false;
    impl.renderer = SDL_CreateRenderer(impl.hiddenWindow, driver, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!impl.renderer) return false;
    impl.frameSync.attach(impl.hiddenWindow);
    return true;
}

bool setUpSoftware(SdlRenderer::Impl& impl, int width, int height) {
    impl.surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!impl.surface) return false;
    impl.renderer = SDL_CreateSoftwareRenderer(impl.surface);
    return impl.renderer != nullptr;
}

} // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::createHeadless(int width, int height, bool softwareOnly) {
    if (width <= 0 || height <= 0) {
        log(LogPriority::Error, kTag, "refused a headless surface of %d x %d", width, height);
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    if (softwareOnly || !setUpHeadlessGl(*impl, width, height)) {
        if (!softwareOnly) log(LogPriority::Info, kTag, "no GL context (%s); using the software renderer", SDL_GetError());
        impl = std::make_unique<Impl>();
        if (!setUpSoftware(*impl, width, height)) {
            log(LogPriority::Error, kTag, "no headless renderer: %s", SDL_GetError());
            return nullptr;
        }
    }
    impl->frame.width = width;
    impl->frame.height = height;
    impl->frameSpace = Size(static_cast<float>(width), static_cast<float>(height));
    if (!impl->finishSetup() || !impl->ensureFrame()) return nullptr;
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(std::move(impl)));
}

std::unique_ptr<SdlRenderer> SdlRenderer::createForWindow(SDL_Window* window) {
    if (!window) return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->window = window;
    impl->renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!impl->renderer) impl->renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!impl->renderer) {
        log(LogPriority::Error, kTag, "no renderer for the window: %s", SDL_GetError());
        return nullptr;
    }
    if (!impl->finishSetup() || !impl->ensureFrame()) return nullptr;
    impl->frameSpace = Size(static_cast<float>(impl->frame.width), static_cast<float>(impl->frame.height));
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(std::move(impl)));
}

const std::string& SdlRenderer::getBackendName() const { return impl_->backend; }
int SdlRenderer::getFrameWidth() const { return impl_->frame.width; }
int SdlRenderer::getFrameHeight() const { return impl_->frame.height; }
long SdlRenderer::getBatchesDrawn() const { return impl_->batchesDrawn; }

void SdlRenderer::beginFrame() {
    impl_->flush();
    impl_->stack.clear();
    const SDL_Texture* before = impl_->frame.texture;
    if (!impl_->ensureFrame()) return;
    if (impl_->frame.texture != before) impl_->shownValid = false;
    const Size space = frameDesignSpace();
    if (space.width > 0 && space.height > 0) impl_->frameSpace = space;
    SDL_SetRenderTarget(impl_->renderer, impl_->frame.texture);
    impl_->clearPending = true;
    impl_->frameReusable = true;
}

void SdlRenderer::endFrame() {
    if (impl_->stack.size() > 0) {
        impl_->flush();
        log(LogPriority::Error, kTag, "a frame ended with %zu render targets still pushed", impl_->stack.size());
        impl_->stack.clear();
        impl_->frameReusable = false;
        impl_->bindCurrentTarget();
    }
    impl_->drawFrame();
    if (!impl_->window) {
        SDL_RenderFlush(impl_->renderer);
        if (impl_->frameSync.endFrame()) impl_->unsynced = false;
        return;
    }
    SDL_SetRenderTarget(impl_->renderer, nullptr);
    SDL_RenderCopy(impl_->renderer, impl_->frame.texture, nullptr, nullptr);
    SDL_RenderPresent(impl_->renderer);
    SDL_SetRenderTarget(impl_->renderer, impl_->frame.texture);
}

void SdlRenderer::drawTriangles(const Texture2D* texture, const Vertex* vertices, int vertexCount,
                                const uint16_t* indices, int indexCount, BlendFunc blend) {
    if (!vertices || vertexCount <= 0 || !impl_->currentTarget()) return;
    const SDL_BlendMode mode = toSdlBlendMode(blend);
    if (!texture) {
        impl_->append(nullptr, mode, vertices, vertexCount, indices, indexCount);
        return;
    }
    const UploadedTexture* uploaded = impl_->upload(texture);
    if (!uploaded) return;
    if (!clearTexelsChangeNothing(mode)) {
        impl_->append(uploaded->texture, mode, vertices, vertexCount, indices, indexCount);
        return;
    }
    // The driver spends as much on a clear texel as on one that shows, blends an opaque one
    // for nothing and samples a picture of one colour for nothing: a quad leaves out what its
    // picture leaves clear, draws its opaque bands unblended, and a picture of one colour as
    // that colour.
    if (uploaded->texels.empty()) return;
    const int quads = impl_->cutsQuads ? quadsInARow(vertexCount, indices, indexCount) : 0;
    if (quads == 0) {
        impl_->append(uploaded->texture, mode, vertices, vertexCount, indices, indexCount);
        return;
    }
    for (int q = 0; q < quads; ++q) {
        QuadPiece pieces[kMaxQuadPieces];
        const int count = cutQuad(vertices + 4 * q, uploaded->texels, mode == SDL_BLENDMODE_BLEND, pieces);
        // The pieces share no pixel, so their order is free: the opaque ones first, which then
        // join in one batch.
        for (const bool opaque : {true, false})
            for (int i = 0; i < count; ++i)
                if (pieces[i].opaque == opaque)
                    impl_->append(pieces[i].untextured ? nullptr : uploaded->texture,
                                  opaque ? SDL_BLENDMODE_NONE : mode, pieces[i].corners, 4, kQuadIndices, 6);
    }
}

int SdlRenderer::createTarget(int width, int height) {
    if (width <= 0 || height <= 0) {
        log(LogPriority::Error, kTag, "refused a render target of %d x %d", width, height);
        return 0;
    }
    impl_->flush();
    SDL_Texture* texture = impl_->newTarget(width, height);
    if (!texture) return 0;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    const int id = impl_->nextTarget++;
    impl_->targets[id] = Target{texture, width, height};
    SDL_SetRenderTarget(impl_->renderer, texture);
    SDL_SetRenderDrawBlendMode(impl_->renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(impl_->renderer, 0, 0, 0, 0);
    SDL_RenderClear(impl_->renderer);
    impl_->unsynced = true;
    impl_->bindCurrentTarget();
    return id;
}

void SdlRenderer::destroyTarget(int target) {
    const auto it = impl_->targets.find(target);
    if (it == impl_->targets.end()) return;
    impl_->flush();
    const bool current = !impl_->stack.empty() && impl_->stack.back() == target;
    SDL_DestroyTexture(it->second.texture);
    impl_->targets.erase(it);
    if (current) impl_->bindCurrentTarget();
}

void SdlRenderer::pushTarget(int target, const Color4B* clear) {
    impl_->flush();
    const bool known = impl_->targets.count(target) > 0;
    if (!known) log(LogPriority::Error, kTag, "drawing into render target %d, which does not exist", target);
    impl_->stack.push_back(known ? target : -1);
    impl_->bindCurrentTarget();
    if (!known || !clear) return;
    SDL_SetRenderDrawBlendMode(impl_->renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(impl_->renderer, clear->r, clear->g, clear->b, clear->a);
    SDL_RenderClear(impl_->renderer);
    impl_->unsynced = true;
}

void SdlRenderer::popTarget() {
    if (impl_->stack.empty()) {
        log(LogPriority::Error, kTag, "popTarget without a pushed target");
        return;
    }
    impl_->flush();
    impl_->stack.pop_back();
    impl_->bindCurrentTarget();
}

bool SdlRenderer::readPixels(int target, std::vector<uint8_t>& rgba, int& width, int& height) {
    const Target* source = nullptr;
    if (target == 0) {
        source = impl_->frame.texture ? &impl_->frame : nullptr;
    } else if (const auto it = impl_->targets.find(target); it != impl_->targets.end()) {
        source = &it->second;
    }
    if (!source) return false;
    width = source->width;
    height = source->height;
    return impl_->read(*source, rgba);
}

void SdlRenderer::forgetTexture(const Texture2D* texture) {
    impl_->refused.erase(texture);
    const auto it = impl_->textures.find(texture);
    if (it == impl_->textures.end()) return;
    if (impl_->waitsToBeDrawn(it->second.texture)) impl_->flush();   // draws still waiting use it
    SDL_DestroyTexture(it->second.texture);
    impl_->textures.erase(it);
}

bool SdlRenderer::uploadTexture(const Texture2D* texture) { return texture && impl_->upload(texture) != nullptr; }

std::optional<Rect> SdlRenderer::viewBounds() const {
    const Target* target = impl_->currentTarget();
    if (!target) return std::nullopt;
    const Mapping map = impl_->currentMapping();
    return Rect(0, 0, static_cast<float>(target->width) / map.scaleX, static_cast<float>(target->height) / map.scaleY);
}

void SdlRenderer::finish() {
    impl_->flush();
    // A headless frame's end already waited for the driver: a read-back now would wait again.
    if (!impl_->unsynced || !impl_->currentTarget()) return;
    uint8_t pixel[4];
    const SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(impl_->renderer, &one, SDL_PIXELFORMAT_RGBA32, pixel, 4);
    impl_->unsynced = false;
}

} // namespace engine
