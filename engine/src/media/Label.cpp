/*
 * Draws text with SDL_ttf into a texture that the label shows. Both public create functions settle
 * on a font path, and initWithFont stores it and calls setString. Changes of text or colour go
 * through rebuild, which renders the whole text again from the stored fields. A font that cannot
 * be opened gives a label without a texture, not a failed creation.
 */
#include "engine/Label.h"

#include <cmath>
#include <map>
#include <utility>

#include <SDL_ttf.h>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {
namespace {

constexpr const char* kTag = "Label";
constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Open fonts by file and point size, kept for the whole run.
TTF_Font* openFont(const std::string& path, int size) {
    static auto* fonts = new std::map<std::pair<std::string, int>, TTF_Font*>();
    const auto key = std::make_pair(path, size);
    if (const auto it = fonts->find(key); it != fonts->end()) return it->second;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        log(LogPriority::Error, kTag, "no font engine: %s", TTF_GetError());
        return nullptr;
    }
    TTF_Font* font = TTF_OpenFont(path.c_str(), size);
    // A failed open is stored as null too, so a bad path is tried and logged once per size. A
    // failed TTF_Init above is not stored and is tried again next time.
    if (!font) log(LogPriority::Error, kTag, "cannot open font %s: %s", path.c_str(), TTF_GetError());
    (*fonts)[key] = font;
    return font;
}

// A font file the game ships; one that is missing is logged and counted as a missing asset.
std::string fontFileOrDefault(const std::string& file) {
    const std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (!path.empty() && FileUtils::getInstance()->isFileExist(path)) return path;
    log(LogPriority::Error, kTag, "font not found: %s; using the default font", file.c_str());
    return kDefaultFont;
}

// A font the platform would know by name: only a file of that name is taken.
std::string systemFontOrDefault(const std::string& name) {
    // Unlike fontFileOrDefault, this logs nothing itself when it falls back to the default.
    FileUtils& files = *FileUtils::getInstance();
    return !name.empty() && files.isFileExist(name) ? files.fullPathForFilename(name) : kDefaultFont;
}

} // namespace

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize) {
    return createWithFontPath(text, fontFileOrDefault(fontFile), fontSize);
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize) {
    return createWithFontPath(text, systemFontOrDefault(fontName), fontSize);
}

Label* Label::createWithFontPath(const std::string& text, const std::string& fontPath, float fontSize) {
    auto* label = new (std::nothrow) Label();
    if (!label) return nullptr;
    if (!label->initWithFont(text, fontPath, fontSize)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

bool Label::initWithFont(const std::string& text, const std::string& fontPath, float fontSize) {
    if (!init()) return false;
    fontPath_ = fontPath;
    fontSize_ = fontSize;
    // Must come last, since it draws at once with the font path and size set above.
    setString(text);
    return true;
}

void Label::setString(const std::string& text) {
    text_ = text;
    rebuild();
}

void Label::setTextColor(const Color4B& color) {
    if (color == textColor_) return;
    textColor_ = color;
    rebuild();
}

void Label::rebuild() {
    // Rounded to whole points and kept at 1 or more: 12.5 gives 13 and 0.3 gives 1.
    const int points = std::max(1, static_cast<int>(std::lround(fontSize_)));
    TTF_Font* font = openFont(fontPath_, points);
    SDL_Surface* rendered = nullptr;
    if (font && !text_.empty()) {
        const SDL_Color colour{textColor_.r, textColor_.g, textColor_.b, textColor_.a};
        // A wrap length of 0 breaks lines only at newlines in the text.
        rendered = TTF_RenderUTF8_Blended_Wrapped(font, text_.c_str(), colour, 0);
        if (!rendered) log(LogPriority::Error, kTag, "cannot draw \"%s\": %s", text_.c_str(), TTF_GetError());
    }
    // RGBA32 puts the bytes in the order red, green, blue, alpha on any machine, so the rows below
    // can be copied as they stand.
    SDL_Surface* rgba = rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (rendered) SDL_FreeSurface(rendered);
    // Reached with empty text as well as after a failure; either way the previous picture is
    // dropped.
    if (!rgba) {
        setTexture(nullptr);
        setTextureRect(Rect());
        return;
    }

    std::vector<uint8_t> pixels(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4);
    SDL_LockSurface(rgba);
    // Copied row by row because a surface row may be padded beyond w * 4 bytes, while pixels has
    // no gaps.
    for (int y = 0; y < rgba->h; ++y)
        std::copy_n(static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch, rgba->w * 4,
                    pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    // Taken before SDL_FreeSurface, after which rgba must not be read.
    const int width = rgba->w, height = rgba->h;
    SDL_FreeSurface(rgba);

    Texture2D* texture = Texture2D::create();
    const Size size(static_cast<float>(width), static_cast<float>(height));
    if (!texture->initWithData(pixels.data(), pixels.size(), PixelFormat::RGBA8888, width, height, size)) return;
    setTexture(texture);
    setTextureRect(Rect(0, 0, size.width, size.height));
}

} // namespace engine
