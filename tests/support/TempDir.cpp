/*
 * Ties a uniquely named folder to an object's lifetime.
 */
#include "TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <cstdio>
#include <system_error>

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "bedtime-test-XXXXXX").string();
    // Replaces the X's in place, so `pattern` then holds the real folder name.
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::abort();
    }
    path_ = pattern + "/";
}

TempDir::~TempDir() {
    std::error_code ec;
    // With the error code, a failed removal is ignored instead of thrown from the destructor.
    std::filesystem::remove_all(path_, ec);
}

void TempDir::writeFile(const std::string& path, const std::string& contents) {
    std::ofstream out(path, std::ios::binary);
    out << contents;
}
