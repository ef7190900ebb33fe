#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace assetgen {

class LabelFont;

// What every writer needs: where the pack goes and the font for names.
struct Output {
    std::filesystem::path dir;
    LabelFont& font;

    std::filesystem::path pathOf(const std::string& file) const { return dir / file; }
};

bool writeFile(const std::filesystem::path& path, const std::string& bytes);
bool readFile(const std::filesystem::path& path, std::string& bytes);

// One line on stderr naming the file, so a broken manifest entry is easy to find.
bool reportFailure(const std::string& file, const std::string& what);

// The manifest's "size": [w, h], or the fallback.
void sizeOf(const nlohmann::json& entry, int& width, int& height, int fallbackW, int fallbackH);

} // namespace assetgen
