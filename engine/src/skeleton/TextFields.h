/*
 * Turns fields of text into numbers: parseList cuts its input at commas and hands each piece to
 * parseInt or parseFloat, which drop the blanks around it and fail unless the number uses up the
 * rest.
 */
#pragma once

#include <charconv>
#include <type_traits>
#include <string_view>

// Small readers shared by the skeleton and atlas parsers.
namespace engine::text {

inline std::string_view trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

inline bool parseFloat(std::string_view s, float& out) {
    s = trim(s);
    // from_chars takes no leading plus sign, so "+1.5" is cut to "1.5" first.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), out);
    return error == std::errc() && end == s.data() + s.size() && !s.empty();
}

inline bool parseInt(std::string_view s, int& out) {
    s = trim(s);
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), out);
    return error == std::errc() && end == s.data() + s.size() && !s.empty();
}

// Reads exactly `count` comma-separated numbers.
template <class T>
bool parseList(std::string_view s, T* out, int count) {
    for (int i = 0; i < count; ++i) {
        const auto comma = s.find(',');
        const bool last = i == count - 1;
        // The last field must have no comma after it and the others must have one: with a count of
        // 2, both "1" and "1,2,3" fail.
        if (last != (comma == std::string_view::npos)) return false;
        const std::string_view field = last ? s : s.substr(0, comma);
        bool ok = false;
        if constexpr (std::is_same_v<T, int>) ok = parseInt(field, out[i]);
        else ok = parseFloat(field, out[i]);
        if (!ok) return false;
        if (!last) s.remove_prefix(comma + 1);
    }
    return true;
}

} // namespace engine::text
