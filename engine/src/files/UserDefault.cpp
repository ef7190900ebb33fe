/*
 * Keeps settings in a map in memory, backed by one plist in the writable folder. Getters and
 * setters go through ensureLoaded, which reads the store on first use and again when its path
 * changes. Setters alter only the map and mark unsaved_; nothing is saved until flush or
 * flushIfChanged. flush writes and syncs a temporary file, then renames it over the store, so the
 * store is either the old file or the complete new one.
 */
#include "engine/UserDefault.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <fcntl.h>
#include <unistd.h>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "files/Plist.h"

namespace engine {
namespace {

constexpr const char* kTag = "UserDefault";
constexpr const char* kStoreName = "UserDefault.plist";
constexpr const char* kTemporarySuffix = ".tmp";
constexpr const char* kAsideSuffix = ".unreadable";

// With an error code passed in, a path that cannot be examined counts as absent instead of
// throwing.
bool exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

// The first free name of the form store.unreadable, store.unreadable.1, ...
std::string asideName(const std::string& store) {
    const std::string base = store + kAsideSuffix;
    if (!exists(base)) return base;
    for (int n = 1;; ++n) {
        std::string candidate = base + "." + std::to_string(n);
        if (!exists(candidate)) return candidate;
    }
}

// fflush hands stdio's buffer to the system before fsync asks for it to reach the disk; fsync
// alone would miss what is still buffered. Each call stands to the left of "&& ok", so an earlier
// failure does not skip it and the opened file gets closed.
bool writeDurably(const std::string& path, const std::string& text) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    ok = std::fflush(out) == 0 && ok;
    ok = fsync(fileno(out)) == 0 && ok;
    return std::fclose(out) == 0 && ok;
}

// The rename is what makes a new file take the old one's place; syncing the folder keeps that
// through a power cut, not only through a kill.
void syncFolderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

} // namespace

UserDefault* UserDefault::getInstance() {
    // Never deleted, so it can still be used while other static objects are being destroyed.
    static UserDefault* instance = new UserDefault();
    return instance;
}

std::string UserDefault::storePath() const { return FileUtils::getInstance()->getWritablePath() + kStoreName; }

// The flags are set before anything is read, so a missing or unreadable store is tried once and
// not at each access. When the path changes, the map is cleared, along with changes not yet
// flushed to the old path.
void UserDefault::ensureLoaded() {
    const std::string path = storePath();
    if (loaded_ && path == loadedPath_) return;
    loaded_ = true;
    loadedPath_ = path;
    unsaved_ = false;
    values_.clear();
    if (!exists(path)) return;
    std::error_code notFile;
    if (!std::filesystem::is_regular_file(path, notFile)) {
        // Whatever stands there (a folder, say) is not ours to move.
        log(LogPriority::Error, kTag, "stored settings %s are not a file; starting empty", path.c_str());
        return;
    }

    Value root;
    std::string error;
    if (readPlistFile(path, root, error) && root.getType() == Value::Type::Dictionary) {
        values_ = std::move(root.asValueMap());
        return;
    }
    // Still empty when the plist itself was read but its root has another type.
    if (error.empty()) error = "no dictionary at its root";
    const std::string aside = asideName(path);
    std::error_code ec;
    // Once moved to an unused name, the file cannot be replaced by the next flush, and copies kept
    // earlier stay too.
    std::filesystem::rename(path, aside, ec);
    if (ec) {
        log(LogPriority::Error, kTag, "stored settings %s are unreadable (%s) and could not be moved aside: %s; starting empty",
            path.c_str(), error.c_str(), ec.message().c_str());
        return;
    }
    log(LogPriority::Error, kTag, "stored settings %s are unreadable (%s); kept as %s, starting empty", path.c_str(),
        error.c_str(), aside.c_str());
}

void UserDefault::reload() {
    loaded_ = false;
    ensureLoaded();
}

const ValueMap& UserDefault::values() {
    ensureLoaded();
    return values_;
}

bool UserDefault::hasKey(const char* key) {
    ensureLoaded();
    return key && values_.count(key) > 0;
}

namespace {

// Gives null for a null or unknown key, which the getters turn into their default. The pointer
// refers into the map, so it must be used before the entry is removed.
const Value* find(const ValueMap& values, const char* key) {
    if (!key) return nullptr;
    const auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
}

} // namespace

bool UserDefault::getBoolForKey(const char* key, bool defaultValue) {
    ensureLoaded();
    const Value* v = find(values_, key);
    return v ? v->asBool() : defaultValue;
}

int UserDefault::getIntegerForKey(const char* key, int defaultValue) {
    ensureLoaded();
    const Value* v = find(values_, key);
    return v ? v->asInt() : defaultValue;
}

float UserDefault::getFloatForKey(const char* key, float defaultValue) {
    ensureLoaded();
    const Value* v = find(values_, key);
    return v ? v->asFloat() : defaultValue;
}

std::string UserDefault::getStringForKey(const char* key, const std::string& defaultValue) {
    ensureLoaded();
    const Value* v = find(values_, key);
    return v ? v->asString() : defaultValue;
}

void UserDefault::setValue(const char* key, Value value) {
    if (!key) return;
    ensureLoaded();
    Value& stored = values_[key];
    // Setting an equal value does not mark the store as changed, which spares flushIfChanged a
    // write.
    if (stored == value) return;
    stored = std::move(value);
    unsaved_ = true;
}

void UserDefault::setBoolForKey(const char* key, bool value) { setValue(key, Value(value)); }
void UserDefault::setIntegerForKey(const char* key, int value) { setValue(key, Value(value)); }
void UserDefault::setFloatForKey(const char* key, float value) { setValue(key, Value(static_cast<double>(value))); }
void UserDefault::setStringForKey(const char* key, const std::string& value) { setValue(key, Value(value)); }

void UserDefault::flush() {
    // Must come before the write: saving a map that was not loaded yet would replace the stored
    // settings with an empty dictionary.
    ensureLoaded();
    const std::string path = storePath();
    const std::string temporary = path + kTemporarySuffix;
    if (!writeDurably(temporary, writePlist(Value(values_)))) {
        log(LogPriority::Error, kTag, "cannot write %s; the stored settings keep their last saved state", temporary.c_str());
        std::error_code ec;
        std::filesystem::remove(temporary, ec);
        return;
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        log(LogPriority::Error, kTag, "cannot replace %s: %s", path.c_str(), ec.message().c_str());
        return;
    }
    syncFolderOf(path);
    // Reached only after the rename, so a failed write or rename leaves pending changes marked for
    // the next flushIfChanged.
    unsaved_ = false;
}

// Loads nothing by itself. If the store path has changed, the pending values belong to another
// file and are not written to the new one.
void UserDefault::flushIfChanged() {
    if (loaded_ && storePath() == loadedPath_ && unsaved_) flush();
}

} // namespace engine
