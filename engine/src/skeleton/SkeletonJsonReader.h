#pragma once

#include <string>
#include <string_view>
#include <vector>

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
    // A linked mesh waits for every skin to be read, since its parent may be in any of them.
    struct PendingLink {
        int attachment;
        std::string parent;
        std::string skin;
        bool deform;
        const AtlasRegion* region;
    };

    void readBones(const SkeletonJson& root);
    void readSlots(const SkeletonJson& root);
    void readIkConstraints(const SkeletonJson& root);
    void readTransformConstraints(const SkeletonJson& root);
    void readPathConstraints(const SkeletonJson& root);
    void readSkins(const SkeletonJson& root);
    void readSkin(Skin& skin, const SkeletonJson& slots);
    void readSkinLists(Skin& skin, const SkeletonJson& map);
    void readAttachment(Skin& skin, int slot, const std::string& key, const SkeletonJson& map);
    void readRegion(Attachment& a, const SkeletonJson& map, const std::string& where);
    void readMesh(Attachment& a, const SkeletonJson& map, const std::string& where);
    void readVertices(Attachment& a, const SkeletonJson& map, int vertexCount, const std::string& where);
    void placeMeshUvs(Attachment& a, const std::vector<float>& regionUvs, const AtlasRegion& region);
    void linkMeshes();
    void finishSlots();
    void readAnimations(const SkeletonJson& root);
    AnimationClip readAnimation(const std::string& name, const SkeletonJson& map);
    // Bone timelines when `bones`, else slot timelines.
    void readTimelines(AnimationClip& clip, const SkeletonJson& targets, bool bones);
    void readDeformTimelines(AnimationClip& clip, const SkeletonJson& skins);
    void readConstraintTimelines(AnimationClip& clip, const std::string& kind, const SkeletonJson& constraints);
    Timeline readKeys(Timeline::Kind kind, int target, const SkeletonJson& keys, const std::string& where);
    void readKeyValues(Timeline& timeline, const SkeletonJson& key, const std::string& where);
    void readCurve(Timeline& timeline, const SkeletonJson& key, const std::string& where);
    std::vector<int> boneList(const SkeletonJson& map, const std::string& where);
    int boneNamed(const std::string& name, const std::string& where);
    void skip(const std::string& what);

    SkeletonData& out_;
    const SkeletonAtlas& atlas_;
    float scale_;
    std::string error_;
    std::vector<std::string> skipped_;
    std::vector<PendingLink> links_;
    std::vector<std::vector<float>> regionUvs_;   // each mesh's texture coordinates in its own picture
};

} // namespace engine
