/*
 * Builds a property list in memory, one array of numbered strings per key, and writes it out once
 * complete.
 */
#include "TableWriter.h"

#include "PlistWriter.h"

namespace assetgen {

bool TableWriter::write(const nlohmann::json& entry, const Output& out) {
    const std::string file = entry["file"].get<std::string>();
    const int count = entry.value("count", 0);
    // A missing "count" reads as 0 and is refused here.
    if (count <= 0) return reportFailure(file, "table needs a positive \"count\"");
    PlistWriter p;
    p.beginDict();
    // Without "keys" the result is an empty dictionary, which still counts as success.
    for (const auto& k : entry.value("keys", nlohmann::json::array())) {
        const std::string word = k.get<std::string>();
        p.key(word);
        p.beginArray();
        for (int i = 0; i < count; ++i) p.string(word + " " + std::to_string(i));
        p.endArray();
    }
    p.endDict();
    if (!writeFile(out.pathOf(file), p.finish())) return reportFailure(file, "cannot write");
    return true;
}

} // namespace assetgen
