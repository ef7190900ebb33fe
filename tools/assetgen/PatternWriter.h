#pragma once

#include <nlohmann/json.hpp>

#include "Output.h"

namespace assetgen {

// A picture of four flat quarters, for tests that read its pixels back. Manifest keys: "size"
// [w, h], "quarters" [top left, top right, bottom left, bottom right] colours, "format" "png"
// (the default) or "tiff"; a TIFF also takes "byteOrder" ("little", the default, or "big"),
// "compression" ("none", the default, or "lzw") and "alpha" ("unassociated", the default, or
// "associated": colours stored premultiplied).
class PatternWriter {
public:
    static bool write(const nlohmann::json& entry, const Output& out);
};

} // namespace assetgen
