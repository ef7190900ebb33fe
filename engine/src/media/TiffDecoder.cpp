/*
 * Decodes a TIFF held in memory into RGBA bytes, top row first, with colour not multiplied by
 * alpha. decodeTiff checks the signature, opens the bytes through libtiff's client callbacks, and
 * checks size and readability before it allocates the raster. The callbacks share one MemoryFile,
 * which holds the read position. A last pass undoes the alpha premultiplication where the library
 * applied it and writes the bytes out.
 */
#include "media/TiffDecoder.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "engine/Log.h"
#include "engine/Texture.h"

namespace engine {
namespace {

constexpr const char* kTag = "Image";
constexpr uint8_t kLittleEndian[] = {'I', 'I', 42, 0};
constexpr uint8_t kBigEndian[] = {'M', 'M', 0, 42};

// The bytes as a read-only file for the library.
struct MemoryFile {
    // Borrowed from the caller of decodeTiff and not freed here.
    const uint8_t* data;
    toff_t size;
    // Stays within 0 to size: readBytes stops at the end and seekTo refuses to go past it.
    toff_t at = 0;
};

MemoryFile& fileOf(thandle_t handle) { return *static_cast<MemoryFile*>(handle); }

tmsize_t readBytes(thandle_t handle, void* buffer, tmsize_t wanted) {
    MemoryFile& file = fileOf(handle);
    // Also keeps the subtraction below from wrapping and a negative count from turning into a huge
    // one.
    if (wanted <= 0 || file.at >= file.size) return 0;
    // With 100 bytes and the position at 90, a request for 50 copies 10.
    const toff_t count = std::min<toff_t>(static_cast<toff_t>(wanted), file.size - file.at);
    std::memcpy(buffer, file.data + file.at, count);
    file.at += count;
    return static_cast<tmsize_t>(count);
}

tmsize_t writeNothing(thandle_t, void*, tmsize_t) { return -1; }

// Offsets arrive unsigned: a step back from the current place or the end wraps around.
toff_t seekTo(thandle_t handle, toff_t offset, int whence) {
    MemoryFile& file = fileOf(handle);
    const toff_t base = whence == SEEK_CUR ? file.at : whence == SEEK_END ? file.size : 0;
    // In a file of 100 bytes, -8 from the end arrives as a huge unsigned number and the sum wraps
    // to 92. A step to before the start wraps to a value above size and is refused below, with the
    // position unchanged.
    const toff_t target = base + offset;
    if (target > file.size) return static_cast<toff_t>(-1);
    file.at = target;
    return target;
}

// The bytes belong to the caller and the MemoryFile to decodeTiff, so closing has nothing to free.
int closeNothing(thandle_t) { return 0; }

toff_t sizeOf(thandle_t handle) { return fileOf(handle).size; }

// Already in memory: the library reads strips in place rather than copying them.
int mapWhole(thandle_t handle, void** base, toff_t* size) {
    MemoryFile& file = fileOf(handle);
    *base = const_cast<uint8_t*>(file.data);
    *size = file.size;
    return 1;
}

void unmapNothing(thandle_t, void*, toff_t) {}

std::string formatted(const char* format, va_list args) {
    char line[512];
    // Longer messages are cut to 511 characters and still terminated.
    std::vsnprintf(line, sizeof line, format, args);
    return line;
}

int reportError(TIFF*, void*, const char* module, const char* format, va_list args) {
    log(LogPriority::Warn, kTag, "TIFF: %s: %s", module ? module : "", formatted(format, args).c_str());
    return 1;   // handled: the library's own handler would print to stderr
}

// Unknown tags and the like, which designer exports carry plenty of.
int reportWarning(TIFF*, void*, const char* module, const char* format, va_list args) {
    log(LogPriority::Debug, kTag, "TIFF: %s: %s", module ? module : "", formatted(format, args).c_str());
    return 1;
}

using TiffHandle = std::unique_ptr<TIFF, void (*)(TIFF*)>;

// The handlers are set for this handle alone, not for the whole process. If opening fails the
// result holds null, and unique_ptr then does not call TIFFClose.
TiffHandle open(MemoryFile& file) {
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, reportError, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, reportWarning, nullptr);
    TIFF* tiff = TIFFClientOpenExt("picture", "r", &file, readBytes, writeNothing, seekTo, closeNothing, sizeOf,
                                   mapWhole, unmapNothing, options);
    TIFFOpenOptionsFree(options);
    return TiffHandle(tiff, TIFFClose);
}

// The library's RGBA reader premultiplies colour by an unassociated alpha, and hands an
// associated one on as stored; only grey pictures keep an unassociated alpha as it is.
bool readsPremultiplied(TIFF* tiff) {
    uint16_t photometric = PHOTOMETRIC_RGB;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PHOTOMETRIC, &photometric);
    uint16_t extraCount = 0;
    uint16_t* extra = nullptr;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extra);
    const bool grey = photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE;
    const bool unassociated = extraCount > 0 && extra && extra[0] == EXTRASAMPLE_UNASSALPHA;
    // Also true for a picture without alpha: its alpha reads as 255, and unpremultiplied then
    // returns each channel unchanged.
    return !(grey && unassociated);
}

uint8_t unpremultiplied(uint32_t channel, uint32_t alpha) {
    if (alpha == 0) return 0;
    // Half of alpha is added to round to nearest: channel 64 at alpha 128 gives (16320 + 64) / 128
    // = 128. The cap matters when a stored channel exceeds its alpha, as 200 at alpha 100 would
    // give 510.
    return static_cast<uint8_t>(std::min<uint32_t>(255, (channel * 255 + alpha / 2) / alpha));
}

} // namespace

bool hasTiffSignature(const uint8_t* data, size_t length) {
    if (!data || length < sizeof kLittleEndian) return false;
    return std::memcmp(data, kLittleEndian, sizeof kLittleEndian) == 0 ||
           std::memcmp(data, kBigEndian, sizeof kBigEndian) == 0;
}

std::optional<DecodedPicture> decodeTiff(const uint8_t* data, size_t length) {
    if (!hasTiffSignature(data, length)) return std::nullopt;
    // Declared before the handle so that it is destroyed after it: the handle keeps a pointer to
    // it until TIFFClose.
    MemoryFile file{data, static_cast<toff_t>(length)};
    const TiffHandle tiff = open(file);
    if (!tiff) return std::nullopt;

    uint32_t width = 0, height = 0;
    if (!TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width) || !TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height))
        return std::nullopt;
    const uint32_t largest = static_cast<uint32_t>(kMaxTextureSide);
    // Must come before the raster is allocated, because the sides come straight from the file.
    if (width == 0 || height == 0 || width > largest || height > largest) {
        log(LogPriority::Error, kTag, "a TIFF of %u x %u pixels: a picture's sides must be 1 to %d", width, height,
            kMaxTextureSide);
        return std::nullopt;
    }
    char why[1024] = "";
    if (!TIFFRGBAImageOK(tiff.get(), why)) {
        log(LogPriority::Error, kTag, "a TIFF whose pixels cannot be read: %s", why);
        return std::nullopt;
    }

    std::vector<uint32_t> raster(static_cast<size_t>(width) * height);
    // The orientation puts the top row first, and the final 1 makes the library stop at the first
    // read error.
    if (!TIFFReadRGBAImageOriented(tiff.get(), width, height, raster.data(), ORIENTATION_TOPLEFT, 1)) return std::nullopt;

    const bool premultiplied = readsPremultiplied(tiff.get());
    DecodedPicture picture{static_cast<int>(width), static_cast<int>(height), {}};
    picture.rgba.resize(raster.size() * 4);
    uint8_t* out = picture.rgba.data();
    for (const uint32_t pixel : raster) {
        const uint32_t alpha = TIFFGetA(pixel);
        // The macros take the channels out of the packed word by value, so the output order is R,
        // G, B, A whatever the machine's byte order.
        const uint32_t rgb[] = {TIFFGetR(pixel), TIFFGetG(pixel), TIFFGetB(pixel)};
        for (const uint32_t channel : rgb)
            *out++ = premultiplied ? unpremultiplied(channel, alpha) : static_cast<uint8_t>(channel);
        *out++ = static_cast<uint8_t>(alpha);
    }
    return picture;
}

} // namespace engine
