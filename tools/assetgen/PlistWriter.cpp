/*
 * Builds the document as text in one string, with a shared depth counter that sets the
 * indentation.
 */
#include "PlistWriter.h"

#include <cstdio>

namespace assetgen {

namespace {

// Each source character is looked at once, so the ampersand of an added entity is not escaped
// again.
std::string escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

} // namespace

PlistWriter::PlistWriter() {
    out_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";
}

// Opening tags are written before depth_ rises and closing tags after it falls, so both stand in
// the same column. An end without its begin would make depth_ negative, which the cast turns into
// a huge count.
void PlistWriter::line(std::string_view text) {
    out_.append(static_cast<size_t>(depth_), '\t');
    out_ += text;
    out_ += '\n';
}

void PlistWriter::beginDict() { line("<dict>"); ++depth_; }
void PlistWriter::endDict() { --depth_; line("</dict>"); }
void PlistWriter::beginArray() { line("<array>"); ++depth_; }
void PlistWriter::endArray() { --depth_; line("</array>"); }
void PlistWriter::key(std::string_view name) { line("<key>" + escaped(name) + "</key>"); }
void PlistWriter::string(std::string_view value) { line("<string>" + escaped(value) + "</string>"); }
void PlistWriter::integer(int64_t value) { line("<integer>" + std::to_string(value) + "</integer>"); }

void PlistWriter::real(double value) {
    char text[32];
    // Six significant digits: 128 / 255 is written as 0.501961, and 50 stays "50".
    std::snprintf(text, sizeof text, "%.6g", value);
    line(std::string("<real>") + text + "</real>");
}

// Call it once, last: it appends the closing tag to the stored text itself.
std::string PlistWriter::finish() {
    out_ += "</plist>\n";
    return out_;
}

} // namespace assetgen
