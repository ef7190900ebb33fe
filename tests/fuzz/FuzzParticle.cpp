// A particle description: the emitter read from the dictionary, and its embedded picture
// (base64 of a PNG or a TIFF, compressed or not) decoded as the loader does.
#include "FuzzInput.h"
#include "engine/Texture.h"
#include "files/Base64.h"
#include "files/Plist.h"
#include "media/ParticleConfig.h"
#include "media/ParticleTexture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    quietFuzzLog();
    engine::Value root;
    std::string error;
    if (!engine::parsePlist(reinterpret_cast<const char*>(data), size, root, error)) return 0;
    if (root.getType() != engine::Value::Type::Dictionary) return 0;
    const engine::ValueMap& description = root.asValueMap();
    engine::particleConfigFromDictionary(description);

    const auto it = description.find("textureImageData");
    if (it == description.end()) return 0;
    const auto decoded = engine::base64Decode(it->second.asString());
    if (!decoded) return 0;
    const auto picture = engine::inflateIfCompressed(*decoded);
    if (!picture) return 0;
    engine::Image image;
    image.initWithImageData(picture->data(), picture->size());
    return 0;
}
