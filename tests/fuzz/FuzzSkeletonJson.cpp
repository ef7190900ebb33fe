// The skeleton export reader, over a small fixed atlas whose regions common exports name.
#include "FuzzInput.h"
#include "engine/SkeletonAtlas.h"
#include "engine/SkeletonData.h"

namespace {

// The two regions give skeleton attachments an upright picture and a rotated one to resolve
// against.
constexpr const char* kAtlas = "page.png\n"
                               "size: 64,64\n"
                               "format: RGBA8888\n"
                               "filter: Linear,Linear\n"
                               "repeat: none\n"
                               "head\n  rotate: false\n  xy: 0, 0\n  size: 32, 32\n  orig: 32, 32\n  offset: 0, 0\n  index: -1\n"
                               "body\n  rotate: true\n  xy: 32, 0\n  size: 16, 32\n  orig: 16, 32\n  offset: 0, 0\n  index: -1\n";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    quietFuzzLog();
    // Parsed on the first input and shared by later ones, so the time of a run goes to the
    // skeleton text. The parse result below is dropped: a rejected input is a normal outcome.
    static const std::shared_ptr<engine::SkeletonAtlas> atlas = engine::SkeletonAtlas::parse(kAtlas, "fuzz.atlas");
    engine::SkeletonData::parse(fuzzText(data, size), atlas, 1.0f, "fuzz.json");
    return 0;
}
