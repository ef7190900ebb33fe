/*
 * Turns Base64 text into bytes and back, four characters to three bytes, by way of a 24-bit group.
 * Decoding looks each character up in a table built at compile time and gives up at the first one
 * that does not fit.
 */
#include "files/Base64.h"

#include <array>

namespace engine {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// The markers are negative, so they cannot collide with the digit values 0 to 63 in the same
// table.
constexpr int8_t kInvalid = -1;
constexpr int8_t kPad = -2;
constexpr int8_t kSpace = -3;

constexpr std::array<int8_t, 256> makeDecodeTable() {
    std::array<int8_t, 256> table{};
    for (auto& entry : table) entry = kInvalid;
    for (int i = 0; i < 64; ++i) table[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
    table['='] = kPad;
    for (const char c : {' ', '\t', '\n', '\r', '\f', '\v'}) table[static_cast<uint8_t>(c)] = kSpace;
    return table;
}
constexpr std::array<int8_t, 256> kDecode = makeDecodeTable();

} // namespace

std::optional<std::vector<uint8_t>> base64Decode(std::string_view text) {
    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    uint32_t group = 0;
    int filled = 0;
    int padding = 0;
    for (const char c : text) {
        const int8_t v = kDecode[static_cast<uint8_t>(c)];
        if (v == kSpace) continue;
        if (v == kInvalid) return std::nullopt;
        if (v == kPad) {
            ++padding;
            // A pad fills its six bits with zeros, so the real bytes keep their place: TQ== makes
            // the group 0x4D0000, of which just the top byte, 0x4D, is written.
            group <<= 6;
        } else {
            if (padding > 0) return std::nullopt;   // data after the padding
            group = (group << 6) | static_cast<uint32_t>(v);
        }
        if (++filled < 4) continue;
        if (padding > 2) return std::nullopt;
        out.push_back(static_cast<uint8_t>(group >> 16));
        if (padding < 2) out.push_back(static_cast<uint8_t>(group >> 8));
        if (padding < 1) out.push_back(static_cast<uint8_t>(group));
        // padding is not reset along with the group, so nothing but whitespace can follow a padded
        // group.
        group = 0;
        filled = 0;
    }
    if (filled != 0) return std::nullopt;
    return out;
}

std::string base64Encode(const uint8_t* data, size_t length) {
    std::string out;
    // Rounds up to whole groups: 1 byte needs 4 characters, 4 bytes need 8.
    out.reserve((length + 2) / 3 * 4);
    for (size_t i = 0; i < length; i += 3) {
        const size_t left = length - i;
        const uint32_t group = (uint32_t{data[i]} << 16) | (left > 1 ? uint32_t{data[i + 1]} << 8 : 0) |
                               (left > 2 ? uint32_t{data[i + 2]} : 0);
        out.push_back(kAlphabet[(group >> 18) & 63]);
        out.push_back(kAlphabet[(group >> 12) & 63]);
        out.push_back(left > 1 ? kAlphabet[(group >> 6) & 63] : '=');
        out.push_back(left > 2 ? kAlphabet[group & 63] : '=');
    }
    return out;
}

} // namespace engine
