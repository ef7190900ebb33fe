#pragma once

#include <string>

#include "Colour.h"

struct SDL_Surface;

namespace assetgen {

class LabelFont;

struct Box {
    int x = 0, y = 0, w = 0, h = 0;
};

// An RGBA picture in memory; everything the pack draws goes through it.
class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    bool isValid() const { return surface_ != nullptr; }
    int width() const;
    int height() const;
    Rgba at(int x, int y) const;

    void fill(const Box& box, Rgba colour);
    // Flat colour, a 2-px darker border, and the text centred on it as large as fits.
    void labelledBox(const Box& box, Rgba colour, const std::string& text, LabelFont& font);
    // The text alone, in the given colour, centred in the box. Blending suits a coloured
    // box; on a clear canvas the glyph's own alpha is copied instead, so its rim stays white.
    enum class TextMode { Blend, Copy };
    void text(const Box& box, const std::string& text, Rgba colour, LabelFont& font,
              TextMode mode = TextMode::Blend);
    // Clears a circle to full transparency (the window of the round transition picture).
    void punchHole(int centreX, int centreY, int radius);
    // A white dot fading out towards its rim: the particles' usual texture.
    void softDot();

    bool savePng(const std::string& path) const;

private:
    SDL_Surface* surface_ = nullptr;
};

} // namespace assetgen
