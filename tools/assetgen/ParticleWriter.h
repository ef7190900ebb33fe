#pragma once

#include <nlohmann/json.hpp>

#include "Output.h"

namespace assetgen {

// A particle emitter in the common plist form. Manifest keys: "style" (sparkle, zzz,
// firework, burst, stars, still), "texture" (a picture of the pack, written before the
// particles), optional "colour" (the start colour; the finish colour is the same, faded out),
// "embedTexture" (also carry the texture inside the file, gzip + base64), "textureFileName"
// (the name the file gives its texture, when not the picture's own) and "extraKeys" (an object
// of further keys to write, as other exporters do).
class ParticleWriter {
public:
    static bool write(const nlohmann::json& entry, const Output& out);
};

} // namespace assetgen
