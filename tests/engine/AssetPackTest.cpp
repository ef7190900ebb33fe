// The placeholder pack must hold every file its manifest lists, in a form the game can read.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using nlohmann::ordered_json;

const fs::path kAssets = BEDTIME_ASSETS_DIR;
// Each key in MultiLanguage.plist must carry exactly this many strings, so a string too many fails
// the language test just as one too few does.
constexpr size_t kLanguageCount = 55;

// A missing or malformed manifest gives an empty array instead of an exception: parse runs with
// exceptions turned off and returns a discarded value. Callers must therefore check for an empty
// result before looping, or their loops would pass without testing anything.
json manifestAssets() {
    std::ifstream in(kAssets / "manifest.json");
    const json manifest = json::parse(in, nullptr, false);
    if (manifest.is_discarded()) return json::array();
    return manifest.value("assets", json::array());
}

std::vector<json> entriesOfKind(const std::string& kind) {
    std::vector<json> out;
    for (const json& e : manifestAssets()) {
        if (e.value("kind", "") == kind) out.push_back(e);
    }
    return out;
}

// Files an entry stands for: a skeleton is three, a particle needs its texture too.
std::vector<std::string> filesOf(const json& entry) {
    std::vector<std::string> files = {entry["file"].get<std::string>()};
    for (const char* k : {"atlas", "page", "texture"}) {
        // The contains check has to come first, because operator[] on a const json requires the
        // key to exist.
        if (entry.contains(k)) files.push_back(entry[k].get<std::string>());
    }
    return files;
}

// Takes the largest key time over the bone and slot timelines, not the last one read, so key order
// doesn't matter. A key without a time counts as 0: keys with no time, 0.5 and 1.2 give 1.2. An
// animation with neither group gives 0.
double lastKeyTime(const ordered_json& animation) {
    double last = 0;
    for (const char* group : {"bones", "slots"}) {
        if (!animation.contains(group)) continue;
        for (const auto& [owner, timelines] : animation[group].items()) {
            for (const auto& [kind, keys] : timelines.items()) {
                for (const auto& k : keys) last = std::max(last, k.value("time", 0.0));
            }
        }
    }
    return last;
}

// Tells atlas lines apart by shape: indented lines are region properties, lines with a colon are
// page settings, and other bare lines are names. For "a.png", "size: 8,8", "hat", "  xy: 0,0" only
// "hat" is returned. A file that can't be opened gives an empty set.
std::set<std::string> atlasRegions(const fs::path& atlas) {
    std::ifstream in(atlas);
    std::set<std::string> regions;
    std::string line;
    bool headerDone = false;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == ' ') continue;
        if (line.find(':') != std::string::npos) {
            headerDone = true;
            continue;
        }
        if (headerDone) regions.insert(line); // the first bare line names the page
        headerDone = true;
    }
    return regions;
}

TEST(AssetPack, EveryManifestFileExists) {
    const json assets = manifestAssets();
    ASSERT_GT(assets.size(), 0u) << "no readable manifest in " << kAssets;
    for (const json& entry : assets) {
        for (const std::string& file : filesOf(entry)) EXPECT_TRUE(fs::is_regular_file(kAssets / file)) << file;
    }
}

TEST(AssetPack, SkeletonsKeepManifestAnimationsWithTheirDurations) {
    const std::vector<json> skeletons = entriesOfKind("skeleton");
    ASSERT_FALSE(skeletons.empty());
    for (const json& entry : skeletons) {
        const std::string file = entry["file"].get<std::string>();
        std::ifstream in(kAssets / file);
        // ordered_json keeps the keys as they stand in the file. Plain json sorts them by name,
        // which would make the order check below meaningless.
        const ordered_json doc = ordered_json::parse(in, nullptr, false);
        ASSERT_FALSE(doc.is_discarded()) << file;
        ASSERT_TRUE(doc.contains("animations")) << file;

        // File order is the manifest's order: the game relies on it.
        std::vector<std::string> inFile;
        for (const auto& [name, animation] : doc["animations"].items()) inFile.push_back(name);
        std::vector<std::string> inManifest;
        for (const json& a : entry["animations"]) inManifest.push_back(a["name"].get<std::string>());
        EXPECT_EQ(inFile, inManifest) << file;

        for (const json& a : entry["animations"]) {
            const std::string name = a["name"].get<std::string>();
            // A missing animation has already failed the list comparison above, and looking it up
            // in the const document would need the key to exist.
            if (!doc["animations"].contains(name)) continue;
            EXPECT_DOUBLE_EQ(lastKeyTime(doc["animations"][name]), a["duration"].get<double>()) << file << " " << name;
        }

        const std::set<std::string> regions = atlasRegions(kAssets / entry["atlas"].get<std::string>());
        // Only the first skin is walked. The inner key, the attachment's name, is what has to
        // match a region of the atlas.
        for (const auto& [slot, attachments] : doc["skins"][0]["attachments"].items()) {
            for (const auto& [name, attachment] : attachments.items())
                EXPECT_TRUE(regions.count(name)) << file << ": no atlas region " << name;
        }
    }
}

TEST(AssetPack, LanguageTableHasAStringForEveryLanguage) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((kAssets / "MultiLanguage.plist").c_str()));
    const pugi::xml_node dict = doc.child("plist").child("dict");
    size_t keys = 0;
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
        ++keys;
        // In a plist dict a key and its value are siblings, so the node right after the key is its
        // value. The loop's next_sibling("key") then steps over that array.
        const pugi::xml_node array = key.next_sibling();
        ASSERT_STREQ(array.name(), "array") << key.text().get();
        size_t strings = 0;
        for (pugi::xml_node s = array.child("string"); s; s = s.next_sibling("string")) ++strings;
        EXPECT_EQ(strings, kLanguageCount) << key.text().get();
    }
    // Without this, a dict with no keys would skip the loop and pass.
    EXPECT_GT(keys, 0u);
}

} // namespace
