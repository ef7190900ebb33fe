/*
 * Turns one manifest entry into three files that belong together: a PNG atlas page, the atlas text
 * that says where each picture lies on it, and the skeleton JSON with bones, slots and animations.
 * The entry is checked, read into a Skeleton and packed, which gives the attachments their
 * regions; the page and the atlas text are then both made from those regions. Attachment names tie
 * the three together, since the JSON refers to a picture by the name it has in the atlas. Bones
 * and animations are taken from the entry again when the JSON is built.
 */
#include "SkeletonWriter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

#include "Canvas.h"
#include "Colour.h"

namespace assetgen {

namespace {

using ordered_json = nlohmann::ordered_json;
using json = nlohmann::json;

// Share of the duration at which a motion reaches its pose, and at which it starts back.
constexpr double kReach = 0.3;
constexpr double kLeave = 0.7;
// Clear pixels kept between pictures and along the page edges, so that the linear filtering named
// in the atlas text does not blend a picture with its neighbour.
constexpr int kPadding = 2;

// One picture of one slot. x and y place its centre relative to the slot's bone, as setupBounds
// reckons it. region stays unset until pack fills it in.
struct Attachment {
    std::string slot;
    std::string name;
    int width = 0, height = 0;
    double x = 0, y = 0;
    Rgba colour;
    Box region; // on the atlas page
};

// The position is relative to the parent, and an empty parent marks a root.
struct Bone {
    std::string name;
    std::string parent;
    double x = 0, y = 0;
};

// Rounds to four decimals, which keeps floating-point noise out of the file: 3 * 0.7 comes out
// just below 2.1 and is written as 2.1, and 1.2346 * 0.3 = 0.37038 becomes 0.3704.
double keyTime(double duration, double share) {
    return std::round(duration * share * 10000.0) / 10000.0;
}

// The nested braces make an object with a single member. ordered_json keeps insertion order, so
// the time stays first when callers add their values.
ordered_json key(double time) { return ordered_json{{"time", time}}; }

// Rest, pose, pose held, rest: a motion a screenshot in the middle catches at its peak.
ordered_json holdKeys(double d, const std::string& a, const std::string& b, double restA, double restB,
                      double poseA, double poseB) {
    // With d = 2 the keys fall at 0, 0.6, 1.4 and 2, and the pose is held from 0.6 to 1.4. An
    // empty b leaves the second value out, as a rotation needs.
    ordered_json keys = ordered_json::array();
    const double times[] = {0.0, keyTime(d, kReach), keyTime(d, kLeave), d};
    const bool atPose[] = {false, true, true, false};
    for (int i = 0; i < 4; ++i) {
        ordered_json k = key(times[i]);
        k[a] = atPose[i] ? poseA : restA;
        if (!b.empty()) k[b] = atPose[i] ? poseB : restB;
        keys.push_back(k);
    }
    return keys;
}

ordered_json swingKeys(double d, double angle) {
    ordered_json keys = ordered_json::array();
    const double times[] = {0.0, keyTime(d, 0.25), keyTime(d, 0.75), d};
    const double angles[] = {0.0, angle, -angle, 0.0};
    for (int i = 0; i < 4; ++i) {
        ordered_json k = key(times[i]);
        k["angle"] = angles[i];
        keys.push_back(k);
    }
    return keys;
}

// Reads one half of a two-element array; i must be 0 or 1. Any other shape gives the fallback,
// including the null that attachmentOf passes for an absent key.
double pairAt(const json& v, int i, double fallback) {
    return v.is_array() && v.size() == 2 ? v[i].get<double>() : fallback;
}

// Builds the timelines for one bone, and an empty object if the motion has none of the known keys.
ordered_json boneTimelines(const json& motion, double d) {
    ordered_json t = ordered_json::object();
    if (motion.contains("rotate")) t["rotate"] = holdKeys(d, "angle", "", 0, 0, motion["rotate"].get<double>(), 0);
    // Writes the same "rotate" member as the line above, so swing wins when a motion has both.
    if (motion.contains("swing")) t["rotate"] = swingKeys(d, motion["swing"].get<double>());
    if (motion.contains("translate")) {
        const json& v = motion["translate"];
        t["translate"] = holdKeys(d, "x", "y", 0, 0, pairAt(v, 0, 0), pairAt(v, 1, 0));
    }
    if (motion.contains("scale")) {
        const json& v = motion["scale"];
        // Scale rests at 1, being a factor, while translation and rotation rest at 0.
        t["scale"] = holdKeys(d, "x", "y", 1, 1, pairAt(v, 0, 1), pairAt(v, 1, 1));
    }
    return t;
}

// A tint that is missing or does not parse becomes opaque white, and a valid one is rewritten in
// toHex's form.
std::string slotTint(const json& slot) {
    return toHex(parseColour(slot.value("tint", std::string("ffffffff"))).value_or(Rgba{255, 255, 255, 255}));
}

// The manifest's slots in the form the later steps need. readSkeleton puts every slot into
// setupAttachment, which is why the others may look it up with at(); altAttachment holds just the
// slots that have an "alt".
struct Skeleton {
    std::vector<Bone> bones;
    std::vector<Attachment> attachments;
    std::map<std::string, std::string> setupAttachment; // slot -> attachment name
    std::map<std::string, std::string> altAttachment;   // slot -> its second attachment
};

// slot gives the owner and desc the looks. They are the same object for a slot's main picture, and
// differ for its "alt".
Attachment attachmentOf(const json& slot, const json& desc, const std::string& name) {
    Attachment a;
    a.slot = slot["name"].get<std::string>();
    a.name = name;
    // The conversion to int drops any fraction. Without a size the picture is 50 x 50.
    a.width = pairAt(desc.value("size", json()), 0, 50);
    a.height = pairAt(desc.value("size", json()), 1, 50);
    a.x = pairAt(desc.value("offset", json()), 0, 0);
    a.y = pairAt(desc.value("offset", json()), 1, 0);
    const std::string colour = desc.value("colour", std::string());
    a.colour = parseColour(colour).value_or(colourFromName(name));
    return a;
}

Skeleton readSkeleton(const json& entry) {
    Skeleton s;
    for (const json& b : entry["bones"]) {
        s.bones.push_back({b["name"].get<std::string>(), b.value("parent", std::string()), b.value("x", 0.0),
                           b.value("y", 0.0)});
    }
    for (const json& slot : entry["slots"]) {
        const std::string slotName = slot["name"].get<std::string>();
        // A slot that names no attachment uses its own name for the picture.
        const std::string name = slot.value("attachment", slotName);
        s.attachments.push_back(attachmentOf(slot, slot, name));
        s.setupAttachment[slotName] = name;
        if (slot.contains("alt")) {
            // Works on a copy, so the slot's offset and colour can be filled in where the alt has
            // none. The size is not inherited: an alt without one is 50 x 50.
            json alt = slot["alt"];
            if (!alt.contains("offset") && slot.contains("offset")) alt["offset"] = slot["offset"];
            if (!alt.contains("colour") && slot.contains("colour")) alt["colour"] = slot["colour"];
            const std::string altName = alt["name"].get<std::string>();
            s.attachments.push_back(attachmentOf(slot, alt, altName));
            s.altAttachment[slotName] = altName;
        }
    }
    return s;
}

// Shelf packing, tallest first; returns the page size.
void pack(std::vector<Attachment>& attachments, int& pageW, int& pageH) {
    // Boxes of 100 x 80, 100 x 60 and 100 x 40 show the method. The page is 256 wide; the first
    // two go to (2, 2) and (104, 2). The third would reach 308, so it starts a new shelf at y = 2
    // + 80 + 2 = 84, and the page height becomes 84 + 40 + 2 = 126.
    int widest = 0;
    for (const Attachment& a : attachments) widest = std::max(widest, a.width);
    // The width doubles until the widest picture fits with padding on both sides: 252 still fits
    // in 256, while 253 needs 512.
    pageW = 256;
    while (pageW < widest + 2 * kPadding) pageW *= 2;
    if (pageW < 512 && attachments.size() > 4) pageW = 512;
    // Sorts pointers instead of the attachments, whose order is used again for the atlas text and
    // the JSON. The regions are written through these pointers, so the vector must not grow
    // meanwhile. The stable sort keeps pictures of equal height in manifest order, which makes the
    // layout repeatable.
    std::vector<Attachment*> order;
    for (Attachment& a : attachments) order.push_back(&a);
    std::stable_sort(order.begin(), order.end(), [](const Attachment* l, const Attachment* r) {
        return l->height > r->height;
    });
    int x = kPadding, y = kPadding, shelf = 0;
    for (Attachment* a : order) {
        // The right-hand padding counts as well, so a picture never touches the page edge.
        if (x + a->width + kPadding > pageW) {
            x = kPadding;
            y += shelf + kPadding;
            shelf = 0;
        }
        a->region = {x, y, a->width, a->height};
        x += a->width + kPadding;
        shelf = std::max(shelf, a->height);
    }
    pageH = y + shelf + kPadding;
}

// Adds each bone's offset to its parent's position: a parent at (10, 20) and a child offset of (5,
// -3) give (15, 17). A parent is found only if it was listed earlier, so parents must come before
// their children; otherwise the origin is used. Rotation is not taken into account.
std::map<std::string, std::pair<double, double>> boneWorld(const std::vector<Bone>& bones) {
    std::map<std::string, std::pair<double, double>> world;
    for (const Bone& b : bones) {
        const auto parent = world.find(b.parent);
        const double px = parent == world.end() ? 0 : parent->second.first;
        const double py = parent == world.end() ? 0 : parent->second.second;
        world[b.name] = {px + b.x, py + b.y};
    }
    return world;
}

// Measures the box around the pictures shown in the setup pose. A picture 50 wide on a bone at x =
// 10 with an offset of 5 spans -10 to 40.
void setupBounds(const json& entry, const Skeleton& s, double& width, double& height) {
    const auto world = boneWorld(s.bones);
    std::map<std::string, std::string> slotBone;
    for (const json& slot : entry["slots"]) slotBone[slot["name"].get<std::string>()] = slot["bone"].get<std::string>();
    // Starting from the opposite extremes lets the first picture set all four limits.
    double minX = std::numeric_limits<double>::max(), minY = minX;
    double maxX = std::numeric_limits<double>::lowest(), maxY = maxX;
    for (const Attachment& a : s.attachments) {
        // Second attachments are hidden in the setup pose and must not widen the box.
        if (s.setupAttachment.at(a.slot) != a.name) continue;
        const auto bone = world.find(slotBone[a.slot]);
        const double cx = (bone == world.end() ? 0 : bone->second.first) + a.x;
        const double cy = (bone == world.end() ? 0 : bone->second.second) + a.y;
        minX = std::min(minX, cx - a.width / 2.0);
        maxX = std::max(maxX, cx + a.width / 2.0);
        minY = std::min(minY, cy - a.height / 2.0);
        maxY = std::max(maxY, cy + a.height / 2.0);
    }
    // Without attachments the limits are still at their starting extremes, so the size is set to 0
    // instead.
    width = s.attachments.empty() ? 0 : maxX - minX;
    height = s.attachments.empty() ? 0 : maxY - minY;
}

// Builds one animation from its motions. The "bones" and "slots" members are left out when nothing
// would be in them.
ordered_json animationJson(const json& anim, const Skeleton& s) {
    const double d = anim["duration"].get<double>();
    ordered_json out = ordered_json::object();
    ordered_json bones = ordered_json::object();
    // Kept in a named variable because items() refers to the object it walks; a temporary from
    // value() could be gone before the loop starts.
    const json boneMotions = anim.value("bones", json::object());
    for (const auto& [bone, motion] : boneMotions.items()) bones[bone] = boneTimelines(motion, d);
    if (!bones.empty()) out["bones"] = bones;

    ordered_json slots = ordered_json::object();
    const json slotMotions = anim.value("slots", json::object());
    for (const auto& [slot, motion] : slotMotions.items()) {
        // A motion may name just an attachment, which the second loop below handles.
        if (!motion.contains("colour")) continue;
        const std::string pose = toHex(parseColour(motion["colour"].get<std::string>()).value_or(Rgba{}));
        ordered_json keys = ordered_json::array();
        const double times[] = {0.0, keyTime(d, kReach), keyTime(d, kLeave), d};
        for (int i = 0; i < 4; ++i) {
            ordered_json k = key(times[i]);
            // Follows the timing of holdKeys: white at both ends, with the pose colour held
            // between the two middle keys.
            k["color"] = (i == 1 || i == 2) ? pose : std::string("ffffffff");
            keys.push_back(k);
        }
        slots[slot]["color"] = keys;
    }
    // A slot with a second attachment is keyed in every animation, so a pose such as closed
    // eyes never lingers into an animation that does not ask for it. An animation that names
    // no attachment (null) leaves the slot alone, for one laid over others on a higher track.
    for (const auto& [slot, alt] : s.altAttachment) {
        // Without a request from the animation, the slot is keyed to its setup picture.
        std::string name = s.setupAttachment.at(slot);
        // The order of the two tests matters: slotMotions is const, and indexing a const object
        // with an absent key is undefined.
        const bool named = slotMotions.contains(slot) && slotMotions[slot].contains("attachment");
        // Has to come before the next line, where reading null as a string would throw.
        if (named && slotMotions[slot]["attachment"].is_null()) continue;
        if (named) name = slotMotions[slot]["attachment"].get<std::string>();
        ordered_json first = key(0.0);
        first["name"] = name;
        // Repeats the name at the end, so the timeline covers the animation's full duration.
        ordered_json last = key(d);
        last["name"] = name;
        slots[slot]["attachment"] = ordered_json::array({first, last});
    }
    if (!slots.empty()) out["slots"] = slots;
    return out;
}

// Puts the document together. Slots and attachments are joined by slot name, and bones and slots
// keep the manifest's order.
ordered_json skeletonJson(const json& entry, const Skeleton& s) {
    ordered_json doc = ordered_json::object();
    double width = 0, height = 0;
    setupBounds(entry, s, width, height);
    doc["skeleton"] = ordered_json{{"width", width}, {"height", height}, {"images", ""}};

    ordered_json bones = ordered_json::array();
    for (const json& b : entry["bones"]) {
        ordered_json bone = ordered_json::object();
        bone["name"] = b["name"];
        // A root bone gets no "parent" member at all.
        if (b.contains("parent")) bone["parent"] = b["parent"];
        bone["x"] = b.value("x", 0.0);
        bone["y"] = b.value("y", 0.0);
        bone["rotation"] = b.value("rotation", 0.0);
        bone["scaleX"] = 1.0;
        bone["scaleY"] = 1.0;
        bone["length"] = b.value("length", 40.0);
        bones.push_back(bone);
    }
    doc["bones"] = bones;

    ordered_json slots = ordered_json::array();
    for (const json& slot : entry["slots"]) {
        const std::string name = slot["name"].get<std::string>();
        slots.push_back(ordered_json{{"name", name},
                                     {"bone", slot["bone"]},
                                     {"color", slotTint(slot)},
                                     {"attachment", s.setupAttachment.at(name)}});
    }
    doc["slots"] = slots;

    ordered_json attachments = ordered_json::object();
    for (const Attachment& a : s.attachments) {
        // Files a slot's main and second picture side by side under the slot's name, so an
        // attachment key in an animation can switch between them by name. Indexing creates the
        // inner object on first use.
        attachments[a.slot][a.name] = ordered_json{
            {"x", a.x}, {"y", a.y}, {"width", a.width}, {"height", a.height}, {"rotation", 0.0}};
    }
    doc["skins"] = ordered_json::array({ordered_json{{"name", "default"}, {"attachments", attachments}}});

    ordered_json animations = ordered_json::object();
    for (const json& anim : entry["animations"]) animations[anim["name"].get<std::string>()] = animationJson(anim, s);
    doc["animations"] = animations;
    return doc;
}

// Lists the regions that pack assigned, so it must run after pack. Pictures are neither turned nor
// trimmed when placed, which is why rotate is false, orig equals size and the offset is 0.
std::string atlasText(const std::string& page, int pageW, int pageH, const std::vector<Attachment>& attachments) {
    std::string t = page + "\n";
    t += "size: " + std::to_string(pageW) + "," + std::to_string(pageH) + "\n";
    t += "format: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
    for (const Attachment& a : attachments) {
        const std::string w = std::to_string(a.width), h = std::to_string(a.height);
        t += a.name + "\n";
        t += "  rotate: false\n";
        t += "  xy: " + std::to_string(a.region.x) + ", " + std::to_string(a.region.y) + "\n";
        t += "  size: " + w + ", " + h + "\n";
        t += "  orig: " + w + ", " + h + "\n";
        t += "  offset: 0, 0\n";
        t += "  index: -1\n";
    }
    return t;
}

// Runs before anything else reads the entry, because the later code indexes these keys on a const
// object without looking first. It also refuses an animation that has neither bone nor slot
// motions.
bool checkEntry(const json& entry, const std::string& file) {
    for (const char* k : {"atlas", "page", "bones", "slots", "animations"}) {
        if (!entry.contains(k)) return reportFailure(file, std::string("skeleton needs \"") + k + "\"");
    }
    for (const json& anim : entry["animations"]) {
        // The name is tested first, since the message below reads it.
        if (!anim.contains("name") || !anim.contains("duration")) return reportFailure(file, "animation needs a name and a duration");
        if (anim.value("bones", json::object()).empty() && anim.value("slots", json::object()).empty())
            return reportFailure(file, "animation " + anim["name"].get<std::string>() + " moves nothing");
    }
    return true;
}

} // namespace

bool SkeletonWriter::write(const json& entry, const Output& out) {
    const std::string file = entry["file"].get<std::string>();
    if (!checkEntry(entry, file)) return false;
    const std::string atlas = entry["atlas"].get<std::string>();
    const std::string page = entry["page"].get<std::string>();
    Skeleton s = readSkeleton(entry);
    int pageW = 0, pageH = 0;
    // Sets both the page size and the regions that the painting and the atlas text rely on.
    pack(s.attachments, pageW, pageH);

    Canvas canvas(pageW, pageH);
    if (!canvas.isValid()) return reportFailure(page, "cannot create the atlas page");
    for (const Attachment& a : s.attachments) canvas.labelledBox(a.region, a.colour, a.name, out.font);
    // Problems with the page or the atlas are reported under that file's own name. The first
    // failure stops the work, and files written up to then stay on disk.
    if (!canvas.savePng(out.pathOf(page).string())) return reportFailure(page, "cannot save PNG");
    if (!writeFile(out.pathOf(atlas), atlasText(page, pageW, pageH, s.attachments)))
        return reportFailure(atlas, "cannot write");
    if (!writeFile(out.pathOf(file), skeletonJson(entry, s).dump(1, '\t') + "\n")) return reportFailure(file, "cannot write");
    return true;
}

} // namespace assetgen
