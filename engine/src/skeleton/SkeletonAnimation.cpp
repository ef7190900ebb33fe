/*
 * Makes a scene node that plays skeletal animations: it loads the data, advances the tracks each
 * frame, poses the skeleton and hands it to the batch for drawing. The Impl object joins the
 * node's own Skeleton and AnimationState with SkeletonData that several nodes may share. In
 * update, time moves first, then the tracks write the local pose, then the world transforms are
 * worked out; draw and getBoundingBox read the result. Apart from getSkeletonData, the calls that
 * use impl_ need a successful init first, as that is what creates it.
 */
#include "engine/SkeletonAnimation.h"

#include <algorithm>
#include <limits>
#include <new>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Texture.h"
#include "skeleton/SkeletonBatch.h"

namespace engine {
namespace {

// The text of an asset by bare name; one log line naming it when it cannot be had.
bool readAsset(const std::string& file, std::string& text) {
    FileUtils* files = FileUtils::getInstance();
    // The path is checked before reading, so that the log can tell a missing file from an
    // unreadable one.
    if (files->fullPathForFilename(file).empty()) {
        log(LogPriority::Error, "skeleton", "Skeleton file \"%s\" not found", file.c_str());
        return false;
    }
    std::vector<uint8_t> bytes;
    if (!files->getContents(file, bytes)) {
        log(LogPriority::Error, "skeleton", "Skeleton file \"%s\" cannot be read", file.c_str());
        return false;
    }
    text.assign(bytes.begin(), bytes.end());
    return true;
}

} // namespace

struct SkeletonAnimation::Impl {
    Impl(std::shared_ptr<const SkeletonData> data)
        : skeleton(data), state(data), batch(*data) {
        // Eight floats are the x and y of a region's four corners. A slot with a larger
        // maxVertexFloats raises the size.
        int widest = 8;
        for (const SlotData& slot : data->slots()) widest = std::max(widest, slot.maxVertexFloats);
        vertices.resize(widest);
    }

    Skeleton skeleton;
    AnimationState state;
    SkeletonBatch batch;
    std::vector<RefPtr<Texture2D>> textures;   // held so an unused-texture sweep keeps them
    // Indexed by the page number in an attachment, and null where the page's texture did not load.
    std::vector<const Texture2D*> pages;
    std::vector<float> vertices;   // one attachment's vertices, for the bounding box
    float timeScale = 1;
};

// Returns null if memory, a file or the parsing fails. On success the node is autoreleased, so the
// caller has to retain it or add it to a parent to keep it.
SkeletonAnimation* SkeletonAnimation::createWithFile(const std::string& json, const std::string& atlas, float scale) {
    auto* node = new (std::nothrow) SkeletonAnimation();
    if (!node) return nullptr;
    if (!node->initWithFile(json, atlas, scale)) {
        // The node has not been given to the autorelease pool yet, so it is deleted directly.
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

SkeletonAnimation::SkeletonAnimation() = default;
SkeletonAnimation::~SkeletonAnimation() = default;

bool SkeletonAnimation::initWithFile(const std::string& json, const std::string& atlas, float scale) {
    std::string atlasText, jsonText;
    // The atlas comes first, since parsing the skeleton takes the finished atlas as an argument.
    if (!readAsset(atlas, atlasText) || !readAsset(json, jsonText)) return false;
    auto atlasData = SkeletonAtlas::parse(atlasText, atlas);
    if (!atlasData) return false;
    auto data = SkeletonData::parse(jsonText, std::move(atlasData), scale, json);
    if (!data) return false;
    return initWithData(std::move(data));
}

SkeletonAnimation* SkeletonAnimation::createWithData(std::shared_ptr<const SkeletonData> data) {
    auto* node = new (std::nothrow) SkeletonAnimation();
    if (!node) return nullptr;
    if (!node->initWithData(std::move(data))) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

// Nodes made from the same data share it, but each has its own pose, tracks and batch.
bool SkeletonAnimation::initWithData(std::shared_ptr<const SkeletonData> data) {
    if (!data) {
        log(LogPriority::Error, "skeleton", "Skeleton node without skeleton data");
        return false;
    }
    if (!Node::init()) return false;
    // The pointer is copied, not moved, because data is still read in the loop below.
    impl_ = std::make_unique<Impl>(data);
    for (const AtlasPage& page : data->atlas().pages()) {
        // A page that cannot be loaded is logged by the cache; its attachments are not drawn.
        Texture2D* texture = TextureCache::getInstance()->addImage(page.path);
        impl_->textures.emplace_back(texture);
        // A failed page is added as null too; leaving it out would shift the numbers of the pages
        // after it.
        impl_->pages.push_back(texture);
    }
    return true;
}

// Null before a successful init. The result can be given to createWithData, so that another node
// skips the reading and parsing.
std::shared_ptr<const SkeletonData> SkeletonAnimation::getSkeletonData() const {
    return impl_ ? impl_->skeleton.sharedData() : nullptr;
}

// Scheduled on every enter, so a node that was cleaned up and added again still plays.
void SkeletonAnimation::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

// A time scale of 0.5 turns a dt of 0.02 into 0.01. At 0 the tracks get no time, yet the pose is
// still applied and worked out again.
void SkeletonAnimation::update(float dt) {
    impl_->state.update(dt * impl_->timeScale);
    impl_->state.apply(impl_->skeleton);
    impl_->skeleton.updateWorldTransform();
}

void SkeletonAnimation::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    // Brings the node's byte color and opacity to the range 0 to 1. An opacity of 51, for
    // instance, gives an alpha of 0.2.
    const Color4F tint{color_.r / 255.0f, color_.g / 255.0f, color_.b / 255.0f, opacity_ / 255.0f};
    impl_->batch.draw(renderer, impl_->skeleton, nodeToWorld, tint, impl_->pages);
}

// Gives the box in the parent's space around the region and mesh attachments on active bones, as
// last posed. Color, alpha and clipping are not taken into account, so a fully transparent
// attachment still counts.
Rect SkeletonAnimation::getBoundingBox() const {
    const AffineTransform toParent = getNodeToParentTransform();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    float minX = kInf, minY = kInf, maxX = -kInf, maxY = -kInf;
    const Skeleton& skeleton = impl_->skeleton;
    for (const SkeletonSlot& slot : skeleton.slots()) {
        const Attachment* attachment = skeleton.attachmentOf(slot);
        if (!attachment || !skeleton.bones()[slot.data->bone].active) continue;
        if (attachment->type != AttachmentType::Region && attachment->type != AttachmentType::Mesh) continue;
        const int count = skeleton.computeWorldVertices(slot, impl_->vertices.data());
        for (int i = 0; i < count; i += 2) {
            // Each vertex is transformed before it is compared. Transforming a finished box
            // instead would give too large a result for a rotated node.
            const Vec2 p = toParent.apply({impl_->vertices[i], impl_->vertices[i + 1]});
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
    }
    // The limits are still infinite when no vertex was seen. The result is then an empty rectangle
    // at the node's origin, given in the parent's space.
    if (minX > maxX) return {toParent.apply({0, 0}), Size()};
    return {minX, minY, maxX - minX, maxY - minY};
}

bool SkeletonAnimation::setSkin(const std::string& name) {
    if (!impl_->skeleton.setSkin(name)) return false;
    // The skin may have changed which bones are active and in what order they are posed, so the
    // world transforms are renewed now instead of at the next update.
    impl_->skeleton.updateWorldTransform();
    return true;
}

const SkeletonSlot* SkeletonAnimation::hitBoundingBox(Vec2 point) const { return impl_->skeleton.hitBoundingBox(point); }

SkeletonTrackEntry* SkeletonAnimation::setAnimation(int track, const std::string& name, bool loop) {
    return impl_->state.setAnimation(track, name, loop);
}

SkeletonTrackEntry* SkeletonAnimation::addAnimation(int track, const std::string& name, bool loop, float delay) {
    return impl_->state.addAnimation(track, name, loop, delay);
}

SkeletonTrackEntry* SkeletonAnimation::getCurrent(int track) const { return impl_->state.getCurrent(track); }

std::vector<SkeletonTrackEntry> SkeletonAnimation::getQueue(int track) const { return impl_->state.getQueue(track); }

void SkeletonAnimation::clearTracks() { impl_->state.clearTracks(); }
void SkeletonAnimation::clearTrack(int track) { impl_->state.clearTrack(track); }

// The tracks are left alone, so whatever is playing is applied on top again at the next update.
void SkeletonAnimation::setToSetupPose() {
    impl_->skeleton.setToSetupPose();
    impl_->skeleton.updateWorldTransform();
}

void SkeletonAnimation::setBonesToSetupPose() {
    impl_->skeleton.setBonesToSetupPose();
    impl_->skeleton.updateWorldTransform();
}

void SkeletonAnimation::setSlotsToSetupPose() { impl_->skeleton.setSlotsToSetupPose(); }

SkeletonBone* SkeletonAnimation::findBone(const std::string& name) const { return impl_->skeleton.findBone(name); }
SkeletonSlot* SkeletonAnimation::findSlot(const std::string& name) const { return impl_->skeleton.findSlot(name); }

const std::vector<AnimationInfo>& SkeletonAnimation::getAnimations() const {
    return impl_->skeleton.data().animationInfos();
}

// Null if the name is unknown. The pointer leads into the skeleton data, so it is good for as long
// as that data lives.
const AnimationInfo* SkeletonAnimation::findAnimation(const std::string& name) const {
    for (const AnimationInfo& info : getAnimations()) {
        if (info.name == name) return &info;
    }
    return nullptr;
}

void SkeletonAnimation::setTimeScale(float scale) { impl_->timeScale = scale; }
const AnimationState& SkeletonAnimation::getState() const { return impl_->state; }
const Skeleton& SkeletonAnimation::getSkeleton() const { return impl_->skeleton; }

} // namespace engine
