/*
 * Builds a two-coloured picture in memory and hands it either to the texture cache or to a PNG
 * file. Both ways share `fill`, so equal arguments give equal pixels.
 */
#include "TestPictures.h"

using namespace engine;

namespace {

void fill(Image& image, int width, int height, Color4B first, Color4B second, bool splitVertically) {
    std::vector<uint8_t> rgba;
    rgba.reserve(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Integer halving gives the odd middle column or row to the second colour: at width 5,
            // columns 0 and 1 are first and 2 to 4 second.
            const bool isFirst = splitVertically ? y < height / 2 : x < width / 2;
            const Color4B c = isFirst ? first : second;
            rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
        }
    image.initWithRawData(rgba.data(), width, height);
}

} // namespace

Texture2D* cacheTwoColourTexture(const std::string& key, int width, int height, Color4B first, Color4B second,
                                 bool splitVertically) {
    Image image;
    fill(image, width, height, first, second, splitVertically);
    return TextureCache::getInstance()->addImage(&image, key);
}

bool writeTwoColourPng(const std::string& path, int width, int height, Color4B first, Color4B second,
                       bool splitVertically) {
    Image image;
    fill(image, width, height, first, second, splitVertically);
    return image.saveToFile(path);
}
