/*
 * Loads pictures by file name and keeps the resulting textures for reuse. The file overload of
 * addImage looks in the cache, reads and decodes the file, then hands the image to the other
 * overload, which builds the texture and stores it. The cache owns one reference to each stored
 * texture, which the two remove methods give back.
 */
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
    Image image;
    std::vector<uint8_t> bytes;
    if (!FileUtils::getInstance()->getContents(file, bytes) || !image.initWithImageData(bytes.data(), bytes.size())) {
        log(LogPriority::Error, kTag, "picture cannot be decoded: %s", file.c_str());
        return nullptr;
    }
    // The key is the name as given, not the resolved path, so two names for one file make two
    // textures.
    Texture2D* texture = addImage(&image, file);
    if (texture) texture->setPath(path);
    return texture;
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
        // A count above 1 means a holder besides the cache; at exactly 1 the texture can go.
        if (it->second->getReferenceCount() > 1) {
            ++it;
            continue;
        }
        it->second->release();
        it = textures_.erase(it);
    }
}

void TextureCache::removeAllTextures() {
    // The map is emptied before the first release, so code reached from a release finds no entry
    // that is about to go.
    auto textures = std::move(textures_);
    textures_.clear();
    for (auto& [key, texture] : textures) texture->release();
}

} // namespace engine
