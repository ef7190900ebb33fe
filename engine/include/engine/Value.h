#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::map<std::string, Value>;

// One property-list value.
class Value {
public:
    enum class Type { None, String, Integer, Real, Bool, Data, Array, Dictionary };

    Value() = default;
    explicit Value(std::string s);
    explicit Value(const char* s);
    explicit Value(int64_t i);
    explicit Value(int i) : Value(int64_t{i}) {}
    explicit Value(double d);
    explicit Value(bool b);
    explicit Value(std::vector<uint8_t> data);
    explicit Value(ValueVector array);
    explicit Value(ValueMap dictionary);
    Value(const Value& other);
    Value(Value&&) noexcept = default;
    Value& operator=(const Value& other);
    Value& operator=(Value&&) noexcept = default;
    ~Value();

    Type getType() const { return type_; }
    bool isNull() const { return type_ == Type::None; }

    // Conversions between the scalar kinds follow the plist habit: numbers read as each
    // other, strings parse as numbers, anything else gives 0 / false / "". A number beyond
    // the range asked for gives the nearest end of that range; a NaN read as an integer gives 0.
    std::string asString() const;
    int64_t asInt64() const;
    int asInt() const;
    double asDouble() const;
    float asFloat() const;
    bool asBool() const;

    // Valid only for the matching type; other types give a shared empty value.
    const std::vector<uint8_t>& asData() const;
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;
    ValueVector& asValueVector();
    ValueMap& asValueMap();

    bool operator==(const Value& other) const;

private:
    Type type_ = Type::None;
    std::string string_;
    int64_t integer_ = 0;
    double real_ = 0;
    bool bool_ = false;
    std::vector<uint8_t> data_;
    std::unique_ptr<ValueVector> array_;
    std::unique_ptr<ValueMap> dictionary_;
};

} // namespace engine
