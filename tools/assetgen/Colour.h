#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace assetgen {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

// FNV-1a: stable across runs and machines, so a regenerated pack is byte-identical.
uint32_t nameHash(std::string_view name);

// A calm, mid-bright colour picked by the name's hash.
Rgba colourFromName(std::string_view name);

// "rrggbb" or "rrggbbaa", with or without a leading '#'.
std::optional<Rgba> parseColour(std::string_view hex);

// "rrggbbaa", the form skeleton files use.
std::string toHex(Rgba colour);

Rgba darker(Rgba colour);

// Black on light colours, white on dark ones.
Rgba labelColourFor(Rgba background);

} // namespace assetgen
