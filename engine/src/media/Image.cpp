#include "engine/Texture.h"

#include <cstdint>
#include <cstring>
#include <optional>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "media/TiffDecoder.h"

namespace engine {
namespace {

constexpr const char* kTag = "Image";

uint32_t bigEndian32(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
           static_cast<uint32_t>(bytes[2]) << 8 | static_cast<uint32_t>(bytes[3]);
}

// Every chunk of a PNG lies inside the bytes. The decoder's reader does not stop at the end of
// the bytes, so a chunk that claims more than is there would have it read (and checksum) up to
// two gigabytes of nothing, for half a minute, before it gives up.
bool pngChunksFit(const uint8_t* data, size_t length) {
    constexpr size_t kSignature = 8;
    constexpr size_t kChunkFrame = 12;   // length, type, checksum
    size_t at = kSignature;
    while (at + kChunkFrame <= length) {
        const size_t chunk = bigEndian32(data + at);
        if (chunk > length - at - kChunkFrame) return false;
        if (std::memcmp(data + at + 4, "IEND", 4) == 0) return true;
        at += kChunkFrame + chunk;
    }
    return at == length;
}

std::optional<DecodedPicture> decodePng(const uint8_t* data, size_t length) {
    SDL_RWops* stream = SDL_RWFromConstMem(data, static_cast<int>(length));
    if (!stream) return std::nullopt;
    if (!IMG_isPNG(stream)) {
        SDL_RWclose(stream);
        return std::nullopt;
    }
    if (!pngChunksFit(data, length)) {
        SDL_RWclose(stream);
        log(LogPriority::Error, kTag, "a PNG chunk runs past the end of the picture's %zu bytes", length);
        return std::nullopt;
    }
    SDL_Surface* decoded = IMG_LoadPNG_RW(stream);
    SDL_RWclose(stream);
    if (!decoded) return std::nullopt;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (!rgba) return std::nullopt;

    DecodedPicture picture{rgba->w, rgba->h, {}};
    const size_t rowBytes = static_cast<size_t>(picture.width) * 4;
    picture.rgba.resize(rowBytes * static_cast<size_t>(picture.height));
    SDL_LockSurface(rgba);
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(picture.rgba.data() + rowBytes * static_cast<size_t>(y),
                    static_cast<const uint8_t*>(rgba->pixels) + rgba->pitch * y, rowBytes);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return picture;
}

} // namespace

Image* Image::create() { return createAutoreleased<Image>(); }

bool Image::initWithImageFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!FileUtils::getInstance()->getContents(path, bytes)) {
        log(LogPriority::Error, kTag, "cannot read %s", path.c_str());
        return false;
    }
    if (!initWithImageData(bytes.data(), bytes.size())) {
        log(LogPriority::Error, kTag, "cannot decode %s", path.c_str());
        return false;
    }
    return true;
}

bool Image::initWithImageData(const uint8_t* data, size_t length) {
    if (!data || length == 0 || length > static_cast<size_t>(INT32_MAX)) return false;
    // Each format the pack or a particle file may hold, known by its signature, goes to its own
    // decoder. Asking the library to guess would also run its other decoders (vector pictures
    // among them) over bytes that are none of theirs.
    std::optional<DecodedPicture> picture = hasTiffSignature(data, length) ? decodeTiff(data, length)
                                                                           : decodePng(data, length);
    if (!picture) return false;
    width_ = picture->width;
    height_ = picture->height;
    pixels_ = std::move(picture->rgba);
    return true;
}

bool Image::initWithRawData(const uint8_t* rgba, int width, int height) {
    if (width < 0 || height < 0 || (!rgba && width > 0 && height > 0)) return false;
    width_ = width;
    height_ = height;
    pixels_.assign(rgba, rgba + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    return true;
}

bool Image::saveToFile(const std::string& path) const {
    if (width_ <= 0 || height_ <= 0) {
        log(LogPriority::Error, kTag, "nothing to save to %s: the image is empty", path.c_str());
        return false;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels_.data()), width_, height_, 32,
                                                              width_ * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        log(LogPriority::Error, kTag, "cannot save %s: %s", path.c_str(), SDL_GetError());
        return false;
    }
    const bool saved = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    if (!saved) log(LogPriority::Error, kTag, "cannot save %s: %s", path.c_str(), SDL_GetError());
    return saved;
}

} // namespace engine
