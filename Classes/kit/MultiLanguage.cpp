/*
 * Looks up a text by key and language index, checking each level of the table before reading it.
 * LanguageID is refreshed on each call, even when the lookup then fails.
 */
#include "kit/MultiLanguage.h"

#include "engine/Log.h"
#include "engine/UserDefault.h"
#include "engine/Value.h"
#include "kit/AppShell.h"
#include "kit/Globals.h"

using namespace engine;

namespace {

constexpr const char* kLogTag = "MultiLanguage";

// Logs the reason and returns an empty string, so a failed lookup can end in one statement.
std::string missing(const char* what, const char* key) {
    log(LogPriority::Warn, kLogTag, "no text for \"%s\" in language %d: %s", key, LanguageID, what);
    return {};
}

} // namespace

std::string LuneskMultiLanguageString(const char* key) {
    if (AppShell* app = AppShell::getInstance()) LanguageID = app->getCurrentLanguageID();
    UserDefault* store = UserDefault::getInstance();
    // The saved choice comes second so that it wins: with 13 from the app and 19 saved, 19 is
    // used.
    if (store->getBoolForKey("IsLocalAppLanguage")) LanguageID = store->getIntegerForKey("MyMultiLanguageID");

    if (!key) return missing("no key given", "");
    if (!towerPositions) return missing("the table is not loaded", key);
    const auto entry = towerPositions->find(key);
    if (entry == towerPositions->end()) return missing("the table has no such key", key);
    if (entry->second.getType() != Value::Type::Array) return missing("the entry is not an array", key);
    const ValueVector& texts = entry->second.asValueVector();
    // Index 54 needs an array of at least 55 texts; a shorter one ends here.
    if (LanguageID < 0 || static_cast<size_t>(LanguageID) >= texts.size()) {
        return missing("the index is outside the array", key);
    }
    const Value& text = texts[static_cast<size_t>(LanguageID)];
    if (text.getType() != Value::Type::String) return missing("the element is not a string", key);
    return text.asString();
}
