#pragma once

#include <string>
#include <string_view>

#include "engine/SkeletonData.h"
#include "skeleton/SkeletonJson.h"

namespace engine {

// Reads a skeleton export into SkeletonData. Only SkeletonData::parse uses it.
class SkeletonJsonReader {
public:
    SkeletonJsonReader(SkeletonData& out, const SkeletonAtlas& atlas, float scale);

    // False with `error()` set when the text is not a readable export.
    bool read(std::string_view json);
    const std::string& error() const { return error_; }
    // What the export holds that this runtime does not play, comma separated; empty if nothing.
    std::string skipped() const;

private:
    void readBones(const SkeletonJson& root);
    void readSlots(const SkeletonJson& root);
    void readSkins(const SkeletonJson& root);
    void readSkin(const SkeletonJson& slots);
    void readAttachment(int slot, const std::string& key, const SkeletonJson& map);
    void readAnimations(const SkeletonJson& root);
    AnimationClip readAnimation(const std::string& name, const SkeletonJson& map);
    // Bone timelines when `bones`, else slot timelines.
    void readTimelines(AnimationClip& clip, const SkeletonJson& targets, bool bones);
    Timeline readKeys(Timeline::Kind kind, int target, const SkeletonJson& keys, const std::string& where);
    void readCurve(Timeline& timeline, const SkeletonJson& key, const std::string& where);
    void skip(const std::string& what);

    SkeletonData& out_;
    const SkeletonAtlas& atlas_;
    float scale_;
    std::string error_;
    std::vector<std::string> skipped_;
};

} // namespace engine
