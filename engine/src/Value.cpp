/*
 * Holds one value of a type chosen at run time and converts it on request. The converting
 * constructors set the type tag and the field that goes with it; arrays and dictionaries live
 * behind owning pointers. The as... readers switch on the tag and fall back to zero, false or
 * empty where they know no conversion. The non-const container getters differ: they change the
 * value itself so that there is a container to return.
 */
#include "engine/Value.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace engine {

Value::Value(std::string s) : type_(Type::String), string_(std::move(s)) {}
Value::Value(const char* s) : type_(Type::String), string_(s ? s : "") {}
Value::Value(int64_t i) : type_(Type::Integer), integer_(i) {}
Value::Value(double d) : type_(Type::Real), real_(d) {}
Value::Value(bool b) : type_(Type::Bool), bool_(b) {}
Value::Value(std::vector<uint8_t> data) : type_(Type::Data), data_(std::move(data)) {}
Value::Value(ValueVector array) : type_(Type::Array), array_(std::make_unique<ValueVector>(std::move(array))) {}
Value::Value(ValueMap dictionary)
    : type_(Type::Dictionary), dictionary_(std::make_unique<ValueMap>(std::move(dictionary))) {}

// Containers are cloned, so a copy shares no elements with its source; a nested array comes back
// here for each of its elements.
Value::Value(const Value& other)
    : type_(other.type_), string_(other.string_), integer_(other.integer_), real_(other.real_),
      bool_(other.bool_), data_(other.data_),
      array_(other.array_ ? std::make_unique<ValueVector>(*other.array_) : nullptr),
      dictionary_(other.dictionary_ ? std::make_unique<ValueMap>(*other.dictionary_) : nullptr) {}

Value& Value::operator=(const Value& other) {
    // The temporary makes the full copy first and move assignment then takes it over, so a copy
    // that throws leaves this value as it was.
    if (this != &other) *this = Value(other);
    return *this;
}

Value::~Value() = default;

std::string Value::asString() const {
    switch (type_) {
    case Type::String: return string_;
    case Type::Integer: return std::to_string(integer_);
    case Type::Real: {
        char buffer[64];
        // Gives at most six significant digits: 0.5 becomes 0.5, but 1234567.0 becomes
        // 1.23457e+06.
        std::snprintf(buffer, sizeof buffer, "%g", real_);
        return buffer;
    }
    case Type::Bool: return bool_ ? "true" : "false";
    default: return {};
    }
}

namespace {

// Stored files come from outside: a real far beyond the integers must not overflow the cast.
int64_t saturatedInt64(double d) {
    if (std::isnan(d)) return 0;
    // 2^63 is exact as a double, while the largest int64_t, 2^63 - 1, would round up to it. Hence
    // >= for the upper test and < for the lower, where -2^63 itself still fits. 1e19 gives the
    // maximum.
    constexpr double kTwoTo63 = 9223372036854775808.0;
    if (d >= kTwoTo63) return std::numeric_limits<int64_t>::max();
    if (d < -kTwoTo63) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(d);
}

} // namespace

int64_t Value::asInt64() const {
    switch (type_) {
    case Type::Integer: return integer_;
    case Type::Real: return saturatedInt64(real_);
    case Type::Bool: return bool_ ? 1 : 0;
    // Reads the leading number and ignores the rest: "12abc" gives 12, "abc" gives 0.
    case Type::String: return std::strtoll(string_.c_str(), nullptr, 10);
    default: return 0;
    }
}

double Value::asDouble() const {
    switch (type_) {
    case Type::Integer: return static_cast<double>(integer_);
    case Type::Real: return real_;
    case Type::Bool: return bool_ ? 1.0 : 0.0;
    case Type::String: return std::strtod(string_.c_str(), nullptr);
    default: return 0;
    }
}

int Value::asInt() const {
    constexpr int64_t kLow = std::numeric_limits<int>::min();
    constexpr int64_t kHigh = std::numeric_limits<int>::max();
    // Clamps before narrowing: 3000000000 gives 2147483647 instead of wrapping to a negative
    // number.
    return static_cast<int>(std::clamp(asInt64(), kLow, kHigh));
}

float Value::asFloat() const {
    const double d = asDouble();
    if (!std::isfinite(d)) return static_cast<float>(d);   // NaN and the infinities carry over
    constexpr double kHigh = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(d, -kHigh, kHigh));
}

bool Value::asBool() const {
    switch (type_) {
    case Type::Bool: return bool_;
    case Type::Integer: return integer_ != 0;
    case Type::Real: return real_ != 0;
    case Type::String: return string_ == "true" || string_ == "1" || string_ == "YES";
    default: return false;
    }
}

namespace {
// The const getters return references, so a value of another type needs an empty object that
// outlives the call.
const std::vector<uint8_t> kEmptyData;
const ValueVector kEmptyVector;
const ValueMap kEmptyMap;
} // namespace

const std::vector<uint8_t>& Value::asData() const { return type_ == Type::Data ? data_ : kEmptyData; }
const ValueVector& Value::asValueVector() const { return array_ ? *array_ : kEmptyVector; }
const ValueMap& Value::asValueMap() const { return dictionary_ ? *dictionary_ : kEmptyMap; }

ValueVector& Value::asValueVector() {
    // The old content is lost: an Integer 5 asked for its array here becomes an empty Array.
    if (!array_) {
        *this = Value(ValueVector{});
    }
    return *array_;
}

ValueMap& Value::asValueMap() {
    if (!dictionary_) {
        *this = Value(ValueMap{});
    }
    return *dictionary_;
}

bool Value::operator==(const Value& other) const {
    // Nothing is converted for the comparison: Integer 1 and Real 1.0 differ.
    if (type_ != other.type_) return false;
    switch (type_) {
    case Type::None: return true;
    case Type::String: return string_ == other.string_;
    case Type::Integer: return integer_ == other.integer_;
    case Type::Real: return real_ == other.real_;
    case Type::Bool: return bool_ == other.bool_;
    case Type::Data: return data_ == other.data_;
    case Type::Array: return *array_ == *other.array_;
    case Type::Dictionary: return *dictionary_ == *other.dictionary_;
    }
    return false;
}

} // namespace engine
