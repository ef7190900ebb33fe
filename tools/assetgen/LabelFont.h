#pragma once

#include <string>

#include "Colour.h"

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace assetgen {

// The one font every placeholder writes its name with, sized per label to fit its box.
class LabelFont {
public:
    explicit LabelFont(const std::string& fontFile);
    ~LabelFont();
    LabelFont(const LabelFont&) = delete;
    LabelFont& operator=(const LabelFont&) = delete;

    bool isOpen() const { return font_ != nullptr; }

    // The text rendered as large as fits in maxWidth x maxHeight (never below a legible
    // minimum, so very small boxes get clipped text); the caller frees the surface.
    SDL_Surface* render(const std::string& text, Rgba colour, int maxWidth, int maxHeight);

private:
    TTF_Font* font_ = nullptr;
};

} // namespace assetgen
