#pragma once

#include <string>

// A fresh folder under the system's temporary folder, removed with everything in it when the
// object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // Ends with '/'.
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + name; }
    void write(const std::string& name, const std::string& contents) const { writeFile(file(name), contents); }
    // Any path: a file of the given contents.
    static void writeFile(const std::string& path, const std::string& contents);

private:
    std::string path_;
};
