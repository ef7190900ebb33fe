/*
 * Turns skeleton JSON into the bones, slots, attachments and animation clips of a SkeletonData.
 * read() goes through the sections in dependency order, because each one resolves names to indices
 * in what earlier ones stored. Malformed data throws a LoadError from any depth, which read()
 * turns into a false result and a message. Valid features that are not played are noted through
 * skip() instead, and loading goes on.
 */
#include "skeleton/SkeletonJsonReader.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <stdexcept>


namespace engine {
namespace {

using Json = SkeletonJson;

// Its text reaches the caller through error(), so messages begin with the place in the file that
// is at fault.
struct LoadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string inQuotes(const std::string& s) { return "\"" + s + "\""; }

// A key set to null counts as absent, so the readers below use their fallback for it. Among
// repeated keys the first is found.
const Json* member(const Json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(key);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

// The fallback stands in for a missing value, not for one of the wrong type: "x": "5" throws
// rather than reading as the default.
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

// Returns its argument so the check can sit inside a loop header. The result refers to the
// caller's value, which must outlive the loop.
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
constexpr TimelineName kBoneTimelines[] = {
    {"rotate", Timeline::Kind::Rotate}, {"translate", Timeline::Kind::Translate}, {"scale", Timeline::Kind::Scale}};
// Two spellings lead to the same kind, and readKeys() likewise takes the colour from either key.
constexpr TimelineName kSlotTimelines[] = {
    {"color", Timeline::Kind::Color}, {"rgba", Timeline::Kind::Color}, {"attachment", Timeline::Kind::Attachment}};

// "rrggbbaa", or "rrggbb" for an opaque colour.
Color4F parseColor(const std::string& hex, const std::string& where) {
    if (hex.size() != 8 && hex.size() != 6) throw LoadError(where + ": bad colour " + inQuotes(hex));
    // Alpha starts at 1 and keeps that value when six digits are given: "80ff00" becomes 128/255 =
    // 0.502, 1, 0, 1.
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < hex.size() / 2; ++i) {
        int value = 0;
        for (char ch : hex.substr(i * 2, 2)) {
            // Each character is checked on its own, so signs, spaces and a "0x" prefix are
            // refused.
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

// A missing colour reads as opaque white, which leaves other colours unchanged when multiplied
// with them.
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
    // Descends through lists and objects alike, so it needs no knowledge of how a timeline nests
    // its keys. A "time" that is not a number is passed over.
    if (value.is_structured()) {
        for (const Json& child : value) last = std::max(last, lastKeyTime(child));
    }
    return last;
}

// A point of the easing curve with control points (cx1, cy1), (cx2, cy2) at parameter s.
float bezierAt(float s, float p1, float p2) {
    // The end points are fixed at 0 and 1, which is why the first term of the cubic is missing and
    // the last has no factor. The same formula serves x and y.
    const float r = 1 - s;
    return 3 * r * r * s * p1 + 3 * r * s * s * p2 + s * s * s;
}

// The curve as eased fractions at evenly spaced linear fractions: one sweep along the curve,
// which moves forward in x because its control points lie within [0, 1] in x.
void tabulateBezier(float cx1, float cy1, float cx2, float cy2, float* out, int count) {
    constexpr int kSteps = 128;
    cx1 = std::clamp(cx1, 0.0f, 1.0f);
    cx2 = std::clamp(cx2, 0.0f, 1.0f);
    float prevX = 0, prevY = 0;
    int step = 0;
    float x = 0, y = 0;
    for (int i = 0; i < count; ++i) {
        // The first target is 0 and the last is 1, so count must be at least 2.
        const float target = static_cast<float>(i) / static_cast<float>(count - 1);
        // step is not reset between targets, so the whole table costs at most kSteps evaluations.
        // When the next target still lies within the current segment, the loop does not run and
        // the segment is used again.
        while (x < target && step < kSteps) {
            prevX = x;
            prevY = y;
            ++step;
            const float s = static_cast<float>(step) / kSteps;
            x = bezierAt(s, cx1, cx2);
            y = bezierAt(s, cy1, cy2);
        }
        const float span = x - prevX;
        // Interpolates within the segment that reaches past the target: between (0.2, 0.1) and
        // (0.3, 0.3), target 0.25 gives 0.2. The test on span avoids dividing by zero at the
        // start, where no step has been taken. y is not clamped, so curves may overshoot 0 to 1.
        out[i] = span > 0 && target < x ? prevY + (y - prevY) * (target - prevX) / span : y;
    }
}

// Corners of a region placed by its attachment, in bone space (y up): bottom-left, top-left,
// top-right, bottom-right. Trimmed whitespace is put back through the region's offsets.
void placeRegion(RegionAttachment& a, const AtlasRegion& region) {
    // a.width already includes the load scale, so these factors take atlas sizes straight to bone
    // space. For a 100-wide picture trimmed to 60 with offset 10, loaded at scale 0.5, the factor
    // is 0.5, left is -25 + 5 = -20 and right is -20 + 30 = 10.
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
    // Turned about the attachment's own centre first and moved to its place in the bone
    // afterwards; the other order would swing it around the bone's origin.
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
    // Both tables follow the corner order of a.offset, so position i and texture coordinate i
    // belong to the same corner.
    a.uvs = region.rotated ? turned : upright;
}

} // namespace

SkeletonJsonReader::SkeletonJsonReader(SkeletonData& out, const SkeletonAtlas& atlas, float scale)
    : out_(out), atlas_(atlas), scale_(scale) {}

bool SkeletonJsonReader::read(std::string_view text) {
    try {
        const Json root = Json::parse(text.begin(), text.end());
        objectOf(root, "the file");
        // Slots look up bones, skins look up slots, and animations look up all of these, so the
        // order of these four calls matters.
        readBones(root);
        readSlots(root);
        readSkins(root);
        readAnimations(root);
        for (const char* key : {"ik", "transform", "path", "events"}) {
            if (member(root, key)) skip(std::string(key) + " data");
        }
        return true;
    } catch (const std::exception& e) {
        // Covers the JSON library's parse errors as well as LoadError. The output may be partly
        // filled by now, and SkeletonData::parse() discards it.
        error_ = e.what();
        return false;
    }
}

std::string SkeletonJsonReader::skipped() const {
    std::string list;
    for (const std::string& what : skipped_) list += (list.empty() ? "" : ", ") + what;
    return list;
}

// Each feature is listed once however many bones, slots or keys use it, which keeps the log
// message short.
void SkeletonJsonReader::skip(const std::string& what) {
    if (std::find(skipped_.begin(), skipped_.end(), what) == skipped_.end()) skipped_.push_back(what);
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
            // The bone being read is not stored yet, so the search sees earlier bones and nothing
            // else. Every parent index is therefore smaller than its child's, which rules out
            // cycles and lets a single forward pass visit parents first.
            bone.parent = out_.findBone(parent);
            if (bone.parent < 0) throw LoadError(where + ": parent " + inQuotes(parent) + " is not an earlier bone");
        }
        // The load scale applies to lengths and positions. Angles and scale factors have no unit
        // of length and stay as they are.
        bone.length = number(map, "length", 0, where) * scale_;
        bone.x = number(map, "x", 0, where) * scale_;
        bone.y = number(map, "y", 0, where) * scale_;
        bone.rotation = number(map, "rotation", 0, where);
        bone.scaleX = number(map, "scaleX", 1, where);
        bone.scaleY = number(map, "scaleY", 1, where);
        bone.shearX = number(map, "shearX", 0, where);
        bone.shearY = number(map, "shearY", 0, where);
        // The bone is still loaded, with its inheritance setting dropped and reported.
        if (string(map, "transform", "normal", where) != "normal" || !flag(map, "inheritRotation", true, where) ||
            !flag(map, "inheritScale", true, where))
            skip("bone inheritance modes");
        out_.bones_.push_back(std::move(bone));
    }
    if (out_.bones_.empty()) throw LoadError("no bones");
}

void SkeletonJsonReader::readSlots(const Json& root) {
    const Json* slots = member(root, "slots");
    if (!slots) return;
    for (const Json& map : arrayOf(*slots, "\"slots\"")) {
        SlotData slot;
        slot.name = nameOf(map, "a slot");
        const std::string where = "slot " + inQuotes(slot.name);
        const std::string bone = string(map, "bone", "", where);
        slot.bone = out_.findBone(bone);
        // A slot that names no bone ends here too, since nameOf() keeps empty bone names out.
        if (slot.bone < 0) throw LoadError(where + ": no bone " + inQuotes(bone));
        slot.color = color(map, "color", where);
        if (member(map, "dark")) skip("two-colour tint");
        if (string(map, "blend", "normal", where) != "normal") skip("blend modes");
        out_.slots_.push_back(std::move(slot));
    }
    // Setup attachments are resolved once the skin is read.
}

void SkeletonJsonReader::readSkins(const Json& root) {
    const Json* skins = member(root, "skins");
    // Skins come in two shapes: an object from skin name to slots, or a list of objects that hold
    // "name" and "attachments". Both lead to readSkin().
    if (skins && skins->is_object()) {
        for (const auto& [name, slots] : skins->items()) {
            // Once a default skin has supplied attachments, a second one of that name is reported
            // and left out, so the two are not mixed.
            if (name == "default" && out_.attachments_.empty()) readSkin(slots);
            else skip("skins other than the default");
        }
    } else if (skins) {
        for (const Json& skin : arrayOf(*skins, "\"skins\"")) {
            objectOf(skin, "a skin");
            const Json* attachments = member(skin, "attachments");
            if (string(skin, "name", "", "a skin") == "default" && out_.attachments_.empty()) {
                if (attachments) readSkin(*attachments);
            } else {
                skip("skins other than the default");
            }
        }
    }
    const Json* slots = member(root, "slots");
    for (size_t i = 0; i < out_.slots_.size(); ++i) {
        // readSlots() stores one slot for each list entry or throws, so index i means the same
        // slot in both. slots is null only when there are no stored slots, and then the loop does
        // not run.
        const std::string name = string((*slots)[i], "attachment", "", "slot " + inQuotes(out_.slots_[i].name));
        // A name that is not found gives -1, the same as no name, and is not treated as an error.
        out_.slots_[i].attachment = name.empty() ? -1 : out_.findAttachment(static_cast<int>(i), name);
    }
}

// The outer keys are slot names and the inner ones attachment names, so the same attachment name
// may appear under several slots.
void SkeletonJsonReader::readSkin(const Json& slots) {
    for (const auto& [slotName, attachments] : objectOf(slots, "the default skin").items()) {
        const int slot = out_.findSlot(slotName);
        if (slot < 0) throw LoadError("the default skin names no slot " + inQuotes(slotName));
        for (const auto& [key, map] : objectOf(attachments, "skin slot " + inQuotes(slotName)).items())
            readAttachment(slot, key, map);
    }
}

void SkeletonJsonReader::readAttachment(int slot, const std::string& key, const Json& map) {
    const std::string where = "attachment " + inQuotes(key);
    objectOf(map, where);
    const std::string type = string(map, "type", "region", where);
    if (type != "region") {
        // Attachments of other types are reported and nothing is stored for them.
        skip(type + " attachments");
        return;
    }
    // The atlas name falls back from "path" to "name" to the key. With key "hand" and path
    // "left/hand", the region is "left/hand" while the attachment is still called "hand".
    const std::string path = string(map, "path", string(map, "name", key, where), where);
    const AtlasRegion* region = atlas_.findRegion(path);
    if (!region) throw LoadError(where + ": no region " + inQuotes(path) + " in the atlas");
    RegionAttachment a;
    a.name = key;
    a.slot = slot;
    a.page = region->page;
    a.x = number(map, "x", 0, where) * scale_;
    a.y = number(map, "y", 0, where) * scale_;
    a.rotation = number(map, "rotation", 0, where);
    a.scaleX = number(map, "scaleX", 1, where);
    a.scaleY = number(map, "scaleY", 1, where);
    // Without a size of its own the attachment takes the untrimmed size from the atlas, scaled
    // like any other length.
    a.width = number(map, "width", region->originalWidth, where) * scale_;
    a.height = number(map, "height", region->originalHeight, where) * scale_;
    a.color = color(map, "color", where);
    // Needs the size, scale, rotation and position set above, as it bakes them into the corners.
    placeRegion(a, *region);
    out_.attachments_.push_back(std::move(a));
}

void SkeletonJsonReader::readAnimations(const Json& root) {
    const Json* animations = member(root, "animations");
    if (!animations) return;
    // Repeated animation names each give a clip, and findAnimation() returns the first of them.
    for (const auto& [name, map] : objectOf(*animations, "\"animations\"").items())
        out_.animations_.push_back(readAnimation(name, map));
}

AnimationClip SkeletonJsonReader::readAnimation(const std::string& name, const Json& map) {
    AnimationClip clip;
    clip.name = name;
    for (const auto& [kind, timelines] : objectOf(map, "animation " + inQuotes(name)).items()) {
        if (kind == "bones" || kind == "slots") readTimelines(clip, timelines, kind == "bones");
        else skip(kind + " timelines");
        // Runs for every kind, played or not: with bone keys up to 1.0 and a skipped kind ending
        // at 1.5, the clip lasts 1.5.
        clip.duration = std::max(clip.duration, lastKeyTime(timelines));
    }
    return clip;
}

// The flag picks the name table and the look-up together, so target is a bone index or a slot
// index depending on the kind of timeline.
void SkeletonJsonReader::readTimelines(AnimationClip& clip, const Json& targets, bool bones) {
    const char* what = bones ? "bone" : "slot";
    const std::span<const TimelineName> known = bones ? std::span<const TimelineName>(kBoneTimelines)
                                                      : std::span<const TimelineName>(kSlotTimelines);
    for (const auto& [targetName, timelines] : objectOf(targets, std::string(what) + " timelines").items()) {
        const int target = bones ? out_.findBone(targetName) : out_.findSlot(targetName);
        const std::string where = std::string("timelines of ") + what + " " + inQuotes(targetName);
        // An unknown bone or slot fails the load, whereas an unknown kind of timeline below is
        // just reported.
        if (target < 0) throw LoadError(where + ": no such " + what);
        for (const auto& [kind, keys] : objectOf(timelines, where).items()) {
            const std::string& name = kind;   // a lambda may not capture a structured binding in every compiler
            const auto found =
                std::find_if(known.begin(), known.end(), [&](const TimelineName& t) { return name == t.name; });
            if (found == known.end()) skip(std::string(what) + " " + kind + " timelines");
            else clip.timelines.push_back(readKeys(found->kind, target, keys, where));
        }
    }
}

// Each key adds one entry to times and, through readCurve(), one to curves and one to curveTable,
// so all three share an index. values holds a fixed number per key: one for rotate, two for
// translate and scale, four for colour. Attachment keys fill attachments instead.
Timeline SkeletonJsonReader::readKeys(Timeline::Kind kind, int target, const Json& keys, const std::string& where) {
    Timeline timeline;
    timeline.kind = kind;
    timeline.target = target;
    for (const Json& key : arrayOf(keys, where)) {
        objectOf(key, where + ": a key");
        const float time = number(key, "time", 0, where);
        // Equal times are allowed. A key without "time" counts as 0, so it fails after any key
        // with a later time.
        if (!timeline.times.empty() && time < timeline.times.back()) throw LoadError(where + ": keys out of time order");
        timeline.times.push_back(time);
        switch (kind) {
        case Timeline::Kind::Rotate:
            // "angle" wins over "value" when a key has both.
            timeline.values.push_back(number(key, "angle", number(key, "value", 0, where), where));
            break;
        case Timeline::Kind::Translate:
            timeline.values.push_back(number(key, "x", 0, where) * scale_);
            timeline.values.push_back(number(key, "y", 0, where) * scale_);
            break;
        case Timeline::Kind::Scale:
            // Scale defaults to 1 where translation defaults to 0, so a key that leaves out an
            // axis has no effect on it.
            timeline.values.push_back(number(key, "x", 1, where));
            timeline.values.push_back(number(key, "y", 1, where));
            break;
        case Timeline::Kind::Color: {
            const Color4F c = color(key, member(key, "color") ? "color" : "rgba", where);
            timeline.values.insert(timeline.values.end(), {c.r, c.g, c.b, c.a});
            break;
        }
        case Timeline::Kind::Attachment: {
            const std::string name = string(key, "name", "", where);
            // -1 stands for an empty name and also for one the slot does not have.
            timeline.attachments.push_back(name.empty() ? -1 : out_.findAttachment(target, name));
            break;
        }
        }
        readCurve(timeline, key, where);
    }
    return timeline;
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
        // The defaults give control points (cx1, 0) and (1, 1) when just the first number is
        // written.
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
    // The start of this key's block in samples, taken before the resize below moves the end. For
    // bezier, linear, bezier the entries are 0, -1 and kSamplesPerCurve.
    timeline.curveTable.push_back(bezier ? static_cast<int>(timeline.samples.size()) : -1);
    if (!bezier) return;
    timeline.curves.push_back(CurveType::Bezier);
    timeline.samples.resize(timeline.samples.size() + Timeline::kSamplesPerCurve);
    // The pointer is taken after the resize, which may move the samples, and leads to the block
    // just added at the end.
    tabulateBezier(points[0], points[1], points[2], points[3],
                   timeline.samples.data() + timeline.samples.size() - Timeline::kSamplesPerCurve,
                   Timeline::kSamplesPerCurve);
}

} // namespace engine
