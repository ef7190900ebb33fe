#pragma once

#include <nlohmann/json.hpp>

#include "Output.h"

namespace assetgen {

// A skeleton as the common JSON export, its text atlas and its atlas page.
//
// Manifest keys: "file" (.json), "atlas", "page"; "bones" [{name, parent, x, y, length?}];
// "slots" [{name, bone, size [w, h], colour?, offset [x, y]?, tint?, alt {name, size}?}]
// in draw order, the attachment named after the slot unless "attachment" is given;
// "animations" [{name, duration, bones {bone: {rotate | swing | translate | scale}},
// slots {slot: {colour | attachment}}}] in the order the game expects them. A slot with an
// "alt" is keyed in every animation; "attachment": null leaves it unkeyed in that one.
//
// Every motion leaves the pose and comes back by the animation's end, so loops join, and
// the last key of every timeline sits exactly at the duration.
class SkeletonWriter {
public:
    static bool write(const nlohmann::json& entry, const Output& out);
};

} // namespace assetgen
