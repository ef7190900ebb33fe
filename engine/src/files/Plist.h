#pragma once

#include <cstddef>
#include <string>

#include "engine/Value.h"

namespace engine {

// XML property lists: dict, array, string, integer, real, true, false, data (base64) and date
// (kept as its text). Parsing is strict: any structural fault fails the whole file, with the
// reason in `error`.
bool parsePlist(const char* text, size_t length, Value& root, std::string& error);
bool readPlistFile(const std::string& path, Value& root, std::string& error);
std::string writePlist(const Value& root);

} // namespace engine
