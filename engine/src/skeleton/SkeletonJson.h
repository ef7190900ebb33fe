#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

namespace engine {

// nlohmann's ordered object that also keeps repeated keys: a file with two animations of one
// name lists both, and every look-up by key finds the first.
template <class Key, class T, class IgnoredLess = std::less<Key>,
          class Allocator = std::allocator<std::pair<const Key, T>>>
struct RepeatKeepingMap : nlohmann::ordered_map<Key, T, IgnoredLess, Allocator> {
    using Base = nlohmann::ordered_map<Key, T, IgnoredLess, Allocator>;
    using Base::Base;

    // The parser fills each key it reads through this.
    T& operator[](const Key& key) {
        this->emplace_back(key, T{});
        return this->back().second;
    }
};

using SkeletonJson = nlohmann::basic_json<RepeatKeepingMap>;

} // namespace engine
