#pragma once

#include <string>

#include "engine/Sprite.h"

namespace engine {

// Text drawn from a TrueType font into its own texture.
class Label : public Sprite {
public:
    // A missing font file logs one line and falls back to the default font.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize);
    // A system font by name; unknown names use the default font.
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setTextColor(const Color4B& color);

private:
    static Label* createWithFontPath(const std::string& text, const std::string& fontPath, float fontSize);
    bool initWithFont(const std::string& text, const std::string& fontPath, float fontSize);
    void rebuild();
    std::string text_;
    std::string fontPath_;
    float fontSize_ = 12;
    Color4B textColor_{255, 255, 255, 255};
};

} // namespace engine
