#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One picture of an atlas. The file name is as the atlas wrote it, relative to the atlas file;
// the path is that name in the atlas file's folder, where the picture is loaded from.
struct AtlasPage {
    std::string file;
    std::string path;
    int width = 0;
    int height = 0;
};

// One packed picture. Pixel values are in page space (y down); a rotated region was stored
// turned a quarter turn counter-clockwise, and its width and height are those of the upright
// picture. Offsets are from the original picture's bottom-left corner (y up), so trimmed
// whitespace can be put back.
struct AtlasRegion {
    std::string name;
    int page = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    float offsetX = 0;
    float offsetY = 0;
    float originalWidth = 0;
    float originalHeight = 0;
    bool rotated = false;
    int index = -1;
    // Texture coordinates of the packed rectangle, u to the right and v down.
    float u = 0, v = 0, u2 = 0, v2 = 0;
};

// The text atlas that comes with a skeleton export: pages, each followed by its regions.
class SkeletonAtlas {
public:
    // Null and one log line naming `name` when the text is not a readable atlas. `name` is the
    // atlas file's path, against which the page pictures are found.
    static std::shared_ptr<SkeletonAtlas> parse(std::string_view text, std::string_view name);

    const std::vector<AtlasPage>& pages() const { return pages_; }
    const std::vector<AtlasRegion>& regions() const { return regions_; }
    // The first region of that name, or null.
    const AtlasRegion* findRegion(std::string_view name) const;

private:
    std::vector<AtlasPage> pages_;
    std::vector<AtlasRegion> regions_;
};

} // namespace engine
