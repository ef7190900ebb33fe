/*
 * Loads a skeleton and its atlas and answers look-ups by name. load() reads both files, parses the
 * atlas and hands the text to parse(), which lets SkeletonJsonReader fill a new SkeletonData. A
 * failure at any step gives a null pointer, so callers get either a completely read skeleton or
 * none. The find methods search in stored order, so the first of several equal names wins.
 */
#include "engine/SkeletonData.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "skeleton/SkeletonJsonReader.h"

namespace engine {
namespace {

bool readFile(const std::string& path, std::string& out) {
    std::string error;
    return FileUtils::readFile(path, out, error);
}

// A string_view need not end in a null character, so names are logged with "%.*s", whose length
// argument must be an int.
int printable(std::string_view s) { return static_cast<int>(s.size()); }

} // namespace

std::shared_ptr<SkeletonData> SkeletonData::parse(std::string_view json, std::shared_ptr<const SkeletonAtlas> atlas,
                                                  float scale, std::string_view name) {
    if (!atlas) {
        log(LogPriority::Error, "skeleton", "Skeleton \"%.*s\" has no atlas", printable(name), name.data());
        return nullptr;
    }
    auto data = std::make_shared<SkeletonData>();
    // Stored before the reader is made, because the reader is given a reference to the atlas that
    // the data now holds; the parameter is null after the move.
    data->atlas_ = std::move(atlas);
    SkeletonJsonReader reader(*data, *data->atlas_, scale);
    if (!reader.read(json)) {
        log(LogPriority::Error, "skeleton", "Skeleton \"%.*s\" cannot be read: %s", printable(name), name.data(),
            reader.error().c_str());
        return nullptr;
    }
    // Durations are final only after the whole file is read, so the public list is built here, in
    // the same order as the clips.
    for (const AnimationClip& clip : data->animations_) data->animationInfos_.push_back({clip.name, clip.duration});
    const std::string skipped = reader.skipped();
    if (!skipped.empty())
        log(LogPriority::Info, "skeleton", "Skeleton \"%.*s\": not played: %s", printable(name), name.data(),
            skipped.c_str());
    return data;
}

std::shared_ptr<SkeletonData> SkeletonData::load(const std::string& jsonPath, const std::string& atlasPath,
                                                 float scale) {
    std::string atlasText;
    if (!readFile(atlasPath, atlasText)) {
        log(LogPriority::Error, "skeleton", "Atlas \"%s\" cannot be opened", atlasPath.c_str());
        return nullptr;
    }
    std::string jsonText;
    if (!readFile(jsonPath, jsonText)) {
        log(LogPriority::Error, "skeleton", "Skeleton \"%s\" cannot be opened", jsonPath.c_str());
        return nullptr;
    }
    // The atlas path goes along with the text, and the JSON path serves below as the skeleton's
    // name in messages.
    auto atlas = SkeletonAtlas::parse(atlasText, atlasPath);
    if (!atlas) return nullptr;
    return parse(jsonText, std::move(atlas), scale, jsonPath);
}

int SkeletonData::findBone(std::string_view name) const {
    for (size_t i = 0; i < bones_.size(); ++i) {
        if (bones_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int SkeletonData::findSlot(std::string_view name) const {
    for (size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

const AnimationClip* SkeletonData::findAnimation(std::string_view name) const {
    for (const AnimationClip& clip : animations_) {
        if (clip.name == name) return &clip;
    }
    return nullptr;
}

int SkeletonData::findSkin(std::string_view name) const {
    for (size_t i = 0; i < skins_.size(); ++i) {
        if (skins_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// -1 covers both a missing default skin and a name the skin lacks for this slot.
int SkeletonData::findAttachment(int slot, std::string_view name) const {
    const Skin* skin = defaultSkin();
    return skin ? skin->find(slot, name) : -1;
}

int Skin::find(int slot, std::string_view name) const {
    for (const Entry& entry : entries) {
        if (entry.slot == slot && entry.name == name) return entry.attachment;
    }
    return -1;
}

} // namespace engine
