/*
 * Gives pixel-level read and write access to a texture whose bytes stay in memory. A point is
 * turned into a byte offset by one bounds check, and the codec then reads or writes the colour
 * there in the texture's format. Writes change only the memory copy and raise a dirty flag, so a
 * batch of edits is followed by one apply(). The raw pointer used throughout is borrowed from the
 * base class's pixel buffer and must be fetched again whenever that buffer is replaced.
 */
#include "colouring/Texture2DMutable.h"

#include <cmath>
#include <cstring>
#include <new>

#include "colouring/PixelCodec.h"
#include "engine/Log.h"

using engine::Color4B;
using engine::PixelFormat;
using engine::RefPtr;
using engine::Size;
using engine::Texture2D;
using engine::Vec2;

namespace {
constexpr Color4B kTransparentBlack{0, 0, 0, 0};
} // namespace

Texture2DMutable* Texture2DMutable::create(const void* data, size_t length, PixelFormat format, int pixelsWide,
                                           int pixelsHigh, const Size& contentSize) {
    auto* texture = new (std::nothrow) Texture2DMutable();
    if (!texture) return nullptr;
    // Until autorelease() is reached, this function holds the only reference, so a failed init can
    // delete the object directly.
    if (!texture->initWithData(data, length, format, pixelsWide, pixelsHigh, contentSize)) {
        delete texture;
        return nullptr;
    }
    texture->autorelease();
    return texture;
}

Texture2DMutable::~Texture2DMutable() = default;

bool Texture2DMutable::initWithData(const void* data, size_t length, PixelFormat format, int pixelsWide,
                                    int pixelsHigh, const Size& contentSize) {
    if (!Texture2D::initWithData(data, length, format, pixelsWide, pixelsHigh, contentSize)) return false;
    keepPixelsInMemory();   // data_ points into them
    bytesPerPixel_ = engine::bytesPerPixel(format);
    data_ = getPixels().data();
    contentSize_ = contentSize;
    pixelFormat_ = format;
    return true;
}

// Truncates the point to a whole pixel and counts in buffer rows, not content width: in a 10-wide
// RGBA8888 buffer, (3.7, 2.2) gives (2 * 10 + 3) * 4 = 92. Returns -1 when there is no such pixel.
ptrdiff_t Texture2DMutable::offsetOf(const Vec2& point) const {
    if (!data_) return -1;
    // Tested before truncation, or -0.5 would become column 0. The negated form also turns away
    // NaN, which fails every comparison.
    if (!(point.x >= 0 && point.x < contentSize_.width && point.y >= 0 && point.y < contentSize_.height)) return -1;
    const auto x = static_cast<ptrdiff_t>(point.x);
    const auto y = static_cast<ptrdiff_t>(point.y);
    // A content area larger than the buffer must not reach past it.
    if (x >= getPixelsWide() || y >= getPixelsHigh()) return -1;
    return (y * getPixelsWide() + x) * bytesPerPixel_;
}

// Outside the texture the result is transparent black, which a caller cannot tell from a real
// pixel of that colour.
Color4B Texture2DMutable::pixelAt(const Vec2& point) const {
    const ptrdiff_t offset = offsetOf(point);
    if (offset < 0) return kTransparentBlack;
    return decodePixel(pixelFormat_, data_ + offset);
}

bool Texture2DMutable::setPixelAt(const Vec2& point, Color4B colour) {
    const ptrdiff_t offset = offsetOf(point);
    if (offset < 0) return false;
    dirty_ = true;
    encodePixel(pixelFormat_, colour, data_ + offset);
    return true;
}

// Every whole point of the content area: with a fractional size, the last partial column and
// row count too.
void Texture2DMutable::fill(Color4B colour) {
    for (int y = 0; y < contentSize_.height; ++y)
        for (int x = 0; x < contentSize_.width; ++x)
            setPixelAt(Vec2(static_cast<float>(x), static_cast<float>(y)), colour);
}

// Walks this texture's size, not the source's, so points beyond a smaller source are written as
// transparent black. Targets that the offset pushes outside are dropped by setPixelAt.
void Texture2DMutable::copy(const Texture2DMutable& source, const Vec2& offset) {
    for (int y = 0; y < contentSize_.height; ++y) {
        for (int x = 0; x < contentSize_.width; ++x) {
            const Vec2 point(static_cast<float>(x), static_cast<float>(y));
            setPixelAt(point + offset, source.pixelAt(point));
        }
    }
}

// Copies the pixels as they stand in memory, including edits not yet applied. keepData decides
// whether the result can itself be edited.
RefPtr<Texture2D> Texture2DMutable::copyMutable(bool keepData) const {
    if (!data_) return {};
    const std::vector<uint8_t>& pixels = getPixels();
    Texture2D* texture = keepData ? new (std::nothrow) Texture2DMutable() : new (std::nothrow) Texture2D();
    if (!texture) return {};
    const bool ok = keepData ? static_cast<Texture2DMutable*>(texture)->initWithData(
                                   pixels.data(), pixels.size(), pixelFormat_, getPixelsWide(), getPixelsHigh(),
                                   contentSize_)
                             : texture->initWithData(pixels.data(), pixels.size(), pixelFormat_, getPixelsWide(),
                                                     getPixelsHigh(), contentSize_);
    if (!ok) {
        delete texture;
        return {};
    }
    RefPtr<Texture2D> owned(texture);
    // Drops the reference from new, leaving the RefPtr's own; releasing before the RefPtr exists
    // would destroy the texture.
    texture->release();
    return owned;
}

void Texture2DMutable::apply() {
    if (!data_) return;
    markDirty();
    dirty_ = false;
}

void Texture2DMutable::restore() {
    engine::log(engine::LogPriority::Error, "assert", "Exception:  MutableTexture.restore was disabled by the user.");
}

void* Texture2DMutable::getTexData() { return data_; }

bool Texture2DMutable::setTexData(const void* data, size_t length) {
    // Only a whole buffer of exactly the present size is accepted; a refusal leaves the old pixels
    // in place.
    if (!data_ || !data || length != getPixels().size()) {
        engine::log(engine::LogPriority::Warn, "Texture2DMutable", "setTexData: %zu bytes for a buffer of %zu, ignored",
                    length, getPixels().size());
        return false;
    }
    if (!updateWithData(data, length)) return false;
    // The update may have moved the storage, so the old pointer can't be kept.
    data_ = getPixels().data();
    return true;
}

void Texture2DMutable::Reset_PixelFormat() { bytesPerPixel_ = engine::bytesPerPixel(pixelFormat_); }

// Returns an independent copy, empty for null, and leaves this texture's own pixels alone.
std::vector<uint8_t> Texture2DMutable::keepData(const void* data, size_t length) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (!bytes) return {};
    return std::vector<uint8_t>(bytes, bytes + length);
}

void Texture2DMutable::releaseData(void*) {}

void Texture2DMutable::Reset_Size() {}

// Bounded by the buffer height, not the content size. Writes through the pointer bypass dirty_, so
// the caller must call apply() itself.
Color4B* Texture2DMutable::rgbaRow(int y) {
    if (!data_ || pixelFormat_ != PixelFormat::RGBA8888 || y < 0 || y >= getPixelsHigh()) return nullptr;
    return reinterpret_cast<Color4B*>(data_ + static_cast<ptrdiff_t>(y) * getPixelsWide() * 4);
}
