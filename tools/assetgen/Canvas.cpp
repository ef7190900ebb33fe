/*
 * Draws flat boxes, fitted labels, round holes and soft dots into one owned 32-bit SDL surface and
 * saves it as a PNG. The surface starts fully transparent and each call draws over what earlier
 * ones left, so a box must go down before its text. Creation can fail; the drawing methods rely on
 * a valid surface, so `isValid` comes first.
 */
#include "Canvas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>

#include "LabelFont.h"

namespace assetgen {

namespace {
constexpr int kBorder = 2;
constexpr int kTextMargin = 4;

uint32_t* pixelAt(SDL_Surface* s, int x, int y) {
    // `pitch` counts bytes, so the row offset is added before the cast; `x` then steps in whole
    // pixels.
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch) + x;
}
} // namespace

Canvas::Canvas(int width, int height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface_) SDL_FillRect(surface_, nullptr, SDL_MapRGBA(surface_->format, 0, 0, 0, 0));
}

Canvas::~Canvas() {
    if (surface_) SDL_FreeSurface(surface_);
}

int Canvas::width() const { return surface_ ? surface_->w : 0; }
int Canvas::height() const { return surface_ ? surface_->h : 0; }

Rgba Canvas::at(int x, int y) const {
    Rgba colour;
    // No range check: `x` and `y` must lie inside the surface.
    SDL_GetRGBA(*pixelAt(surface_, x, y), surface_->format, &colour.r, &colour.g, &colour.b, &colour.a);
    return colour;
}

void Canvas::fill(const Box& box, Rgba colour) {
    const SDL_Rect rect{box.x, box.y, box.w, box.h};
    // Overwrites without blending, alpha included, so a transparent colour clears the area.
    SDL_FillRect(surface_, &rect, SDL_MapRGBA(surface_->format, colour.r, colour.g, colour.b, colour.a));
}

void Canvas::labelledBox(const Box& box, Rgba colour, const std::string& label, LabelFont& font) {
    fill(box, darker(colour));
    // The border is what the inner fill leaves uncovered. A box 4 pixels or less in either
    // direction keeps the darker colour throughout.
    if (box.w > 2 * kBorder && box.h > 2 * kBorder)
        fill({box.x + kBorder, box.y + kBorder, box.w - 2 * kBorder, box.h - 2 * kBorder}, colour);
    text(box, label, labelColourFor(colour), font);
}

void Canvas::text(const Box& box, const std::string& label, Rgba colour, LabelFont& font, TextMode mode) {
    const int inset = kBorder + kTextMargin;
    // The inset is 6 pixels a side, so a box 100 wide offers 88. At 12 or less nothing would
    // remain, and the full width is used instead.
    const int availableW = box.w - 2 * inset > 0 ? box.w - 2 * inset : box.w;
    const int availableH = box.h - 2 * inset > 0 ? box.h - 2 * inset : box.h;
    SDL_Surface* rendered = font.render(label, colour, availableW, availableH);
    if (!rendered) return;
    SDL_Rect target{box.x + (box.w - rendered->w) / 2, box.y + (box.h - rendered->h) / 2, rendered->w,
                    rendered->h};
    const SDL_Rect clip{box.x, box.y, box.w, box.h};
    // Text at the font's minimum size can be larger than the box; the clip keeps it off the
    // neighbours.
    SDL_SetClipRect(surface_, &clip);
    SDL_SetSurfaceBlendMode(rendered, mode == TextMode::Blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_BlitSurface(rendered, nullptr, surface_, &target);
    // Without this reset, later fills and blits would stay confined to this box.
    SDL_SetClipRect(surface_, nullptr);
    SDL_FreeSurface(rendered);
}

void Canvas::punchHole(int centreX, int centreY, int radius) {
    SDL_LockSurface(surface_);
    const uint32_t clear = SDL_MapRGBA(surface_->format, 0, 0, 0, 0);
    for (int y = centreY - radius; y <= centreY + radius; ++y) {
        for (int x = centreX - radius; x <= centreX + radius; ++x) {
            // A hole may reach past the edge; only the part on the canvas is cleared.
            if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) continue;
            const int dx = x - centreX, dy = y - centreY;
            if (dx * dx + dy * dy <= radius * radius) *pixelAt(surface_, x, y) = clear;
        }
    }
    SDL_UnlockSurface(surface_);
}

void Canvas::softDot() {
    SDL_LockSurface(surface_);
    // For an even size the centre falls between pixels: 64 gives 31.5 and a radius of 32.
    const double cx = (surface_->w - 1) / 2.0, cy = (surface_->h - 1) / 2.0;
    const double radius = std::min(cx, cy) + 0.5;
    for (int y = 0; y < surface_->h; ++y) {
        for (int x = 0; x < surface_->w; ++x) {
            // Distance as a share of the radius, 0 at the centre and 1 at the rim. Halfway out,
            // 0.5 to the power 1.5 is about 0.354, an alpha of 90.
            const double d = std::hypot(x - cx, y - cy) / radius;
            const double a = d >= 1.0 ? 0.0 : std::pow(1.0 - d, 1.5);
            const auto alpha = static_cast<uint8_t>(std::lround(a * 255.0));
            *pixelAt(surface_, x, y) = SDL_MapRGBA(surface_->format, 255, 255, 255, alpha);
        }
    }
    SDL_UnlockSurface(surface_);
}

bool Canvas::savePng(const std::string& path) const {
    return surface_ && IMG_SavePNG(surface_, path.c_str()) == 0;
}

} // namespace assetgen
