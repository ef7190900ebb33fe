#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace assetgen {

// Writes an XML property list element by element; nesting is the caller's to keep balanced.
class PlistWriter {
public:
    PlistWriter();

    void beginDict();
    void endDict();
    void beginArray();
    void endArray();
    void key(std::string_view name);
    void string(std::string_view value);
    void integer(int64_t value);
    void real(double value);

    // The document, closed.
    std::string finish();

private:
    void line(std::string_view text);
    std::string out_;
    int depth_ = 0;
};

} // namespace assetgen
