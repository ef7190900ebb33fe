/*
 * Handles whole-file reading and writing, failure messages and the optional size of a JSON entry.
 */
#include "Output.h"

#include <cstdio>
#include <fstream>

namespace assetgen {

bool writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::error_code ec;
    // An error here is not reported by itself; if the folder is missing, opening the file fails
    // and the result is false.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

bool readFile(const std::filesystem::path& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    // On failure `bytes` keeps its old contents.
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool reportFailure(const std::string& file, const std::string& what) {
    std::fprintf(stderr, "assetgen: %s: %s\n", file.c_str(), what.c_str());
    // Always false, so a caller can report and return in one statement.
    return false;
}

void sizeOf(const nlohmann::json& entry, int& width, int& height, int fallbackW, int fallbackH) {
    width = fallbackW;
    height = fallbackH;
    const auto it = entry.find("size");
    // The fallbacks stand unless "size" is an array of exactly two; elements that are not numbers
    // make `get` throw.
    if (it == entry.end() || !it->is_array() || it->size() != 2) return;
    width = (*it)[0].get<int>();
    height = (*it)[1].get<int>();
}

} // namespace assetgen
