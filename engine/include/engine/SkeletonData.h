#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/AnimationClip.h"
#include "engine/Math.h"
#include "engine/SkeletonAtlas.h"

namespace engine {

// What a bone takes from its parent besides its position.
enum class BoneInherit : unsigned char { Normal, OnlyTranslation, NoRotationOrReflection, NoScale, NoScaleOrReflection };

// Setup pose of one bone. Bones come parents first; the root has parent -1.
struct BoneData {
    std::string name;
    int parent = -1;
    float length = 0;
    float x = 0, y = 0;
    float rotation = 0;   // degrees, counter-clockwise
    float scaleX = 1, scaleY = 1;
    float shearX = 0, shearY = 0;
    BoneInherit inherit = BoneInherit::Normal;
    bool skinRequired = false;   // posed only while the current skin names it
    std::vector<int> children;
};

enum class BlendMode : unsigned char { Normal, Additive, Multiply, Screen };

// Slots are listed in draw order.
struct SlotData {
    std::string name;
    int bone = 0;
    Color4F color;
    std::string attachmentName;   // the setup attachment, looked up in the skeleton's skin
    int attachment = -1;          // the same in the default skin, an index into SkeletonData::attachments()
    BlendMode blend = BlendMode::Normal;
    int maxVertexFloats = 0;      // the most world-vertex numbers any attachment of this slot needs
};

enum class AttachmentType : unsigned char { Region, Mesh, BoundingBox, Clipping, Path, Point };

// One attachment of a skin, placed on its slot's bone. Plain data for every kind; each uses
// the fields its comment names.
struct Attachment {
    std::string name;
    int slot = 0;
    AttachmentType type = AttachmentType::Region;
    Color4F color;
    int page = 0;   // region and mesh: the atlas page

    // Region: placement, and corners in bone space (bottom-left, top-left, top-right,
    // bottom-right as x, y pairs) with their texture coordinates in the same order.
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
    std::array<float, 8> offset{};
    std::array<float, 8> uvs{};

    // Mesh, bounding box, clipping, path: the vertices. Unweighted, `vertices` holds x, y in
    // the slot's bone space and `bones` is empty. Weighted, `bones` holds for each vertex a
    // count n and n bone indices, and `vertices` holds x, y, weight for each of those bones.
    std::vector<int> bones;
    std::vector<float> vertices;
    int worldVerticesLength = 0;   // x and y of every vertex

    // Mesh: texture coordinates a vertex on the atlas page, triangles, and the attachment whose
    // deform keys move it (itself, or the parent of a linked mesh that inherits them).
    std::vector<float> meshUvs;
    std::vector<uint16_t> triangles;
    int hullLength = 0;
    int deformFrom = -1;

    // Clipping: the slot after which clipping ends (-1: the end of the draw order).
    int endSlot = -1;

    // Path: the curve's vertices run anchor, handles, anchor; `lengths` is each curve's length.
    bool closed = false;
    bool constantSpeed = true;
    std::vector<float> lengths;

    bool isWeighted() const { return !bones.empty(); }
};
using RegionAttachment = Attachment;

// A named set of attachments, keyed by slot and name. A skin may also name the bones and
// constraints that are posed only while it is the skeleton's skin.
struct Skin {
    struct Entry {
        int slot;
        std::string name;
        int attachment;
    };
    std::string name;
    std::vector<Entry> entries;
    std::vector<int> bones, ikConstraints, transformConstraints, pathConstraints;

    // Index into SkeletonData::attachments(), or -1.
    int find(int slot, std::string_view name) const;
};

struct IkConstraintData {
    std::string name;
    int order = 0;
    bool skinRequired = false;
    std::vector<int> bones;   // one bone, or a parent and its child
    int target = 0;
    int bendDirection = 1;
    bool compress = false, stretch = false, uniform = false;
    float mix = 1;
    float softness = 0;
};

struct TransformConstraintData {
    std::string name;
    int order = 0;
    bool skinRequired = false;
    std::vector<int> bones;
    int target = 0;
    float rotateMix = 1, translateMix = 1, scaleMix = 1, shearMix = 1;
    float offsetRotation = 0, offsetX = 0, offsetY = 0, offsetScaleX = 0, offsetScaleY = 0, offsetShearY = 0;
    bool relative = false, local = false;
};

enum class PathPositionMode : unsigned char { Fixed, Percent };
enum class PathSpacingMode : unsigned char { Length, Fixed, Percent };
enum class PathRotateMode : unsigned char { Tangent, Chain, ChainScale };

struct PathConstraintData {
    std::string name;
    int order = 0;
    bool skinRequired = false;
    std::vector<int> bones;
    int target = 0;   // a slot, whose current attachment is the path
    PathPositionMode positionMode = PathPositionMode::Percent;
    PathSpacingMode spacingMode = PathSpacingMode::Length;
    PathRotateMode rotateMode = PathRotateMode::Tangent;
    float offsetRotation = 0;
    float position = 0, spacing = 0, rotateMix = 1, translateMix = 1;
};

// An animation's name and length (the time of its last key), as the game lists them.
struct AnimationInfo {
    std::string name;
    float duration = 0;
};

// Everything one skeleton export holds that this runtime plays, read once and shared by every
// skeleton made from it.
class SkeletonData {
public:
    // Null and one log line naming `name` when the export or its atlas cannot be read.
    // `scale` multiplies every length, position and size of the export.
    static std::shared_ptr<SkeletonData> parse(std::string_view json, std::shared_ptr<const SkeletonAtlas> atlas,
                                               float scale, std::string_view name);
    // The same from two files; the atlas pages are named relative to the atlas file.
    static std::shared_ptr<SkeletonData> load(const std::string& jsonPath, const std::string& atlasPath, float scale);

    const std::vector<BoneData>& bones() const { return bones_; }
    const std::vector<SlotData>& slots() const { return slots_; }
    // Every skin's attachments.
    const std::vector<Attachment>& attachments() const { return attachments_; }
    const std::vector<Skin>& skins() const { return skins_; }
    const std::vector<IkConstraintData>& ikConstraints() const { return ik_; }
    const std::vector<TransformConstraintData>& transformConstraints() const { return transform_; }
    const std::vector<PathConstraintData>& pathConstraints() const { return path_; }
    // In the file's order; two animations may share a name.
    const std::vector<AnimationClip>& animations() const { return animations_; }
    // The same list as names and lengths.
    const std::vector<AnimationInfo>& animationInfos() const { return animationInfos_; }
    const SkeletonAtlas& atlas() const { return *atlas_; }

    int findBone(std::string_view name) const;
    int findSlot(std::string_view name) const;
    int findSkin(std::string_view name) const;
    // The skin named "default", or null.
    const Skin* defaultSkin() const { return defaultSkin_ < 0 ? nullptr : &skins_[defaultSkin_]; }
    // The first animation of that name, or null.
    const AnimationClip* findAnimation(std::string_view name) const;
    // Index of the default skin's attachment `name` on `slot`, or -1.
    int findAttachment(int slot, std::string_view name) const;

private:
    friend class SkeletonJsonReader;

    std::vector<BoneData> bones_;
    std::vector<SlotData> slots_;
    std::vector<Attachment> attachments_;
    std::vector<Skin> skins_;
    int defaultSkin_ = -1;
    std::vector<IkConstraintData> ik_;
    std::vector<TransformConstraintData> transform_;
    std::vector<PathConstraintData> path_;
    std::vector<AnimationClip> animations_;
    std::vector<AnimationInfo> animationInfos_;
    std::shared_ptr<const SkeletonAtlas> atlas_;
};

} // namespace engine
