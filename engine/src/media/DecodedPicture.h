#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// What a picture decoder gives: RGBA8888 pixels with straight (not premultiplied) alpha, top
// row first.
struct DecodedPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

} // namespace engine
