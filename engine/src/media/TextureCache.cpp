#include "engine/Texture.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {
namespace {

constexpr const char* kTag = "TextureCache";

} // namespace

TextureCache* TextureCache::getInstance() {
    static TextureCache* instance = new TextureCache();
    return instance;
}

Texture2D* TextureCache::addImage(const std::string& file) {
    if (Texture2D* cached = getTextureForKey(file)) return cached;
    if (file.empty()) {
        log(LogPriority::Error, kTag, "no picture loaded: empty file name");
        return nullptr;
    }
    // The name is resolved once: a resolved path under a relative search path would be looked
    // up under the search paths again and not be found.
    const std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty()) {
        log(LogPriority::Error, kTag, "picture not found: %s", file.c_str());
        return nullptr;
    }
    if (const auto preload = preloads_.find(file); preload != preloads_.end()) {
        const std::unique_ptr<Image> decoded = preload->second.image.get();
        const bool same = preload->second.path == path;   // not another file found under the name since
        preloads_.erase(preload);
        if (same) return addDecoded(decoded.get(), file, path);
    }
    Image image;
    std::vector<uint8_t> bytes;
    const bool decoded =
        FileUtils::getInstance()->getContents(file, bytes) && image.initWithImageData(bytes.data(), bytes.size());
    return addDecoded(decoded ? &image : nullptr, file, path);
}

Texture2D* TextureCache::addDecoded(Image* image, const std::string& file, const std::string& path) {
    if (!image) {
        log(LogPriority::Error, kTag, "picture cannot be decoded: %s", file.c_str());
        return nullptr;
    }
    Texture2D* texture = addImage(image, file);
    if (texture) texture->setPath(path);
    return texture;
}

void TextureCache::preloadImages(std::span<const char* const> files) {
    for (const char* name : files) {
        const std::string file = name ? name : "";
        if (file.empty() || textures_.count(file) || preloads_.count(file)) continue;
        // Files are found and read here: only the decoding, which touches nothing shared, runs
        // elsewhere.
        FileUtils& files = *FileUtils::getInstance();
        std::string path = files.fullPathForFilename(file);
        std::vector<uint8_t> bytes;
        if (path.empty() || !files.getContents(file, bytes)) continue;
        auto decode = [bytes = std::move(bytes)] {
            auto image = std::make_unique<Image>();
            if (!image->initWithImageData(bytes.data(), bytes.size())) image.reset();
            return image;
        };
        preloads_[file] = Preload{std::move(path), std::async(std::launch::async, std::move(decode))};
    }
}

Texture2D* TextureCache::addImage(Image* image, const std::string& key) {
    if (!image) return nullptr;
    if (Texture2D* cached = getTextureForKey(key)) return cached;
    auto* texture = new Texture2D();
    if (!texture->initWithImage(image)) {
        texture->release();
        return nullptr;
    }
    textures_[key] = texture;
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    const auto it = textures_.find(key);
    return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second->getReferenceCount() > 1) {
            ++it;
            continue;
        }
        it->second->release();
        it = textures_.erase(it);
    }
}

void TextureCache::removeAllTextures() {
    preloads_.clear();   // waits for decodings still running
    auto textures = std::move(textures_);
    textures_.clear();
    for (auto& [key, texture] : textures) texture->release();
}

} // namespace engine
