/*
 * Finds files along the search paths, reads them whole, and loads or saves property lists. A
 * relative name becomes a full path in the first search folder that holds it, and the loaders
 * build on that lookup. Names it fails to find are remembered in missing_. Failures come back as
 * false or empty results, and a failed property list load or save also logs a line.
 */
#include "engine/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/Log.h"
#include "files/Plist.h"

namespace engine {
namespace {

constexpr const char* kTag = "FileUtils";
constexpr const char* kDataFolderName = "bedtime-data";

std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

bool isRegularFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// Takes the first of XDG_DATA_HOME, HOME and the current folder that is usable; a variable set to
// nothing counts as unset.
std::string defaultWritablePath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return withSlash(xdg) + kDataFolderName + "/";
    if (const char* home = std::getenv("HOME"); home && *home) return withSlash(home) + ".local/share/" + kDataFolderName + "/";
    return std::string(kDataFolderName) + "/";
}

// Plain descriptor reads: a stream would throw on a folder, which opens but cannot be read.
template <class Bytes>
bool readWhole(const std::string& path, Bytes& out, std::string& error) {
    out.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0;
    if (!ok) error = std::strerror(errno);
    if (ok && !S_ISREG(info.st_mode)) {
        error = S_ISDIR(info.st_mode) ? "is a folder" : "is not a regular file";
        ok = false;
    }
    if (ok) out.resize(static_cast<size_t>(info.st_size));
    size_t filled = 0;
    while (ok) {
        // An unchanged file comes here too once it is full: a read of zero bytes would return 0
        // and pass for the end, so room is added and the next read finds the true end. A 10-byte
        // file grows to 4106 and is cut back to 10 below.
        if (filled == out.size()) out.resize(out.size() + 4096);   // it grew since fstat
        const ssize_t got = ::read(fd, out.data() + filled, out.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            error = std::strerror(errno);
            ok = false;
        }
        if (got <= 0) break;
        filled += static_cast<size_t>(got);
    }
    ::close(fd);
    // Trims the spare room; after a failure it empties the buffer, so no partial content reaches
    // the caller.
    out.resize(ok ? filled : 0);
    return ok;
}

} // namespace

bool FileUtils::readFile(const std::string& path, std::string& out, std::string& error) {
    return readWhole(path, out, error);
}

bool FileUtils::readFile(const std::string& path, std::vector<uint8_t>& out, std::string& error) {
    return readWhole(path, out, error);
}

FileUtils* FileUtils::getInstance() {
    // Never deleted, so it can still be used by static objects that are destroyed at exit.
    static FileUtils* instance = new FileUtils();
    return instance;
}

void FileUtils::setSearchPaths(std::vector<std::string> paths) {
    searchPaths_.clear();
    // Goes through addSearchPath so that each folder ends in a slash, which the lookup needs
    // because it joins folder and name directly. Empty paths are skipped.
    for (auto& path : paths) addSearchPath(path);
}

void FileUtils::addSearchPath(const std::string& path) {
    if (path.empty()) return;
    searchPaths_.push_back(withSlash(path));
}

std::string FileUtils::fullPathForFilename(const std::string& file) const {
    if (file.empty()) return {};
    // An absolute path comes back unchecked, even if nothing is there, which is why readRoot tests
    // the file again.
    if (file.front() == '/') return file;
    for (const std::string& dir : searchPaths_) {
        std::string candidate = dir + file;
        // Order decides: a file in an earlier folder hides one of the same name in a later folder.
        if (isRegularFile(candidate)) return candidate;
    }
    if (std::find(missing_.begin(), missing_.end(), file) == missing_.end()) missing_.push_back(file);
    return {};
}

// Asking here does not add a name to missing_, unlike fullPathForFilename.
bool FileUtils::isFileExist(const std::string& file) const {
    if (file.empty()) return false;
    if (file.front() == '/') return isRegularFile(file);
    return std::any_of(searchPaths_.begin(), searchPaths_.end(),
                       [&](const std::string& dir) { return isRegularFile(dir + file); });
}

bool FileUtils::getContents(const std::string& file, std::vector<uint8_t>& out) const {
    out.clear();
    const std::string path = fullPathForFilename(file);
    if (path.empty()) return false;
    std::string error;   // the callers name the file in their own log line
    return readFile(path, out, error);
}

std::string FileUtils::getStringFromFile(const std::string& file) const {
    std::vector<uint8_t> bytes;
    if (!getContents(file, bytes)) return {};
    return std::string(bytes.begin(), bytes.end());
}

std::string FileUtils::getWritablePath() const {
    const std::string path = writablePath_.empty() ? defaultWritablePath() : writablePath_;
    std::error_code ec;
    // A folder that already exists is no error. The path is returned even when this fails, so
    // callers notice when they try to write.
    std::filesystem::create_directories(path, ec);
    if (ec) log(LogPriority::Error, kTag, "cannot create the writable folder %s: %s", path.c_str(), ec.message().c_str());
    return path;
}

void FileUtils::setWritablePath(const std::string& path) { writablePath_ = withSlash(path); }

namespace {

// One log line for a missing or malformed file; `kind` names the expected root.
Value readRoot(const FileUtils& files, const std::string& file, Value::Type kind) {
    const std::string path = files.fullPathForFilename(file);
    if (path.empty() || !isRegularFile(path)) {
        log(LogPriority::Error, kTag, "property list not found: %s", file.c_str());
        return {};
    }
    Value root;
    std::string error;
    if (!readPlistFile(path, root, error)) {
        log(LogPriority::Error, kTag, "malformed property list %s: %s", file.c_str(), error.c_str());
        return {};
    }
    if (root.getType() != kind) {
        log(LogPriority::Error, kTag, "property list %s holds no %s at its root", file.c_str(),
            kind == Value::Type::Dictionary ? "dictionary" : "array");
        return {};
    }
    return root;
}

} // namespace

ValueMap FileUtils::getValueMapFromFile(const std::string& file) const {
    Value root = readRoot(*this, file, Value::Type::Dictionary);
    // After a failed load root holds no dictionary, so asValueMap makes an empty one and the
    // caller gets an empty map. Moving out of the local root avoids a copy.
    return std::move(root.asValueMap());
}

ValueVector FileUtils::getValueVectorFromFile(const std::string& file) const {
    Value root = readRoot(*this, file, Value::Type::Array);
    return std::move(root.asValueVector());
}

bool FileUtils::writeValueMapToFile(const ValueMap& map, const std::string& path) const {
    const std::string text = writePlist(Value(map));
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) {
        log(LogPriority::Error, kTag, "cannot write %s", path.c_str());
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    // Buffered bytes may be written out only now, so a full disk can first show up here. The close
    // also runs after a short write, to release the handle.
    const bool closed = std::fclose(out) == 0;
    if (!written || !closed) log(LogPriority::Error, kTag, "writing %s failed", path.c_str());
    return written && closed;
}

} // namespace engine
