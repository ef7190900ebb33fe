#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Value.h"

namespace engine {

// Asset lookup by bare name and the writable folder.
class FileUtils {
public:
    static FileUtils* getInstance();

    void setSearchPaths(std::vector<std::string> paths);
    void addSearchPath(const std::string& path);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    // The first search path holding the file, or "" when none does (absolute paths as given).
    std::string fullPathForFilename(const std::string& file) const;
    bool isFileExist(const std::string& file) const;
    bool getContents(const std::string& file, std::vector<uint8_t>& out) const;
    std::string getStringFromFile(const std::string& file) const;

    // The whole file at `path`, taken as given (never searched). False, with the reason in
    // `error`, when it cannot be opened, is not a regular file (a folder, say) or a read fails;
    // nothing throws.
    static bool readFile(const std::string& path, std::string& out, std::string& error);
    static bool readFile(const std::string& path, std::vector<uint8_t>& out, std::string& error);

    // Ends with '/'; created on demand.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& path);

    // Property lists: a missing or malformed file gives an empty result and one log line.
    ValueMap getValueMapFromFile(const std::string& file) const;
    ValueVector getValueVectorFromFile(const std::string& file) const;
    bool writeValueMapToFile(const ValueMap& map, const std::string& path) const;

    // Every bare name that was asked for and not found (the asset audit reads it).
    const std::vector<std::string>& getMissingFiles() const { return missing_; }
    void clearMissingFiles() { missing_.clear(); }

private:
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
    mutable std::vector<std::string> missing_;
};

} // namespace engine
