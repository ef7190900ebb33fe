#pragma once

#include <string>

// The text of `key` in the current language from the multi-language table; "" (and one log
// line) when the table has no such text. Sets LanguageID on the way.
std::string LuneskMultiLanguageString(const char* key);
