#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "media/DecodedPicture.h"

namespace engine {

// Classic TIFF, little-endian ("II*\0") or big-endian ("MM\0*").
bool hasTiffSignature(const uint8_t* data, size_t length);

// The first picture of a TIFF held in memory. Empty, with the reason logged, when the bytes are
// no TIFF the library can read or the picture is larger than a texture may be.
std::optional<DecodedPicture> decodeTiff(const uint8_t* data, size_t length);

} // namespace engine
