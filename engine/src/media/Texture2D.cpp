/*
 * Keeps a texture's pixels in main memory, and can drop them and read them back from path_.
 * initWithData and updateWithData check the byte count before they change anything, then copy the
 * bytes and raise version_. preparePixelsForUpload makes sure pixels_ is full, and uploaded
 * empties it again unless keepsPixels() holds; both are const yet change pixels_. An upload
 * belongs between those two calls, and toRGBA8888 may return nothing once uploaded has run.
 */
#include "engine/Texture.h"

#include <cstring>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "media/RendererRegistry.h"

namespace engine {
namespace {

constexpr const char* kTag = "Texture2D";

// Scales a channel of `bits` bits to 0..255, rounding to nearest, so that the top value gives
// exactly 255: for 5 bits, 16 gives (4080 + 15) / 31 = 132.
uint8_t expand(unsigned value, unsigned bits) {
    const unsigned max = (1u << bits) - 1;
    return static_cast<uint8_t>((value * 255 + max / 2) / max);
}

// Copied rather than cast, because the address need not be aligned for a uint16_t; the value is
// read in the machine's own byte order.
uint16_t load16(const uint8_t* p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

void decodePixel(PixelFormat format, const uint8_t* in, uint8_t* out) {
    switch (format) {
    case PixelFormat::RGBA8888: std::memcpy(out, in, 4); return;
    case PixelFormat::RGB565: {
        const uint16_t v = load16(in);
        out[0] = expand(v >> 11, 5);
        out[1] = expand((v >> 5) & 0x3F, 6);
        out[2] = expand(v & 0x1F, 5);
        out[3] = 255;
        return;
    }
    case PixelFormat::RGBA4444: {
        const uint16_t v = load16(in);
        out[0] = expand(v >> 12, 4);
        out[1] = expand((v >> 8) & 0xF, 4);
        out[2] = expand((v >> 4) & 0xF, 4);
        out[3] = expand(v & 0xF, 4);
        return;
    }
    case PixelFormat::RGB5A1: {
        const uint16_t v = load16(in);
        out[0] = expand(v >> 11, 5);
        out[1] = expand((v >> 6) & 0x1F, 5);
        out[2] = expand((v >> 1) & 0x1F, 5);
        out[3] = (v & 1) ? 255 : 0;
        return;
    }
    case PixelFormat::A8:
        out[0] = out[1] = out[2] = 255;
        out[3] = in[0];
        return;
    }
}

} // namespace

int bytesPerPixel(PixelFormat format) {
    switch (format) {
    case PixelFormat::RGBA8888: return 4;
    case PixelFormat::RGB565:
    case PixelFormat::RGBA4444:
    case PixelFormat::RGB5A1: return 2;
    case PixelFormat::A8: return 1;
    }
    return 4;
}

Texture2D* Texture2D::create() { return createAutoreleased<Texture2D>(); }

// Renderers are told while the address still belongs to this texture, as a later one may be given
// the same address.
Texture2D::~Texture2D() { forgetTextureInAllRenderers(this); }

bool Texture2D::initWithImage(const Image* image) {
    if (!image) return false;
    const size_t length = image->getDataLen();
    return initWithData(image->getData(), length, PixelFormat::RGBA8888, image->getWidth(), image->getHeight(),
                        Size(static_cast<float>(image->getWidth()), static_cast<float>(image->getHeight())));
}

bool Texture2D::initWithData(const void* data, size_t length, PixelFormat format, int pixelsWide, int pixelsHigh,
                             const Size& contentSize) {
    if (pixelsWide < 0 || pixelsHigh < 0 || pixelsWide > kMaxTextureSide || pixelsHigh > kMaxTextureSide) {
        log(LogPriority::Error, kTag, "refused a texture of %d x %d pixels", pixelsWide, pixelsHigh);
        return false;
    }
    const size_t needed = static_cast<size_t>(pixelsWide) * static_cast<size_t>(pixelsHigh) *
                          static_cast<size_t>(bytesPerPixel(format));
    // Extra bytes are accepted and left uncopied: a 3 x 2 RGB565 picture needs 12, so 16 will do.
    // Null data passes only when a side is zero.
    if (length < needed || (!data && needed > 0)) {
        log(LogPriority::Error, kTag, "refused %zu bytes for a %d x %d texture that needs %zu", length, pixelsWide,
            pixelsHigh, needed);
        return false;
    }
    const auto* bytes = static_cast<const uint8_t*>(data);
    pixels_.assign(bytes, bytes + needed);
    pixelsWide_ = pixelsWide;
    pixelsHigh_ = pixelsHigh;
    contentSize_ = contentSize;
    format_ = format;
    keepsPixels_ = !path_.empty();   // pixels given after the file was named are not the file's
    ++version_;
    return true;
}

bool Texture2D::updateWithData(const void* data, size_t length) {
    const size_t size = byteCount();
    // The sides and format stay as they are here, so the length must match exactly, unlike in
    // initWithData.
    if (!data || length != size) {
        log(LogPriority::Error, kTag, "refused an update of %zu bytes for a buffer of %zu", length, size);
        return false;
    }
    const auto* bytes = static_cast<const uint8_t*>(data);
    pixels_.assign(bytes, bytes + length);
    keepsPixels_ = true;   // no longer what the file holds
    ++version_;
    return true;
}

size_t Texture2D::byteCount() const {
    return static_cast<size_t>(pixelsWide_) * static_cast<size_t>(pixelsHigh_) *
           static_cast<size_t>(bytesPerPixel(format_));
}

bool Texture2D::preparePixelsForUpload() const {
    const size_t size = byteCount();
    // byteCount() comes from the sides and format, which outlive the dropped pixels, so a
    // different size means they have to be read again.
    if (pixels_.size() == size) return true;
    Image image;
    std::vector<uint8_t> bytes;
    // The decoded picture must still match the recorded sides and format, or byteCount() would no
    // longer describe pixels_.
    if (path_.empty() || !FileUtils::getInstance()->getContents(path_, bytes) ||
        !image.initWithImageData(bytes.data(), bytes.size()) || image.getWidth() != pixelsWide_ ||
        image.getHeight() != pixelsHigh_ || format_ != PixelFormat::RGBA8888) {
        log(LogPriority::Error, kTag, "the pixels of %s cannot be read again", path_.empty() ? "a texture" : path_.c_str());
        return false;
    }
    pixels_.assign(image.getData(), image.getData() + image.getDataLen());
    return true;
}

void Texture2D::uploaded() const {
    if (keepsPixels()) return;
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    std::vector<uint8_t>().swap(pixels_);
}

std::vector<uint8_t> Texture2D::toRGBA8888() const {
    // Dropped pixels are not read again here: the caller gets an empty vector.
    if (pixels_.size() != byteCount()) return {};
    if (format_ == PixelFormat::RGBA8888) return pixels_;
    const size_t count = static_cast<size_t>(pixelsWide_) * static_cast<size_t>(pixelsHigh_);
    const size_t step = static_cast<size_t>(bytesPerPixel(format_));
    std::vector<uint8_t> rgba(count * 4);
    for (size_t i = 0; i < count; ++i) decodePixel(format_, pixels_.data() + i * step, rgba.data() + i * 4);
    return rgba;
}

} // namespace engine
