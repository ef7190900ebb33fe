/*
 * Turns XML property lists into Value trees and back. parsePlist lets pugixml parse the text,
 * checks for the plist root and hands the first element under it to a Reader, which descends
 * through dict and array by calling value for nested elements. An output is assigned only once its
 * element has been read whole, so a failed parse leaves root as it was. Writing goes the other
 * way: writePlist emits the header and writeValue recurses over the tree, indenting by depth.
 */
#include "files/Plist.h"

#include <charconv>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <sstream>

#include <pugixml.hpp>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "files/Base64.h"

namespace engine {
namespace {

// The result is a view into the same characters and lives no longer than they do. For " 42\n" the
// first kept index is 1 and the last is 2, so the length is 2 - 1 + 1 = 2.
std::string_view trimmed(std::string_view s) {
    const auto notSpace = s.find_first_not_of(" \t\r\n");
    if (notSpace == std::string_view::npos) return {};
    return s.substr(notSpace, s.find_last_not_of(" \t\r\n") - notSpace + 1);
}

// A whole number too long for 64 bits is read as the nearest one that fits, as reals are: in a
// stored settings file one such number must not cost every other key with it.
bool parseInteger(std::string_view text, int64_t& out) {
    text = trimmed(text);
    // from_chars accepts a leading minus but not a plus, so one plus is dropped here.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The number must use up the whole text: "12x" stops at the x and fails. from_chars also steps
    // over all digits of an overlong number, so testing this before the range refuses trailing
    // characters there as well.
    if (text.empty() || end != text.data() + text.size()) return false;
    if (ec == std::errc::result_out_of_range) {
        out = text.front() == '-' ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
        log(LogPriority::Warn, "plist", "integer %.*s is out of range, read as %lld", static_cast<int>(text.size()),
            text.data(), static_cast<long long>(out));
        return true;
    }
    return ec == std::errc();
}

// strtod needs a terminated string, which a view need not have, hence the copy. The number must
// use up all of the trimmed text, so "1.5x" fails.
bool parseReal(std::string_view text, double& out) {
    const std::string s(trimmed(text));
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size();
}

// Refusals start in fail, which sets error and returns false in one step. dict and array pass a
// nested failure up without touching error, so the innermost reason survives.
class Reader {
public:
    std::string error;

    bool value(const pugi::xml_node& node, Value& out) {
        const std::string_view name = node.name();
        if (name == "dict") return dict(node, out);
        if (name == "array") return array(node, out);
        // The text is kept untrimmed, unlike that of numbers. A date becomes a plain string Value,
        // so writePlist later emits it as a string element.
        if (name == "string" || name == "date") {
            out = Value(std::string(node.child_value()));
            return true;
        }
        if (name == "integer") {
            int64_t i = 0;
            if (!parseInteger(node.child_value(), i)) return fail({"bad integer '", node.child_value(), "'"});
            out = Value(i);
            return true;
        }
        if (name == "real") {
            double d = 0;
            if (!parseReal(node.child_value(), d)) return fail({"bad real '", node.child_value(), "'"});
            out = Value(d);
            return true;
        }
        if (name == "true" || name == "false") {
            out = Value(name == "true");
            return true;
        }
        if (name == "data") {
            auto bytes = base64Decode(node.child_value());
            if (!bytes) return fail({"bad base64 data"});
            out = Value(std::move(*bytes));
            return true;
        }
        return fail({"unknown element <", name, ">"});
    }

private:
    // Appended piece by piece: GCC 12 at -O3 reports a false overlap in `"literal" + string`.
    bool fail(std::initializer_list<std::string_view> why) {
        error.clear();
        for (const std::string_view part : why) error.append(part);
        return false;
    }

    // Reads the children in pairs, a key element and then the next element as its value, skipping
    // text nodes around them. A repeated key keeps its last value.
    bool dict(const pugi::xml_node& node, Value& out) {
        ValueMap map;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) continue;
            if (std::string_view(child.name()) != "key") return fail({"<", child.name(), "> where a key belongs"});
            pugi::xml_node valueNode = child.next_sibling();
            while (valueNode && valueNode.type() != pugi::node_element) valueNode = valueNode.next_sibling();
            if (!valueNode) return fail({"key '", child.child_value(), "' without a value"});
            Value v;
            if (!value(valueNode, v)) return false;
            map[child.child_value()] = std::move(v);
            // Moves on to the value just read, so that the loop's next_sibling step lands on the
            // following key and not on this value.
            child = valueNode;
        }
        out = Value(std::move(map));
        return true;
    }

    bool array(const pugi::xml_node& node, Value& out) {
        ValueVector items;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) continue;
            Value v;
            if (!value(child, v)) return false;
            items.push_back(std::move(v));
        }
        out = Value(std::move(items));
        return true;
    }
};

void writeValue(std::ostringstream& out, const Value& v, int depth);

void indent(std::ostringstream& out, int depth) {
    for (int i = 0; i < depth; ++i) out << '\t';
}

// Works one character at a time, so the ampersands it adds are not escaped again. Quotes can stay
// because the result goes into element text, not into an attribute.
std::string escaped(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (const char c : s) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string realText(double d) {
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, d);
    return ec == std::errc() ? std::string(buffer, end) : "0";
}

void writeValue(std::ostringstream& out, const Value& v, int depth) {
    indent(out, depth);
    switch (v.getType()) {
    // A Value of type None has no element of its own, so it reads back as an empty string.
    case Value::Type::None: out << "<string></string>\n"; return;
    case Value::Type::String: out << "<string>" << escaped(v.asString()) << "</string>\n"; return;
    case Value::Type::Integer: out << "<integer>" << v.asInt64() << "</integer>\n"; return;
    case Value::Type::Real: out << "<real>" << realText(v.asDouble()) << "</real>\n"; return;
    case Value::Type::Bool: out << (v.asBool() ? "<true/>\n" : "<false/>\n"); return;
    case Value::Type::Data: {
        const auto& bytes = v.asData();
        out << "<data>" << base64Encode(bytes.data(), bytes.size()) << "</data>\n";
        return;
    }
    case Value::Type::Array:
        out << "<array>\n";
        for (const Value& item : v.asValueVector()) writeValue(out, item, depth + 1);
        indent(out, depth);
        out << "</array>\n";
        return;
    case Value::Type::Dictionary:
        out << "<dict>\n";
        for (const auto& [key, item] : v.asValueMap()) {
            indent(out, depth + 1);
            out << "<key>" << escaped(key) << "</key>\n";
            writeValue(out, item, depth + 1);
        }
        indent(out, depth);
        out << "</dict>\n";
        return;
    }
}

} // namespace

bool parsePlist(const char* text, size_t length, Value& root, std::string& error) {
    pugi::xml_document doc;
    // parse_ws_pcdata_single keeps blank text that is an element's only child, so a string of one
    // space survives, while the indentation between elements is still dropped.
    const pugi::xml_parse_result parsed = doc.load_buffer(text, length, pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!parsed) {
        error = std::string("XML error at byte ") + std::to_string(parsed.offset) + ": " + parsed.description();
        return false;
    }
    const pugi::xml_node plist = doc.document_element();
    if (std::string_view(plist.name()) != "plist") {
        error = "no <plist> root";
        return false;
    }
    // The first element under plist is the whole result; later ones are ignored.
    pugi::xml_node top = plist.first_child();
    while (top && top.type() != pugi::node_element) top = top.next_sibling();
    if (!top) {
        error = "empty <plist>";
        return false;
    }
    Reader reader;
    if (!reader.value(top, root)) {
        error = reader.error;
        return false;
    }
    return true;
}

bool readPlistFile(const std::string& path, Value& root, std::string& error) {
    std::string text;
    if (!FileUtils::readFile(path, text, error)) return false;
    return parsePlist(text.data(), text.size(), root, error);
}

std::string writePlist(const Value& root) {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";
    writeValue(out, root, 0);
    out << "</plist>\n";
    return out.str();
}

} // namespace engine
