#pragma once

#include <cstdint>

#include "engine/Math.h"
#include "engine/Texture.h"

// One pixel of a texture buffer read and written in its own format. The 16-bit formats keep
// their value as a native unsigned short, the way the GPU reads it.
engine::Color4B decodePixel(engine::PixelFormat format, const uint8_t* pixel);
void encodePixel(engine::PixelFormat format, engine::Color4B colour, uint8_t* pixel);
