/*
 * Paints one picture from a manifest entry and saves it as PNG. The entry selects one of four
 * looks, tested in a fixed order: soft dot, white glyph, labelled box, or framed window with a
 * clear hole. Size and save errors fail the entry, while a bad colour is reported and painted over
 * with the colour taken from the name.
 */
#include "PictureWriter.h"

#include "Canvas.h"
#include "Colour.h"

namespace assetgen {

namespace {

Rgba colourOf(const nlohmann::json& entry, const std::string& file) {
    if (entry.contains("colour")) {
        if (const auto parsed = parseColour(entry["colour"].get<std::string>())) return *parsed;
        reportFailure(file, "bad colour, using the name's");
    }
    return colourFromName(file);
}

// Anything but an array of four means the whole canvas, so a malformed area is treated like a
// missing one.
Box areaOf(const nlohmann::json& entry, int width, int height) {
    const auto it = entry.find("area");
    if (it == entry.end() || !it->is_array() || it->size() != 4) return {0, 0, width, height};
    return {(*it)[0].get<int>(), (*it)[1].get<int>(), (*it)[2].get<int>(), (*it)[3].get<int>()};
}

// The first match wins: a dot ignores the other keys, a glyph ignores colour, area and hole, and a
// hole ignores area.
void paint(Canvas& canvas, const nlohmann::json& entry, const std::string& file, LabelFont& font) {
    const int w = canvas.width(), h = canvas.height();
    if (entry.value("shape", "") == "dot") {
        canvas.softDot();
        return;
    }
    if (entry.contains("glyph")) {
        canvas.text({0, 0, w, h}, entry["glyph"].get<std::string>(), {255, 255, 255, 255}, font,
                    Canvas::TextMode::Copy);
        return;
    }
    const Rgba colour = colourOf(entry, file);
    const int hole = entry.value("hole", 0);
    if (hole <= 0) {
        canvas.labelledBox(areaOf(entry, w, h), colour, file, font);
        return;
    }
    // The name goes above the window, where it stays on the frame at every scale.
    canvas.labelledBox({0, 0, w, h}, colour, "", font);
    // The label's box ends where the circle begins: with h = 200 and a hole of 60 it covers the
    // top 40 rows.
    canvas.text({0, 0, w, h / 2 - hole}, file, labelColourFor(colour), font);
    // Punched last, since painting the frame afterwards would fill the hole again.
    canvas.punchHole(w / 2, h / 2, hole);
}

} // namespace

bool PictureWriter::write(const nlohmann::json& entry, const Output& out) {
    const std::string file = entry["file"].get<std::string>();
    int w = 0, h = 0;
    // The zero fallbacks make a missing size fail the test below.
    sizeOf(entry, w, h, 0, 0);
    if (w <= 0 || h <= 0) return reportFailure(file, "picture needs a positive \"size\"");
    Canvas canvas(w, h);
    if (!canvas.isValid()) return reportFailure(file, "cannot create the picture");
    paint(canvas, entry, file, out.font);
    if (!canvas.savePng(out.pathOf(file).string())) return reportFailure(file, "cannot save PNG");
    return true;
}

} // namespace assetgen
