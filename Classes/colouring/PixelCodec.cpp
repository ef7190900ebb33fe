/*
 * Converts single pixels between their stored format and four 8-bit channels. Encoding drops the
 * low bits a format has no room for, and decoding shifts or spreads what is left back over the
 * byte, so a round trip through a 16-bit format may darken or otherwise change a colour.
 */
#include "colouring/PixelCodec.h"

#include <cstring>

using engine::Color4B;
using engine::PixelFormat;

namespace {

uint16_t load16(const uint8_t* pixel) {
    // Copied rather than read through a cast pointer, since a byte buffer promises neither
    // alignment nor the right type.
    uint16_t value;
    std::memcpy(&value, pixel, sizeof value);
    return value;
}

void store16(uint8_t* pixel, unsigned value) {
    const auto v = static_cast<uint16_t>(value);
    std::memcpy(pixel, &v, sizeof v);
}

uint8_t field(unsigned value, int shift, unsigned mask) {
    return static_cast<uint8_t>((value >> shift) & mask);
}

// A 4-bit value spread over the whole byte: 15 becomes 255.
uint8_t widen4(unsigned value, int shift) { return static_cast<uint8_t>(field(value, shift, 0xF) * 17); }
// The low three bits stay zero, so a full 31 becomes 248 and not 255.
uint8_t widen5(unsigned value, int shift) { return static_cast<uint8_t>(field(value, shift, 0x1F) << 3); }
uint8_t widen6(unsigned value, int shift) { return static_cast<uint8_t>(field(value, shift, 0x3F) << 2); }

} // namespace

Color4B decodePixel(PixelFormat format, const uint8_t* pixel) {
    switch (format) {
    case PixelFormat::RGBA8888:
        return {pixel[0], pixel[1], pixel[2], pixel[3]};
    case PixelFormat::RGBA4444: {
        const unsigned v = load16(pixel);
        return {widen4(v, 12), widen4(v, 8), widen4(v, 4), widen4(v, 0)};
    }
    case PixelFormat::RGB5A1: {
        const unsigned v = load16(pixel);
        return {widen5(v, 11), widen5(v, 6), widen5(v, 1), static_cast<uint8_t>((v & 1) ? 255 : 0)};
    }
    case PixelFormat::RGB565: {
        const unsigned v = load16(pixel);
        return {widen5(v, 11), widen6(v, 5), widen5(v, 0), 255};
    }
    case PixelFormat::A8:
        // The format holds alpha alone, so the colour reads as white.
        return {255, 255, 255, pixel[0]};
    }
    return {0, 0, 0, 0};
}

void encodePixel(PixelFormat format, Color4B c, uint8_t* pixel) {
    switch (format) {
    case PixelFormat::RGBA8888:
        pixel[0] = c.r;
        pixel[1] = c.g;
        pixel[2] = c.b;
        pixel[3] = c.a;
        return;
    case PixelFormat::RGBA4444:
        // For example, {255, 128, 16, 255} packs to 0xF81F, which decodes as {255, 136, 17, 255}.
        store16(pixel, ((c.r >> 4u) << 12u) | ((c.g >> 4u) << 8u) | ((c.b >> 4u) << 4u) | (c.a >> 4u));
        return;
    case PixelFormat::RGB5A1:
        // Alpha has one bit: even an alpha of 1 sets it and decodes as 255.
        store16(pixel, ((c.r >> 3u) << 11u) | ((c.g >> 3u) << 6u) | ((c.b >> 3u) << 1u) | (c.a != 0 ? 1u : 0u));
        return;
    case PixelFormat::RGB565:
        store16(pixel, ((c.r >> 3u) << 11u) | ((c.g >> 2u) << 5u) | (c.b >> 3u));
        return;
    case PixelFormat::A8:
        pixel[0] = c.a;
        return;
    }
}
