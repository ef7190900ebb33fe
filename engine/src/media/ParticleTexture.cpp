/*
 * Finds the picture for a particle description and unpacks one embedded in it. particleTexture
 * tries image files first, then a texture already cached under the name, and then the embedded
 * data, which passes through base64, inflation and image decoding. A failure at any of those
 * stages yields null, and particleTexture logs it.
 */
#include "media/ParticleTexture.h"

#include <zlib.h>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Texture.h"
#include "files/Base64.h"

namespace engine {
namespace {

constexpr const char* kTag = "ParticleSystem";
// Limit on inflated output, 67108864 bytes: a stream still unfinished beyond it is refused, so a
// small input cannot fill memory.
constexpr size_t kMaxInflated = 64u << 20;

bool looksCompressed(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < 2) return false;
    const bool gzip = bytes[0] == 0x1f && bytes[1] == 0x8b;
    // A zlib header has 8 in the low four bits of its first byte, and its first two bytes, read as
    // one number, divide by 31: 0x78 0x9c is 30876, or 31 * 996. PNG data begins with 0x89, whose
    // low bits are 9, so it passes through untouched.
    const bool zlib = (bytes[0] & 0x0f) == 8 && ((bytes[0] << 8) | bytes[1]) % 31 == 0;
    return gzip || zlib;
}

// Keeps the trailing slash so a name can be appended directly: "fx/fire.plist" gives "fx/".
// Without a slash the result is empty.
std::string directoryOf(const std::string& file) {
    const auto slash = file.find_last_of('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

Texture2D* embeddedTexture(const std::string& data, const std::string& key) {
    const auto decoded = base64Decode(data);
    if (!decoded) return nullptr;
    const auto picture = inflateIfCompressed(*decoded);
    if (!picture) return nullptr;
    Image image;
    if (!image.initWithImageData(picture->data(), picture->size())) return nullptr;
    return TextureCache::getInstance()->addImage(&image, key);
}

} // namespace

std::optional<std::vector<uint8_t>> inflateIfCompressed(const std::vector<uint8_t>& bytes) {
    if (!looksCompressed(bytes)) return bytes;
    // Zeroed fields make zlib use its default allocators; inflateInit2 reads them, so they must be
    // set beforehand.
    z_stream stream{};
    if (inflateInit2(&stream, 15 + 32) != Z_OK) return std::nullopt;   // 32: gzip or zlib header
    std::vector<uint8_t> out;
    uint8_t chunk[16384];
    // zlib declares its input pointer non-const by default, but inflate does not write through it.
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    int status = Z_OK;
    while (status == Z_OK && out.size() <= kMaxInflated) {
        stream.next_out = chunk;
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        out.insert(out.end(), chunk, chunk + (sizeof chunk - stream.avail_out));
        if (status == Z_BUF_ERROR && stream.avail_in == 0) break;   // truncated
    }
    inflateEnd(&stream);
    // Only a stream that reached its end counts. Truncated, damaged or oversized input gives no
    // value, never partial bytes.
    if (status != Z_STREAM_END) return std::nullopt;
    return out;
}

Texture2D* particleTexture(const ValueMap& description, const std::string& descriptionFile) {
    const auto text = [&](const char* key) {
        const auto it = description.find(key);
        return it == description.end() ? std::string() : it->second.asString();
    };
    const std::string name = text("textureFileName");
    const std::string data = text("textureImageData");
    FileUtils& files = *FileUtils::getInstance();
    TextureCache& cache = *TextureCache::getInstance();

    if (!name.empty()) {
        const std::string beside = directoryOf(descriptionFile) + name;
        // When the description has no directory, both paths are equal and the next line does the
        // lookup.
        if (beside != name && files.isFileExist(beside)) return cache.addImage(beside);
        if (files.isFileExist(name)) return cache.addImage(name);
        // An embedded picture is cached under this name, so a later description with the same name
        // gets it without decoding again.
        if (Texture2D* cached = cache.getTextureForKey(name)) return cached;
    }
    if (!data.empty()) {
        // Without a file name the key comes from the description's own path, such as
        // "fx/fire.plist#textureImageData", which keeps unnamed pictures of different descriptions
        // apart.
        const std::string key = name.empty() ? descriptionFile + "#textureImageData" : name;
        if (Texture2D* texture = embeddedTexture(data, key)) return texture;
        log(LogPriority::Error, kTag, "%s: its embedded texture cannot be decoded", descriptionFile.c_str());
        return nullptr;
    }
    if (!name.empty()) {
        files.fullPathForFilename(name);   // counted as a missing asset
        log(LogPriority::Error, kTag, "%s: texture not found: %s", descriptionFile.c_str(), name.c_str());
    } else {
        log(LogPriority::Error, kTag, "%s names no texture", descriptionFile.c_str());
    }
    return nullptr;
}

} // namespace engine
