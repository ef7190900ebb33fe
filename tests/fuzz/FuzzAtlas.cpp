// The skeleton atlas's text reader.
#include "FuzzInput.h"
#include "engine/SkeletonAtlas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    quietFuzzLog();
    engine::SkeletonAtlas::parse(fuzzText(data, size), "fuzz.atlas");
    return 0;
}
