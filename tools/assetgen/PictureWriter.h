#pragma once

#include <nlohmann/json.hpp>

#include "Output.h"

namespace assetgen {

// A flat picture with its own name on it. Manifest keys: "size" [w, h]; optional "colour"
// (else from the name), "area" [x, y, w, h] (only that part is painted, the rest clear, for
// layers that must let the ones below show), "hole" (radius of a clear circle in the middle),
// "shape": "dot" (a soft white particle dot) or "glyph": text (white text alone).
class PictureWriter {
public:
    static bool write(const nlohmann::json& entry, const Output& out);
};

} // namespace assetgen
