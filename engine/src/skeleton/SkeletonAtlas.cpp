/*
 * Parses the text of a texture atlas into pages and regions with ready texture coordinates.
 * AtlasReader goes through the text line by line: a blank line announces a new page, a line
 * without a colon names a page or a region, and a line with a colon sets a property of whichever
 * came last. A region is checked and completed when the next name or the end of the text is
 * reached. The first error stops the reading, and parse then logs it with its line number and
 * returns null.
 */
#include "engine/SkeletonAtlas.h"

#include <string>

#include "engine/Log.h"
#include "skeleton/TextFields.h"

namespace engine {
namespace {

using text::parseList;
using text::trim;

// Reads exactly as many comma-separated numbers as there are fields.
template <class T, size_t N>
bool numbers(std::string_view value, T* const (&fields)[N]) {
    // The numbers go into a temporary array first, so the fields keep their old values if the list
    // does not parse. N comes from the number of pointers in the braces.
    T read[N] = {};
    if (!parseList(value, read, static_cast<int>(N))) return false;
    for (size_t i = 0; i < N; ++i) *fields[i] = read[i];
    return true;
}

struct AtlasReader {
    std::vector<AtlasPage> pages;
    std::vector<AtlasRegion> regions;
    std::string error;
    int lineNumber = 0;
    bool regionHasBounds = false;

    // Returns false so that callers can write "numbers(...) || fail(...)" and pass the failure on
    // in one expression.
    bool fail(const std::string& what) {
        error = "line " + std::to_string(lineNumber) + ": " + what;
        return false;
    }

    bool pageProperty(std::string_view key, std::string_view value) {
        if (key != "size") return true;   // format, filter, repeat and the like do not change the layout
        AtlasPage& page = pages.back();
        // Both sizes must be positive, because finishRegion divides by them.
        if (!numbers(value, {&page.width, &page.height}) || page.width <= 0 || page.height <= 0)
            return fail("bad page size");
        return true;
    }

    // Rotation is kept as a yes or no, so an angle such as 180 is refused instead of being read as
    // a quarter turn.
    bool readRotate(std::string_view value, AtlasRegion& r) {
        if (value == "true" || value == "90") r.rotated = true;
        else if (value == "false" || value == "0") r.rotated = false;
        else return fail("unsupported rotate \"" + std::string(value) + "\"");
        return true;
    }

    bool regionProperty(std::string_view key, std::string_view value) {
        AtlasRegion& r = regions.back();
        const std::string bad = "bad " + std::string(key);
        if (key == "rotate") return readRotate(value, r);
        if (key == "xy") return numbers(value, {&r.x, &r.y}) || fail(bad);
        if (key == "size" || key == "bounds") {
            // Notes that a size was given, so that finishRegion can tell a region without one from
            // a region whose size is zero.
            regionHasBounds = true;
            if (key == "size") return numbers(value, {&r.width, &r.height}) || fail(bad);
            return numbers(value, {&r.x, &r.y, &r.width, &r.height}) || fail(bad);
        }
        if (key == "orig") return numbers(value, {&r.originalWidth, &r.originalHeight}) || fail(bad);
        if (key == "offset") return numbers(value, {&r.offsetX, &r.offsetY}) || fail(bad);
        if (key == "offsets")
            return numbers(value, {&r.offsetX, &r.offsetY, &r.originalWidth, &r.originalHeight}) || fail(bad);
        if (key == "index") return text::parseInt(value, r.index) || fail(bad);
        return true;   // split, pad: nine-patch data this runtime does not draw
    }

    // Called when a region is complete: checks it and works out its texture coordinates.
    bool finishRegion() {
        // Errors found here carry the number of the line that ended the region, not the line that
        // named it.
        if (regions.empty()) return true;
        AtlasRegion& r = regions.back();
        if (!regionHasBounds) return fail("region \"" + r.name + "\" has no size");
        if (r.width <= 0 || r.height <= 0) return fail("region \"" + r.name + "\" is empty");
        // Without an original size, the region is taken as untrimmed and its own size is used.
        if (r.originalWidth <= 0) r.originalWidth = static_cast<float>(r.width);
        if (r.originalHeight <= 0) r.originalHeight = static_cast<float>(r.height);
        const AtlasPage& page = pages[r.page];
        // A rotated region takes up its height across the page and its width down it. With x 10, y
        // 20, width 30 and height 50 on a 100 by 200 page, it covers 50 by 30 pixels, giving u
        // 0.1, v 0.1, u2 0.6 and v2 0.25.
        const int packedWidth = r.rotated ? r.height : r.width;
        const int packedHeight = r.rotated ? r.width : r.height;
        r.u = static_cast<float>(r.x) / page.width;
        r.v = static_cast<float>(r.y) / page.height;
        r.u2 = static_cast<float>(r.x + packedWidth) / page.width;
        r.v2 = static_cast<float>(r.y + packedHeight) / page.height;
        if (r.x < 0 || r.y < 0 || r.x + packedWidth > page.width || r.y + packedHeight > page.height)
            return fail("region \"" + r.name + "\" lies outside its page");
        // Cleared for the next region, which has to bring its own size.
        regionHasBounds = false;
        return true;
    }

    bool finishPage() {
        if (!pages.empty() && (pages.back().width <= 0 || pages.back().height <= 0))
            return fail("page \"" + pages.back().file + "\" has no size");
        return true;
    }

    bool read(std::string_view source) {
        // True at the start and after a blank line, when the next name is that of a page. Further
        // blank lines change nothing.
        bool expectPage = true;
        bool inRegion = false;
        while (!source.empty()) {
            ++lineNumber;
            const auto newline = source.find('\n');
            const std::string_view line = trim(source.substr(0, newline));
            // The last line may lack a newline, in which case the rest of the text is consumed and
            // the loop ends.
            source.remove_prefix(newline == std::string_view::npos ? source.size() : newline + 1);
            if (line.empty()) {
                expectPage = true;
                continue;
            }
            const auto colon = line.find(':');
            if (colon != std::string_view::npos) {
                const std::string_view key = trim(line.substr(0, colon));
                const std::string_view value = trim(line.substr(colon + 1));
                // A property needs a name line before it, so one that comes straight after a blank
                // line is an error.
                if (pages.empty() || expectPage) return fail("property outside a page");
                if (!(inRegion ? regionProperty(key, value) : pageProperty(key, value))) return false;
                continue;
            }
            // The region has to be finished before anything is added, since finishRegion works on
            // the last entry of regions.
            if (inRegion && !finishRegion()) return false;
            if (expectPage) {
                if (!finishPage()) return false;
                pages.emplace_back().file = std::string(line);
                expectPage = false;
                inRegion = false;
                continue;
            }
            // A region cannot start until its page has a size, which its texture coordinates
            // depend on.
            if (pages.back().width <= 0 && !finishPage()) return false;
            regions.push_back({});
            regions.back().name = std::string(line);
            // The page is stored as an index, because pages can still grow and move its elements.
            regions.back().page = static_cast<int>(pages.size()) - 1;
            inRegion = true;
        }
        // No name follows the last region, so it is completed here.
        if (inRegion && !finishRegion()) return false;
        if (!finishPage()) return false;
        if (pages.empty()) return fail("no page");
        return true;
    }
};

} // namespace

std::shared_ptr<SkeletonAtlas> SkeletonAtlas::parse(std::string_view text, std::string_view name) {
    AtlasReader reader;
    if (!reader.read(text)) {
        log(LogPriority::Error, "skeleton", "Atlas \"%.*s\" cannot be read: %s", static_cast<int>(name.size()),
            name.data(), reader.error.c_str());
        return nullptr;
    }
    auto atlas = std::make_shared<SkeletonAtlas>();
    const size_t slash = name.find_last_of('/');
    // Page files are looked up next to the atlas: for "hero/a.atlas" the folder is "hero/", and a
    // page "a.png" gets the path "hero/a.png". A name without a slash leaves the file name as it
    // is.
    const std::string_view folder = slash == std::string_view::npos ? std::string_view{} : name.substr(0, slash + 1);
    for (AtlasPage& page : reader.pages) page.path = std::string(folder) + page.file;
    atlas->pages_ = std::move(reader.pages);
    atlas->regions_ = std::move(reader.regions);
    return atlas;
}

// If several regions share a name, the first one is returned; null means there is none. The
// pointer is valid while the atlas lives.
const AtlasRegion* SkeletonAtlas::findRegion(std::string_view name) const {
    for (const AtlasRegion& region : regions_) {
        if (region.name == name) return &region;
    }
    return nullptr;
}

} // namespace engine
