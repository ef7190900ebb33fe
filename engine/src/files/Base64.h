#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Standard alphabet with padding; whitespace inside the text is skipped. Null on any other
// character or a truncated group.
std::optional<std::vector<uint8_t>> base64Decode(std::string_view text);
std::string base64Encode(const uint8_t* data, size_t length);

} // namespace engine
