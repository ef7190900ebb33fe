// The picture loader, on bytes as a file would hold them.
#include "FuzzInput.h"
#include "engine/Texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    quietFuzzLog();
    engine::Image image;
    if (!image.initWithImageData(data, size)) return 0;
    if (image.getWidth() <= 0 || image.getHeight() <= 0) __builtin_trap();
    return 0;
}
