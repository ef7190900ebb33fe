/*
 * Measures a label at a probe size, scales that to the space offered and renders the result. Each
 * call resizes the one shared font, so no size carries over.
 */
#include "LabelFont.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

namespace assetgen {

namespace {
constexpr int kProbeSize = 64;
constexpr int kMinSize = 6;
constexpr int kMaxSize = 120;
} // namespace

LabelFont::LabelFont(const std::string& fontFile) {
    font_ = TTF_OpenFont(fontFile.c_str(), kProbeSize);
}

LabelFont::~LabelFont() {
    if (font_) TTF_CloseFont(font_);
}

SDL_Surface* LabelFont::render(const std::string& text, Rgba colour, int maxWidth, int maxHeight) {
    if (!font_ || text.empty() || maxWidth <= 0 || maxHeight <= 0) return nullptr;
    TTF_SetFontSize(font_, kProbeSize);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font_, text.c_str(), &w, &h) != 0 || w <= 0 || h <= 0) return nullptr;
    const double fit = std::min(static_cast<double>(maxWidth) / w, static_cast<double>(maxHeight) / h);
    // A text measuring 200 x 80 at size 64, offered 100 x 60, has a fit of 0.5 and starts at size
    // 32.
    int size = std::clamp(static_cast<int>(kProbeSize * fit), kMinSize, kMaxSize);
    // Glyph metrics do not scale exactly linearly; step down until it really fits.
    for (; size > kMinSize; --size) {
        TTF_SetFontSize(font_, size);
        if (TTF_SizeUTF8(font_, text.c_str(), &w, &h) == 0 && w <= maxWidth && h <= maxHeight) break;
    }
    // Needed when the loop runs down to the minimum or never starts, as its body does not set that
    // size.
    TTF_SetFontSize(font_, size);
    const SDL_Color c{colour.r, colour.g, colour.b, colour.a};
    return TTF_RenderUTF8_Blended(font_, text.c_str(), c);
}

} // namespace assetgen
