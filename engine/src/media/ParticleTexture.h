#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Value.h"

namespace engine {

class Texture2D;

// The picture of a particle description: its textureFileName beside the description or on the
// search paths, else its textureImageData (base64 of a PNG or a TIFF, gzip- or zlib-compressed
// or not), cached under the file name. Null (logged) when there is neither.
Texture2D* particleTexture(const ValueMap& description, const std::string& descriptionFile);

// gzip or zlib streams inflated; anything else is returned as it is.
std::optional<std::vector<uint8_t>> inflateIfCompressed(const std::vector<uint8_t>& bytes);

} // namespace engine
