#pragma once

#include <string>

#include "engine/Value.h"

namespace engine {

// The stored settings: a plist in the writable folder. flush() writes a temporary file and
// renames it over the old one; an unreadable store is moved aside (kept), logged, and the game
// starts empty.
class UserDefault {
public:
    static UserDefault* getInstance();

    bool getBoolForKey(const char* key, bool defaultValue = false);
    int getIntegerForKey(const char* key, int defaultValue = 0);
    float getFloatForKey(const char* key, float defaultValue = 0);
    std::string getStringForKey(const char* key, const std::string& defaultValue = "");
    void setBoolForKey(const char* key, bool value);
    void setIntegerForKey(const char* key, int value);
    void setFloatForKey(const char* key, float value);
    void setStringForKey(const char* key, const std::string& value);
    bool hasKey(const char* key);
    void flush();
    // Writes the store only when a value changed since it was read or last written, as a
    // program that is stopped does on its way out.
    void flushIfChanged();

    // Reload from the writable folder (after the host or a test changed it).
    void reload();
    const ValueMap& values();

private:
    void ensureLoaded();
    void setValue(const char* key, Value value);
    std::string storePath() const;
    ValueMap values_;
    bool loaded_ = false;
    bool unsaved_ = false;   // values_ differ from what the store holds
    std::string loadedPath_;   // the store values_ came from; a new writable folder reloads
};

} // namespace engine
