#pragma once

#include <nlohmann/json.hpp>

#include "Output.h"

namespace assetgen {

// The multi-language table: every key of "keys" maps to an array of "count" strings, the
// key's word followed by the language index, so a lookup shows which index it read.
class TableWriter {
public:
    static bool write(const nlohmann::json& entry, const Output& out);
};

} // namespace assetgen
