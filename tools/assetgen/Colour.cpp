/*
 * Turns names into colours and converts colours to and from hex text. A name is hashed, the hash
 * picks hue, saturation and value, and these become RGB, so equal names share a colour.
 */
#include "Colour.h"

#include <cmath>
#include <cstdio>

namespace assetgen {

uint32_t nameHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (const char c : name) {
        // The cast stops a negative `char` from being sign-extended into the upper bits of the
        // hash.
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return h;
}

static Rgba fromHsv(float hue, float sat, float val) {
    const float c = val * sat;
    const float hp = hue / 60.0f;
    // The middle channel rises and falls across each pair of 60-degree sectors. At hue 90, `hp` is
    // 1.5 and `x` is half of `c`, giving a green with half as much red before `m` is added.
    const float x = c * (1.0f - std::fabs(std::fmod(hp, 2.0f) - 1.0f));
    float r = 0, g = 0, b = 0;
    if (hp < 1) { r = c; g = x; }
    else if (hp < 2) { r = x; g = c; }
    else if (hp < 3) { g = c; b = x; }
    else if (hp < 4) { g = x; b = c; }
    else if (hp < 5) { r = x; b = c; }
    else { r = c; b = x; }
    const float m = val - c;
    const auto byte = [m](float v) { return static_cast<uint8_t>(std::lround((v + m) * 255.0f)); };
    return {byte(r), byte(g), byte(b), 255};
}

Rgba colourFromName(std::string_view name) {
    const uint32_t h = nameHash(name);
    const float hue = static_cast<float>(h % 360);
    // Separate shifts draw on different parts of the hash. Saturation runs from 0.35 to 0.64 and
    // value from 0.55 to 0.89.
    const float sat = 0.35f + static_cast<float>((h >> 9) % 30) / 100.0f;
    const float val = 0.55f + static_cast<float>((h >> 17) % 35) / 100.0f;
    return fromHsv(hue, sat, val);
}

static int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<Rgba> parseColour(std::string_view hex) {
    if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    // Six digits leave the fourth byte alone, so the colour is opaque.
    uint8_t bytes[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int hi = hexDigit(hex[i]);
        const int lo = hexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        bytes[i / 2] = static_cast<uint8_t>(hi * 16 + lo);
    }
    return Rgba{bytes[0], bytes[1], bytes[2], bytes[3]};
}

std::string toHex(Rgba colour) {
    // Eight digits and the terminating null.
    char text[9];
    std::snprintf(text, sizeof text, "%02x%02x%02x%02x", colour.r, colour.g, colour.b, colour.a);
    return text;
}

Rgba darker(Rgba colour) {
    // Computed as `int`, so the product does not overflow a byte: 200 becomes 120.
    const auto dim = [](uint8_t v) { return static_cast<uint8_t>(v * 3 / 5); };
    return {dim(colour.r), dim(colour.g), dim(colour.b), colour.a};
}

Rgba labelColourFor(Rgba background) {
    // The weights add up to 1000, keeping the result within 0 to 255. Pure green gives 149 and
    // black text, pure red 76 and white.
    const int luma = (299 * background.r + 587 * background.g + 114 * background.b) / 1000;
    return luma > 140 ? Rgba{0, 0, 0, 255} : Rgba{255, 255, 255, 255};
}

} // namespace assetgen
