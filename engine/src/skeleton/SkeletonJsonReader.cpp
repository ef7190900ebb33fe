#include "skeleton/SkeletonJsonReader.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <span>
#include <stdexcept>


namespace engine {
namespace {

using Json = SkeletonJson;

struct LoadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string inQuotes(const std::string& s) { return "\"" + s + "\""; }

const Json* member(const Json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(key);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

float number(const Json& object, const char* key, float fallback, const std::string& where) {
    const Json* value = member(object, key);
    if (!value) return fallback;
    if (!value->is_number()) throw LoadError(where + ": " + inQuotes(key) + " is not a number");
    return value->get<float>();
}

std::string string(const Json& object, const char* key, const std::string& fallback, const std::string& where) {
    const Json* value = member(object, key);
    if (!value) return fallback;
    if (!value->is_string()) throw LoadError(where + ": " + inQuotes(key) + " is not a string");
    return value->get<std::string>();
}

bool flag(const Json& object, const char* key, bool fallback, const std::string& where) {
    const Json* value = member(object, key);
    if (!value) return fallback;
    if (!value->is_boolean()) throw LoadError(where + ": " + inQuotes(key) + " is not true or false");
    return value->get<bool>();
}

const Json& objectOf(const Json& value, const std::string& where) {
    if (!value.is_object()) throw LoadError(where + " is not an object");
    return value;
}

const Json& arrayOf(const Json& value, const std::string& where) {
    if (!value.is_array()) throw LoadError(where + " is not a list");
    return value;
}

// Bones and slots are found by name, so each must have one.
std::string nameOf(const Json& map, const char* what) {
    objectOf(map, what);
    std::string name = string(map, "name", "", what);
    if (name.empty()) throw LoadError(std::string(what) + " has no name");
    return name;
}

struct TimelineName {
    const char* name;
    Timeline::Kind kind;
};
constexpr TimelineName kBoneTimelines[] = {{"rotate", Timeline::Kind::Rotate},
                                           {"translate", Timeline::Kind::Translate},
                                           {"scale", Timeline::Kind::Scale},
                                           {"shear", Timeline::Kind::Shear}};
constexpr TimelineName kSlotTimelines[] = {
    {"color", Timeline::Kind::Color}, {"rgba", Timeline::Kind::Color}, {"attachment", Timeline::Kind::Attachment}};

// "rrggbbaa", or "rrggbb" for an opaque colour.
Color4F parseColor(const std::string& hex, const std::string& where) {
    if (hex.size() != 8 && hex.size() != 6) throw LoadError(where + ": bad colour " + inQuotes(hex));
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < hex.size() / 2; ++i) {
        int value = 0;
        for (char ch : hex.substr(i * 2, 2)) {
            const int digit = ch >= '0' && ch <= '9'   ? ch - '0'
                              : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                              : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                                       : -1;
            if (digit < 0) throw LoadError(where + ": bad colour " + inQuotes(hex));
            value = value * 16 + digit;
        }
        channels[i] = static_cast<float>(value) / 255.0f;
    }
    return {channels[0], channels[1], channels[2], channels[3]};
}

Color4F color(const Json& object, const char* key, const std::string& where) {
    return parseColor(string(object, key, "ffffffff", where), where);
}

// The latest "time" among the keys anywhere below `value`, for timelines this runtime does not
// play: they still count towards the animation's length.
float lastKeyTime(const Json& value) {
    float last = 0;
    if (value.is_object()) {
        const auto time = value.find("time");
        if (time != value.end() && time->is_number()) last = time->get<float>();
    }
    if (value.is_structured()) {
        for (const Json& child : value) last = std::max(last, lastKeyTime(child));
    }
    return last;
}

// Corners of a region placed by its attachment, in bone space (y up): bottom-left, top-left,
// top-right, bottom-right. Trimmed whitespace is put back through the region's offsets.
void placeRegion(RegionAttachment& a, const AtlasRegion& region) {
    const float regionScaleX = a.width / region.originalWidth * a.scaleX;
    const float regionScaleY = a.height / region.originalHeight * a.scaleY;
    const float left = -a.width / 2 * a.scaleX + region.offsetX * regionScaleX;
    const float bottom = -a.height / 2 * a.scaleY + region.offsetY * regionScaleY;
    const float right = left + static_cast<float>(region.width) * regionScaleX;
    const float top = bottom + static_cast<float>(region.height) * regionScaleY;
    const float radians = degreesToRadians(a.rotation);
    const float cos = std::cos(radians);
    const float sin = std::sin(radians);
    const float corners[8] = {left, bottom, left, top, right, top, right, bottom};
    for (int i = 0; i < 8; i += 2) {
        a.offset[i] = corners[i] * cos - corners[i + 1] * sin + a.x;
        a.offset[i + 1] = corners[i] * sin + corners[i + 1] * cos + a.y;
    }
    // A rotated region lies a quarter turn counter-clockwise in its page, so the upright
    // picture's top-right corner is the packed rectangle's top-left.
    const std::array<float, 8> upright = {region.u, region.v2, region.u, region.v,
                                          region.u2, region.v, region.u2, region.v2};
    const std::array<float, 8> turned = {region.u2, region.v2, region.u, region.v2,
                                         region.u, region.v, region.u2, region.v};
    a.uvs = region.rotated ? turned : upright;
}


int integer(const Json& object, const char* key, int fallback, const std::string& where) {
    const Json* value = member(object, key);
    if (!value) return fallback;
    if (!value->is_number()) throw LoadError(where + ": " + inQuotes(key) + " is not a number");
    const double d = value->get<double>();
    if (!(d >= -1e9 && d <= 1e9)) throw LoadError(where + ": " + inQuotes(key) + " is out of range");
    return static_cast<int>(d);
}

// A list of numbers, each multiplied by `scale`.
std::vector<float> numbers(const Json& object, const char* key, float scale, const std::string& where) {
    std::vector<float> out;
    const Json* list = member(object, key);
    if (!list) return out;
    arrayOf(*list, where + ": " + inQuotes(key));
    out.reserve(list->size());
    for (const Json& v : *list) {
        if (!v.is_number()) throw LoadError(where + ": " + inQuotes(key) + " holds something that is not a number");
        out.push_back(v.get<float>() * scale);
    }
    return out;
}

template <class Enum, size_t N>
Enum choice(const Json& object, const char* key, const std::pair<const char*, Enum> (&names)[N],
            const std::string& where) {
    const std::string value = string(object, key, names[0].first, where);
    for (const auto& [name, e] : names) {
        if (value == name) return e;
    }
    throw LoadError(where + ": unknown " + inQuotes(key) + " " + inQuotes(value));
}

constexpr std::pair<const char*, BoneInherit> kInherits[] = {
    {"normal", BoneInherit::Normal},
    {"onlyTranslation", BoneInherit::OnlyTranslation},
    {"noRotationOrReflection", BoneInherit::NoRotationOrReflection},
    {"noScale", BoneInherit::NoScale},
    {"noScaleOrReflection", BoneInherit::NoScaleOrReflection}};
constexpr std::pair<const char*, BlendMode> kBlends[] = {
    {"normal", BlendMode::Normal}, {"additive", BlendMode::Additive}, {"multiply", BlendMode::Multiply},
    {"screen", BlendMode::Screen}};
constexpr std::pair<const char*, PathPositionMode> kPositionModes[] = {
    {"percent", PathPositionMode::Percent}, {"fixed", PathPositionMode::Fixed}};
constexpr std::pair<const char*, PathSpacingMode> kSpacingModes[] = {
    {"length", PathSpacingMode::Length}, {"fixed", PathSpacingMode::Fixed}, {"percent", PathSpacingMode::Percent}};
constexpr std::pair<const char*, PathRotateMode> kRotateModes[] = {
    {"tangent", PathRotateMode::Tangent}, {"chain", PathRotateMode::Chain}, {"chainScale", PathRotateMode::ChainScale}};
constexpr std::pair<const char*, AttachmentType> kAttachmentTypes[] = {
    {"region", AttachmentType::Region},        {"mesh", AttachmentType::Mesh},
    {"linkedmesh", AttachmentType::Mesh},      {"boundingbox", AttachmentType::BoundingBox},
    {"clipping", AttachmentType::Clipping},    {"path", AttachmentType::Path},
    {"point", AttachmentType::Point},          {"skinnedmesh", AttachmentType::Mesh},
    {"weightedmesh", AttachmentType::Mesh},    {"weightedlinkedmesh", AttachmentType::Mesh}};

// How many numbers a vertex attachment's deform keys hold: x, y offsets of each vertex, or
// of each bone's entry of a weighted vertex.
int deformLength(const Attachment& a) {
    return a.isWeighted() ? static_cast<int>(a.vertices.size() / 3 * 2) : static_cast<int>(a.vertices.size());
}

// Texture coordinates of a point of the untrimmed picture (u right, v down, 0-1) on its page.
std::pair<float, float> pagePoint(const AtlasRegion& r, float u, float v) {
    // Through the trimmed rectangle, whose offset is from the picture's bottom-left corner.
    const float x = (u * r.originalWidth - r.offsetX) / static_cast<float>(r.width);
    const float yDown =
        (v * r.originalHeight - (r.originalHeight - r.offsetY - static_cast<float>(r.height))) / static_cast<float>(r.height);
    // A rotated region lies a quarter turn counter-clockwise: the picture's top edge runs up
    // the packed rectangle's left side.
    if (r.rotated) return {r.u + yDown * (r.u2 - r.u), r.v2 - x * (r.v2 - r.v)};
    return {r.u + x * (r.u2 - r.u), r.v + yDown * (r.v2 - r.v)};
}

// The atlas region an attachment shows: its path, else its name, else its key in the skin.
std::string regionPath(const Json& map, const std::string& key, const std::string& where) {
    return string(map, "path", string(map, "name", key, where), where);
}
} // namespace

SkeletonJsonReader::SkeletonJsonReader(SkeletonData& out, const SkeletonAtlas& atlas, float scale)
    : out_(out), atlas_(atlas), scale_(scale) {}

bool SkeletonJsonReader::read(std::string_view text) {
    try {
        const Json root = Json::parse(text.begin(), text.end());
        objectOf(root, "the file");
        readBones(root);
        readSlots(root);
        readIkConstraints(root);
        readTransformConstraints(root);
        readPathConstraints(root);
        readSkins(root);
        linkMeshes();
        finishSlots();
        readAnimations(root);
        if (member(root, "events")) skip("events data");
        return true;
    } catch (const std::exception& e) {
        error_ = e.what();
        return false;
    }
}

std::string SkeletonJsonReader::skipped() const {
    std::string list;
    for (const std::string& what : skipped_) list += (list.empty() ? "" : ", ") + what;
    return list;
}

void SkeletonJsonReader::skip(const std::string& what) {
    if (std::find(skipped_.begin(), skipped_.end(), what) == skipped_.end()) skipped_.push_back(what);
}

int SkeletonJsonReader::boneNamed(const std::string& name, const std::string& where) {
    const int bone = out_.findBone(name);
    if (bone < 0) throw LoadError(where + ": no bone " + inQuotes(name));
    return bone;
}

std::vector<int> SkeletonJsonReader::boneList(const Json& map, const std::string& where) {
    std::vector<int> bones;
    const Json* list = member(map, "bones");
    if (!list) throw LoadError(where + " has no bones");
    for (const Json& name : arrayOf(*list, where + ": \"bones\"")) {
        if (!name.is_string()) throw LoadError(where + ": a bone name is not a string");
        bones.push_back(boneNamed(name.get<std::string>(), where));
    }
    if (bones.empty()) throw LoadError(where + " has no bones");
    return bones;
}

void SkeletonJsonReader::readBones(const Json& root) {
    const Json* bones = member(root, "bones");
    if (!bones) throw LoadError("no bones");
    for (const Json& map : arrayOf(*bones, "\"bones\"")) {
        BoneData bone;
        bone.name = nameOf(map, "a bone");
        const std::string where = "bone " + inQuotes(bone.name);
        const std::string parent = string(map, "parent", "", where);
        if (!parent.empty()) {
            bone.parent = out_.findBone(parent);
            if (bone.parent < 0) throw LoadError(where + ": parent " + inQuotes(parent) + " is not an earlier bone");
        }
        bone.length = number(map, "length", 0, where) * scale_;
        bone.x = number(map, "x", 0, where) * scale_;
        bone.y = number(map, "y", 0, where) * scale_;
        bone.rotation = number(map, "rotation", 0, where);
        bone.scaleX = number(map, "scaleX", 1, where);
        bone.scaleY = number(map, "scaleY", 1, where);
        bone.shearX = number(map, "shearX", 0, where);
        bone.shearY = number(map, "shearY", 0, where);
        bone.inherit = choice(map, "transform", kInherits, where);
        // The older flags name the same modes.
        const bool rotation = flag(map, "inheritRotation", true, where);
        const bool scale = flag(map, "inheritScale", true, where);
        if (!rotation && !scale) bone.inherit = BoneInherit::OnlyTranslation;
        else if (!rotation) bone.inherit = BoneInherit::NoRotationOrReflection;
        else if (!scale) bone.inherit = BoneInherit::NoScale;
        bone.skinRequired = flag(map, "skin", false, where);
        out_.bones_.push_back(std::move(bone));
    }
    if (out_.bones_.empty()) throw LoadError("no bones");
    for (size_t i = 0; i < out_.bones_.size(); ++i) {
        const int parent = out_.bones_[i].parent;
        if (parent >= 0) out_.bones_[parent].children.push_back(static_cast<int>(i));
    }
}

void SkeletonJsonReader::readSlots(const Json& root) {
    const Json* slots = member(root, "slots");
    if (!slots) return;
    for (const Json& map : arrayOf(*slots, "\"slots\"")) {
        SlotData slot;
        slot.name = nameOf(map, "a slot");
        const std::string where = "slot " + inQuotes(slot.name);
        slot.bone = boneNamed(string(map, "bone", "", where), where);
        slot.color = color(map, "color", where);
        slot.attachmentName = string(map, "attachment", "", where);
        slot.blend = choice(map, "blend", kBlends, where);
        if (member(map, "dark")) skip("two-colour tint");
        out_.slots_.push_back(std::move(slot));
    }
}

void SkeletonJsonReader::readIkConstraints(const Json& root) {
    const Json* list = member(root, "ik");
    if (!list) return;
    for (const Json& map : arrayOf(*list, "\"ik\"")) {
        IkConstraintData c;
        c.name = nameOf(map, "an IK constraint");
        const std::string where = "IK constraint " + inQuotes(c.name);
        c.order = integer(map, "order", 0, where);
        c.skinRequired = flag(map, "skin", false, where);
        c.bones = boneList(map, where);
        if (c.bones.size() > 2) throw LoadError(where + " has more than two bones");
        if (c.bones.size() == 2 && out_.bones_[c.bones[1]].parent != c.bones[0])
            throw LoadError(where + ": its second bone is not a child of its first");
        c.target = boneNamed(string(map, "target", "", where), where);
        c.mix = number(map, "mix", 1, where);
        c.softness = number(map, "softness", 0, where) * scale_;
        c.bendDirection = flag(map, "bendPositive", true, where) ? 1 : -1;
        c.compress = flag(map, "compress", false, where);
        c.stretch = flag(map, "stretch", false, where);
        c.uniform = flag(map, "uniform", false, where);
        out_.ik_.push_back(std::move(c));
    }
}

void SkeletonJsonReader::readTransformConstraints(const Json& root) {
    const Json* list = member(root, "transform");
    if (!list) return;
    for (const Json& map : arrayOf(*list, "\"transform\"")) {
        TransformConstraintData c;
        c.name = nameOf(map, "a transform constraint");
        const std::string where = "transform constraint " + inQuotes(c.name);
        c.order = integer(map, "order", 0, where);
        c.skinRequired = flag(map, "skin", false, where);
        c.bones = boneList(map, where);
        c.target = boneNamed(string(map, "target", "", where), where);
        c.local = flag(map, "local", false, where);
        c.relative = flag(map, "relative", false, where);
        c.offsetRotation = number(map, "rotation", 0, where);
        c.offsetX = number(map, "x", 0, where) * scale_;
        c.offsetY = number(map, "y", 0, where) * scale_;
        c.offsetScaleX = number(map, "scaleX", 0, where);
        c.offsetScaleY = number(map, "scaleY", 0, where);
        c.offsetShearY = number(map, "shearY", 0, where);
        c.rotateMix = number(map, "rotateMix", 1, where);
        c.translateMix = number(map, "translateMix", 1, where);
        c.scaleMix = number(map, "scaleMix", 1, where);
        c.shearMix = number(map, "shearMix", 1, where);
        out_.transform_.push_back(std::move(c));
    }
}

void SkeletonJsonReader::readPathConstraints(const Json& root) {
    const Json* list = member(root, "path");
    if (!list) return;
    for (const Json& map : arrayOf(*list, "\"path\"")) {
        PathConstraintData c;
        c.name = nameOf(map, "a path constraint");
        const std::string where = "path constraint " + inQuotes(c.name);
        c.order = integer(map, "order", 0, where);
        c.skinRequired = flag(map, "skin", false, where);
        c.bones = boneList(map, where);
        const std::string target = string(map, "target", "", where);
        c.target = out_.findSlot(target);
        if (c.target < 0) throw LoadError(where + ": no slot " + inQuotes(target));
        c.positionMode = choice(map, "positionMode", kPositionModes, where);
        c.spacingMode = choice(map, "spacingMode", kSpacingModes, where);
        c.rotateMode = choice(map, "rotateMode", kRotateModes, where);
        c.offsetRotation = number(map, "rotation", 0, where);
        c.position = number(map, "position", 0, where);
        if (c.positionMode == PathPositionMode::Fixed) c.position *= scale_;
        c.spacing = number(map, "spacing", 0, where);
        if (c.spacingMode != PathSpacingMode::Percent) c.spacing *= scale_;
        c.rotateMix = number(map, "rotateMix", 1, where);
        c.translateMix = number(map, "translateMix", 1, where);
        out_.path_.push_back(std::move(c));
    }
}

void SkeletonJsonReader::readSkins(const Json& root) {
    const Json* skins = member(root, "skins");
    if (!skins) return;
    auto add = [&](const std::string& name) -> Skin& {
        if (out_.findSkin(name) >= 0) throw LoadError("two skins named " + inQuotes(name));
        if (name == "default") out_.defaultSkin_ = static_cast<int>(out_.skins_.size());
        out_.skins_.push_back({});
        out_.skins_.back().name = name;
        return out_.skins_.back();
    };
    // Attachments refer to their skin by index while the list grows, so it must not move.
    out_.skins_.reserve(skins->size());
    if (skins->is_object()) {
        for (const auto& [name, slots] : skins->items()) readSkin(add(name), slots);
        return;
    }
    for (const Json& map : arrayOf(*skins, "\"skins\"")) {
        Skin& skin = add(nameOf(map, "a skin"));
        readSkinLists(skin, map);
        if (const Json* attachments = member(map, "attachments")) readSkin(skin, *attachments);
    }
}

// The bones and constraints that are posed only while this skin is worn.
void SkeletonJsonReader::readSkinLists(Skin& skin, const Json& map) {
    const std::string where = "skin " + inQuotes(skin.name);
    auto names = [&](const char* key, auto find, std::vector<int>& out) {
        const Json* list = member(map, key);
        if (!list) return;
        for (const Json& name : arrayOf(*list, where + ": " + inQuotes(key))) {
            if (!name.is_string()) throw LoadError(where + ": a name in " + inQuotes(key) + " is not a string");
            const int index = find(name.get<std::string>());
            if (index < 0) throw LoadError(where + ": unknown " + inQuotes(name.get<std::string>()));
            out.push_back(index);
        }
    };
    auto byName = [](const auto& list) {
        return [&list](const std::string& name) {
            for (size_t i = 0; i < list.size(); ++i) {
                if (list[i].name == name) return static_cast<int>(i);
            }
            return -1;
        };
    };
    names("bones", byName(out_.bones_), skin.bones);
    names("ik", byName(out_.ik_), skin.ikConstraints);
    names("transform", byName(out_.transform_), skin.transformConstraints);
    names("path", byName(out_.path_), skin.pathConstraints);
}

void SkeletonJsonReader::readSkin(Skin& skin, const Json& slots) {
    const std::string where = "skin " + inQuotes(skin.name);
    for (const auto& [slotName, attachments] : objectOf(slots, where).items()) {
        const int slot = out_.findSlot(slotName);
        if (slot < 0) throw LoadError(where + " names no slot " + inQuotes(slotName));
        for (const auto& [key, map] : objectOf(attachments, where + ": slot " + inQuotes(slotName)).items())
            readAttachment(skin, slot, key, map);
    }
}

void SkeletonJsonReader::readAttachment(Skin& skin, int slot, const std::string& key, const Json& map) {
    const std::string where = "attachment " + inQuotes(key);
    objectOf(map, where);
    const std::string type = string(map, "type", "region", where);
    if (std::none_of(std::begin(kAttachmentTypes), std::end(kAttachmentTypes),
                     [&](const auto& known) { return type == known.first; })) {
        skip(type + " attachments");
        return;
    }
    Attachment a;
    a.name = key;
    a.slot = slot;
    a.type = choice(map, "type", kAttachmentTypes, where);
    a.color = color(map, "color", where);
    const int index = static_cast<int>(out_.attachments_.size());
    regionUvs_.emplace_back();
    switch (a.type) {
    case AttachmentType::Region: readRegion(a, map, where); break;
    case AttachmentType::Mesh:
        if (member(map, "parent")) {
            const std::string path = regionPath(map, key, where);
            const AtlasRegion* region = atlas_.findRegion(path);
            if (!region) throw LoadError(where + ": no region " + inQuotes(path) + " in the atlas");
            a.page = region->page;
            const bool deform = flag(map, "deform", flag(map, "ffd", true, where), where);
            links_.push_back(
                {index, string(map, "parent", "", where), string(map, "skin", "default", where), deform, region});
        } else {
            readMesh(a, map, where);
        }
        break;
    case AttachmentType::BoundingBox:
        readVertices(a, map, integer(map, "vertexCount", 0, where), where);
        break;
    case AttachmentType::Clipping: {
        readVertices(a, map, integer(map, "vertexCount", 0, where), where);
        const std::string end = string(map, "end", "", where);
        a.endSlot = end.empty() ? -1 : out_.findSlot(end);
        if (!end.empty() && a.endSlot < 0) throw LoadError(where + ": no slot " + inQuotes(end));
        break;
    }
    case AttachmentType::Path:
        a.closed = flag(map, "closed", false, where);
        a.constantSpeed = flag(map, "constantSpeed", true, where);
        readVertices(a, map, integer(map, "vertexCount", 0, where), where);
        a.lengths = numbers(map, "lengths", scale_, where);
        if (a.worldVerticesLength < 6) throw LoadError(where + ": a path needs at least two points");
        break;
    case AttachmentType::Point:
        a.x = number(map, "x", 0, where) * scale_;
        a.y = number(map, "y", 0, where) * scale_;
        a.rotation = number(map, "rotation", 0, where);
        break;
    }
    a.deformFrom = index;
    skin.entries.push_back({slot, key, index});
    out_.attachments_.push_back(std::move(a));
}

void SkeletonJsonReader::readRegion(Attachment& a, const Json& map, const std::string& where) {
    const std::string path = regionPath(map, a.name, where);
    const AtlasRegion* region = atlas_.findRegion(path);
    if (!region) throw LoadError(where + ": no region " + inQuotes(path) + " in the atlas");
    a.page = region->page;
    a.x = number(map, "x", 0, where) * scale_;
    a.y = number(map, "y", 0, where) * scale_;
    a.rotation = number(map, "rotation", 0, where);
    a.scaleX = number(map, "scaleX", 1, where);
    a.scaleY = number(map, "scaleY", 1, where);
    a.width = number(map, "width", region->originalWidth, where) * scale_;
    a.height = number(map, "height", region->originalHeight, where) * scale_;
    placeRegion(a, *region);
}

void SkeletonJsonReader::readMesh(Attachment& a, const Json& map, const std::string& where) {
    const std::string path = regionPath(map, a.name, where);
    const AtlasRegion* region = atlas_.findRegion(path);
    if (!region) throw LoadError(where + ": no region " + inQuotes(path) + " in the atlas");
    a.page = region->page;
    std::vector<float> uvs = numbers(map, "uvs", 1, where);
    if (uvs.empty() || uvs.size() % 2 != 0) throw LoadError(where + ": bad \"uvs\"");
    const int vertexCount = static_cast<int>(uvs.size() / 2);
    if (vertexCount > 65535) throw LoadError(where + ": too many vertices");
    readVertices(a, map, vertexCount, where);
    const std::vector<float> triangles = numbers(map, "triangles", 1, where);
    if (triangles.empty() || triangles.size() % 3 != 0) throw LoadError(where + ": bad \"triangles\"");
    for (float t : triangles) {
        if (!(t >= 0 && t < static_cast<float>(vertexCount)) || t != std::floor(t))
            throw LoadError(where + ": a triangle names no vertex");
        a.triangles.push_back(static_cast<uint16_t>(t));
    }
    a.hullLength = integer(map, "hull", 0, where) * 2;
    placeMeshUvs(a, uvs, *region);
    regionUvs_.back() = std::move(uvs);
}

void SkeletonJsonReader::placeMeshUvs(Attachment& a, const std::vector<float>& regionUvs, const AtlasRegion& region) {
    a.meshUvs.resize(regionUvs.size());
    for (size_t i = 0; i + 1 < regionUvs.size(); i += 2) {
        const auto [u, v] = pagePoint(region, regionUvs[i], regionUvs[i + 1]);
        a.meshUvs[i] = u;
        a.meshUvs[i + 1] = v;
    }
}

// Unweighted vertices are x, y pairs; weighted ones are, for each vertex, a bone count and as
// many (bone, x, y, weight) entries.
void SkeletonJsonReader::readVertices(Attachment& a, const Json& map, int vertexCount, const std::string& where) {
    if (vertexCount <= 0) throw LoadError(where + ": no vertices");
    if (vertexCount > 65535) throw LoadError(where + ": too many vertices");
    const std::vector<float> v = numbers(map, "vertices", 1, where);
    a.worldVerticesLength = vertexCount * 2;
    if (static_cast<int>(v.size()) == a.worldVerticesLength) {
        a.vertices.reserve(v.size());
        for (float x : v) a.vertices.push_back(x * scale_);
        return;
    }
    const int boneCount = static_cast<int>(out_.bones_.size());
    size_t i = 0;
    for (int vertex = 0; vertex < vertexCount; ++vertex) {
        if (i >= v.size()) throw LoadError(where + ": too few vertices");
        const float count = v[i++];
        if (!(count >= 1 && count <= static_cast<float>(boneCount)) || i + static_cast<size_t>(count) * 4 > v.size())
            throw LoadError(where + ": bad weighted vertex");
        a.bones.push_back(static_cast<int>(count));
        for (int n = 0; n < static_cast<int>(count); ++n, i += 4) {
            if (!(v[i] >= 0 && v[i] < static_cast<float>(boneCount))) throw LoadError(where + ": a weight names no bone");
            a.bones.push_back(static_cast<int>(v[i]));
            a.vertices.insert(a.vertices.end(), {v[i + 1] * scale_, v[i + 2] * scale_, v[i + 3]});
        }
    }
    if (i != v.size()) throw LoadError(where + ": too many vertices");
}

void SkeletonJsonReader::linkMeshes() {
    for (const PendingLink& link : links_) {
        Attachment& a = out_.attachments_[link.attachment];
        const std::string where = "linked mesh " + inQuotes(a.name);
        const int skin = out_.findSkin(link.skin);
        if (skin < 0) throw LoadError(where + ": no skin " + inQuotes(link.skin));
        const int parentIndex = out_.skins_[skin].find(a.slot, link.parent);
        if (parentIndex < 0 || regionUvs_[parentIndex].empty())
            throw LoadError(where + ": no mesh " + inQuotes(link.parent) + " to link to");
        const Attachment& parent = out_.attachments_[parentIndex];
        a.bones = parent.bones;
        a.vertices = parent.vertices;
        a.worldVerticesLength = parent.worldVerticesLength;
        a.triangles = parent.triangles;
        a.hullLength = parent.hullLength;
        a.deformFrom = link.deform ? parent.deformFrom : link.attachment;
        // Its own picture over the parent's shape; a mesh linked to it later links to the same.
        placeMeshUvs(a, regionUvs_[parentIndex], *link.region);
        regionUvs_[link.attachment] = regionUvs_[parentIndex];
    }
}

void SkeletonJsonReader::finishSlots() {
    const Skin* fallback = out_.defaultSkin();
    for (size_t i = 0; i < out_.slots_.size(); ++i) {
        SlotData& slot = out_.slots_[i];
        const int index = static_cast<int>(i);
        slot.attachment = fallback && !slot.attachmentName.empty() ? fallback->find(index, slot.attachmentName) : -1;
        int most = 8;
        for (const Attachment& a : out_.attachments_) {
            if (a.slot == index) most = std::max({most, a.worldVerticesLength, deformLength(a)});
        }
        slot.maxVertexFloats = most;
    }
}

void SkeletonJsonReader::readAnimations(const Json& root) {
    const Json* animations = member(root, "animations");
    if (!animations) return;
    for (const auto& [name, map] : objectOf(*animations, "\"animations\"").items())
        out_.animations_.push_back(readAnimation(name, map));
}

AnimationClip SkeletonJsonReader::readAnimation(const std::string& name, const Json& map) {
    AnimationClip clip;
    clip.name = name;
    for (const auto& [kind, timelines] : objectOf(map, "animation " + inQuotes(name)).items()) {
        if (kind == "bones" || kind == "slots") readTimelines(clip, timelines, kind == "bones");
        else if (kind == "deform" || kind == "ffd") readDeformTimelines(clip, timelines);
        else if (kind == "ik" || kind == "transform" || kind == "path" || kind == "paths")
            readConstraintTimelines(clip, kind, timelines);
        else skip(kind + " timelines");
        clip.duration = std::max(clip.duration, lastKeyTime(timelines));
    }
    return clip;
}

void SkeletonJsonReader::readTimelines(AnimationClip& clip, const Json& targets, bool bones) {
    const char* what = bones ? "bone" : "slot";
    const std::span<const TimelineName> known = bones ? std::span<const TimelineName>(kBoneTimelines)
                                                      : std::span<const TimelineName>(kSlotTimelines);
    for (const auto& [targetName, timelines] : objectOf(targets, std::string(what) + " timelines").items()) {
        const int target = bones ? out_.findBone(targetName) : out_.findSlot(targetName);
        const std::string where = std::string("timelines of ") + what + " " + inQuotes(targetName);
        if (target < 0) throw LoadError(where + ": no such " + what);
        for (const auto& [kind, keys] : objectOf(timelines, where).items()) {
            const std::string& name = kind;   // a lambda may not capture a structured binding in every compiler
            const auto found =
                std::find_if(known.begin(), known.end(), [&](const TimelineName& t) { return name == t.name; });
            if (found != known.end()) clip.timelines.push_back(readKeys(found->kind, target, keys, where));
            else if (kind == "twoColor") skip("two-colour tint");
            else skip(std::string(what) + " " + kind + " timelines");
        }
    }
}

void SkeletonJsonReader::readDeformTimelines(AnimationClip& clip, const Json& skins) {
    for (const auto& [skinName, slots] : objectOf(skins, "deform timelines").items()) {
        const int skin = out_.findSkin(skinName);
        const std::string inSkin = "deform timelines of skin " + inQuotes(skinName);
        if (skin < 0) throw LoadError(inSkin + ": no such skin");
        for (const auto& [slotName, attachments] : objectOf(slots, inSkin).items()) {
            const int slot = out_.findSlot(slotName);
            if (slot < 0) throw LoadError(inSkin + ": no slot " + inQuotes(slotName));
            for (const auto& [name, keys] : objectOf(attachments, inSkin).items()) {
                const std::string where = "deform timeline of " + inQuotes(name);
                const int index = out_.skins_[skin].find(slot, name);
                if (index < 0) throw LoadError(where + ": no such attachment");
                const Attachment& a = out_.attachments_[index];
                if (a.type == AttachmentType::Region || a.type == AttachmentType::Point)
                    throw LoadError(where + ": the attachment has no vertices");
                Timeline timeline;
                timeline.kind = Timeline::Kind::Deform;
                timeline.target = slot;
                timeline.attachment = index;
                timeline.valueCount = deformLength(a);
                for (const Json& key : arrayOf(keys, where)) {
                    objectOf(key, where + ": a key");
                    const float time = number(key, "time", 0, where);
                    if (!timeline.times.empty() && time < timeline.times.back())
                        throw LoadError(where + ": keys out of time order");
                    timeline.times.push_back(time);
                    // Keyed offsets from the setup vertices, from `offset` on; the rest stay put.
                    std::vector<float> deform(timeline.valueCount, 0.0f);
                    const std::vector<float> moved = numbers(key, "vertices", scale_, where);
                    const int offset = integer(key, "offset", 0, where);
                    if (offset < 0 || offset + moved.size() > deform.size())
                        throw LoadError(where + ": more vertices than the attachment has");
                    std::copy(moved.begin(), moved.end(), deform.begin() + offset);
                    if (!a.isWeighted()) {
                        for (size_t i = 0; i < deform.size(); ++i) deform[i] += a.vertices[i];
                    }
                    timeline.values.insert(timeline.values.end(), deform.begin(), deform.end());
                    readCurve(timeline, key, where);
                }
                clip.timelines.push_back(std::move(timeline));
            }
        }
    }
}

void SkeletonJsonReader::readConstraintTimelines(AnimationClip& clip, const std::string& kind, const Json& constraints) {
    const std::string what = kind == "ik" ? "IK" : kind == "transform" ? "transform" : "path";
    for (const auto& [name, timelines] : objectOf(constraints, what + " timelines").items()) {
        const std::string where = what + " timelines of " + inQuotes(name);
        const std::string& constraint = name;   // a lambda may not capture a structured binding in every compiler
        auto indexIn = [&](const auto& list) {
            for (size_t i = 0; i < list.size(); ++i) {
                if (list[i].name == constraint) return static_cast<int>(i);
            }
            throw LoadError(where + ": no such constraint");
        };
        if (kind == "ik") {
            clip.timelines.push_back(readKeys(Timeline::Kind::Ik, indexIn(out_.ik_), timelines, where));
        } else if (kind == "transform") {
            clip.timelines.push_back(readKeys(Timeline::Kind::TransformMix, indexIn(out_.transform_), timelines, where));
        } else {
            const int target = indexIn(out_.path_);
            for (const auto& [part, keys] : objectOf(timelines, where).items()) {
                if (part == "position") clip.timelines.push_back(readKeys(Timeline::Kind::PathPosition, target, keys, where));
                else if (part == "spacing") clip.timelines.push_back(readKeys(Timeline::Kind::PathSpacing, target, keys, where));
                else if (part == "mix") clip.timelines.push_back(readKeys(Timeline::Kind::PathMix, target, keys, where));
                else skip("path " + part + " timelines");
            }
        }
    }
}

Timeline SkeletonJsonReader::readKeys(Timeline::Kind kind, int target, const Json& keys, const std::string& where) {
    Timeline timeline;
    timeline.kind = kind;
    timeline.target = target;
    switch (kind) {
    case Timeline::Kind::Rotate:
    case Timeline::Kind::PathPosition:
    case Timeline::Kind::PathSpacing: timeline.valueCount = 1; break;
    case Timeline::Kind::Translate:
    case Timeline::Kind::Scale:
    case Timeline::Kind::Shear:
    case Timeline::Kind::Ik:
    case Timeline::Kind::PathMix: timeline.valueCount = 2; break;
    case Timeline::Kind::Color:
    case Timeline::Kind::TransformMix: timeline.valueCount = 4; break;
    case Timeline::Kind::Attachment:
    case Timeline::Kind::Deform: timeline.valueCount = 0; break;
    }
    for (const Json& key : arrayOf(keys, where)) {
        objectOf(key, where + ": a key");
        const float time = number(key, "time", 0, where);
        if (!timeline.times.empty() && time < timeline.times.back()) throw LoadError(where + ": keys out of time order");
        timeline.times.push_back(time);
        readKeyValues(timeline, key, where);
        readCurve(timeline, key, where);
    }
    return timeline;
}

void SkeletonJsonReader::readKeyValues(Timeline& t, const Json& key, const std::string& where) {
    std::vector<float>& v = t.values;
    switch (t.kind) {
    case Timeline::Kind::Rotate: v.push_back(number(key, "angle", number(key, "value", 0, where), where)); return;
    case Timeline::Kind::Translate:
        v.insert(v.end(), {number(key, "x", 0, where) * scale_, number(key, "y", 0, where) * scale_});
        return;
    case Timeline::Kind::Scale: v.insert(v.end(), {number(key, "x", 1, where), number(key, "y", 1, where)}); return;
    case Timeline::Kind::Shear: v.insert(v.end(), {number(key, "x", 0, where), number(key, "y", 0, where)}); return;
    case Timeline::Kind::Color: {
        const Color4F c = color(key, member(key, "color") ? "color" : "rgba", where);
        v.insert(v.end(), {c.r, c.g, c.b, c.a});
        return;
    }
    case Timeline::Kind::Attachment: t.names.push_back(string(key, "name", "", where)); return;
    case Timeline::Kind::Ik:
        v.insert(v.end(), {number(key, "mix", 1, where), number(key, "softness", 0, where) * scale_});
        t.flags.insert(t.flags.end(), {flag(key, "bendPositive", true, where) ? 1 : -1,
                                       flag(key, "compress", false, where) ? 1 : 0,
                                       flag(key, "stretch", false, where) ? 1 : 0});
        return;
    case Timeline::Kind::TransformMix:
        v.insert(v.end(), {number(key, "rotateMix", 1, where), number(key, "translateMix", 1, where),
                           number(key, "scaleMix", 1, where), number(key, "shearMix", 1, where)});
        return;
    case Timeline::Kind::PathPosition: {
        const bool fixed = out_.path_[t.target].positionMode == PathPositionMode::Fixed;
        v.push_back(number(key, "position", 0, where) * (fixed ? scale_ : 1));
        return;
    }
    case Timeline::Kind::PathSpacing: {
        const bool percent = out_.path_[t.target].spacingMode == PathSpacingMode::Percent;
        v.push_back(number(key, "spacing", 0, where) * (percent ? 1 : scale_));
        return;
    }
    case Timeline::Kind::PathMix:
        v.insert(v.end(), {number(key, "rotateMix", 1, where), number(key, "translateMix", 1, where)});
        return;
    case Timeline::Kind::Deform: return;
    }
}

// "stepped", or a bezier as [cx1, cy1, cx2, cy2] or as cx1 with "c2", "c3", "c4"; absent is linear.
void SkeletonJsonReader::readCurve(Timeline& timeline, const Json& key, const std::string& where) {
    const Json* curve = member(key, "curve");
    float points[4] = {};
    bool bezier = false;
    if (!curve) {
        timeline.curves.push_back(CurveType::Linear);
    } else if (curve->is_string()) {
        const bool stepped = *curve == "stepped";
        if (!stepped && *curve != "linear") skip("curve " + curve->get<std::string>());
        timeline.curves.push_back(stepped ? CurveType::Stepped : CurveType::Linear);
    } else if (curve->is_number()) {
        points[0] = curve->get<float>();
        points[1] = number(key, "c2", 0, where);
        points[2] = number(key, "c3", 1, where);
        points[3] = number(key, "c4", 1, where);
        bezier = true;
    } else if (curve->is_array() && curve->size() == 4 &&
               std::all_of(curve->begin(), curve->end(), [](const Json& v) { return v.is_number(); })) {
        for (int i = 0; i < 4; ++i) points[i] = (*curve)[i].get<float>();
        bezier = true;
    } else {
        skip("curves of another form (played as linear)");
        timeline.curves.push_back(CurveType::Linear);
    }
    if (!bezier) {
        timeline.curveTable.push_back(-1);
        return;
    }
    // Time runs forward along the curve only while its control points keep within the key's span.
    timeline.addBezier(std::clamp(points[0], 0.0f, 1.0f), points[1], std::clamp(points[2], 0.0f, 1.0f), points[3]);
}

} // namespace engine
