/*
 * Paints four flat rectangles that tile a canvas and saves it as PNG or TIFF, as the manifest
 * entry asks. Two small parsers turn the colours and the TIFF options into checked values, or
 * nullopt when one is wrong, and write reports that under the file's name. The checks come before
 * the save, so a refused entry leaves no new picture behind.
 */
#include "PatternWriter.h"

#include <array>
#include <optional>

#include "Canvas.h"
#include "Colour.h"
#include "TiffFile.h"

namespace assetgen {

namespace {

// Takes exactly four strings, in the order in which write indexes them. A single colour that does
// not parse rejects the whole list.
std::optional<std::array<Rgba, 4>> quartersOf(const nlohmann::json& entry) {
    const auto it = entry.find("quarters");
    if (it == entry.end() || !it->is_array() || it->size() != 4) return std::nullopt;
    std::array<Rgba, 4> colours;
    for (size_t i = 0; i < colours.size(); ++i) {
        const auto colour = parseColour((*it)[i].get<std::string>());
        if (!colour) return std::nullopt;
        colours[i] = *colour;
    }
    return colours;
}

// A misspelt option is refused, not replaced by its default, so a test picture cannot silently
// take another form. The three flags are filled by position and must follow TiffForm's field
// order.
std::optional<TiffForm> tiffFormOf(const nlohmann::json& entry) {
    const std::string order = entry.value("byteOrder", "little");
    const std::string compression = entry.value("compression", "none");
    const std::string alpha = entry.value("alpha", "unassociated");
    if ((order != "little" && order != "big") || (compression != "none" && compression != "lzw") ||
        (alpha != "unassociated" && alpha != "associated"))
        return std::nullopt;
    return TiffForm{order == "big", compression == "lzw", alpha == "associated"};
}

} // namespace

bool PatternWriter::write(const nlohmann::json& entry, const Output& out) {
    const std::string file = entry["file"].get<std::string>();
    int w = 0, h = 0;
    sizeOf(entry, w, h, 0, 0);
    // At 1 pixel the halving below would give 0 and leave a quarter empty.
    if (w < 2 || h < 2) return reportFailure(file, "pattern needs a \"size\" of at least 2 x 2");
    const auto quarters = quartersOf(entry);
    if (!quarters) return reportFailure(file, "pattern needs four \"quarters\" colours");
    Canvas canvas(w, h);
    if (!canvas.isValid()) return reportFailure(file, "cannot create the picture");
    // An odd size gives its extra pixel to the right and bottom: 5 x 3 has left 2 and top 1, so
    // the bottom right quarter is 3 x 2.
    const int left = w / 2, top = h / 2;
    canvas.fill({0, 0, left, top}, (*quarters)[0]);
    canvas.fill({left, 0, w - left, top}, (*quarters)[1]);
    canvas.fill({0, top, left, h - top}, (*quarters)[2]);
    canvas.fill({left, top, w - left, h - top}, (*quarters)[3]);

    const std::string path = out.pathOf(file).string();
    const std::string format = entry.value("format", "png");
    // reportFailure runs only when the save has failed, and its result then becomes the return
    // value.
    if (format == "png") return canvas.savePng(path) || reportFailure(file, "cannot save PNG");
    if (format != "tiff") return reportFailure(file, "unknown pattern format \"" + format + "\"");
    const auto form = tiffFormOf(entry);
    if (!form) return reportFailure(file, "bad \"byteOrder\", \"compression\" or \"alpha\"");
    return saveTiff(canvas, path, *form) || reportFailure(file, "cannot save TIFF");
}

} // namespace assetgen
