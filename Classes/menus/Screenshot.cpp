/*
 * Draws a node into an off-screen picture of 1024 x 768 and saves it as the share file. A step
 * that fails is logged and gives false, so true means a new file was found on disk.
 */
#include "menus/Screenshot.h"

#include <filesystem>
#include <system_error>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/RenderTexture.h"

#include "kit/demoClass.h"

namespace {

constexpr const char* kLogTag = "Screenshot";
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr const char* kScreenshotFile = demoClass::kShareFile;

} // namespace

bool saveScreenshot(engine::Node* node) {
    const std::filesystem::path path = engine::FileUtils::getInstance()->getWritablePath() + kScreenshotFile;
    std::error_code error;
    // A missing file is no error here. With the old picture gone, the exists check below cannot be
    // satisfied by an earlier one.
    std::filesystem::remove(path, error);
    if (error) {
        engine::log(engine::LogPriority::Error, kLogTag, "could not remove the old %s: %s", kScreenshotFile,
                    error.message().c_str());
        return false;
    }

    engine::RenderTexture* target = engine::RenderTexture::create(kWidth, kHeight);
    if (!target) {
        engine::log(engine::LogPriority::Error, kLogTag, "no %d x %d render target for %s", kWidth, kHeight,
                    kScreenshotFile);
        return false;
    }
    // Half the size on each axis: 512 and 384.
    target->setPosition(kWidth / 2.0f, kHeight / 2.0f);
    target->begin();
    target->visitNode(node);
    target->end();

    if (!target->saveToFile(kScreenshotFile) || !std::filesystem::exists(path, error)) {
        engine::log(engine::LogPriority::Error, kLogTag, "%s was not saved", kScreenshotFile);
        return false;
    }
    engine::log(engine::LogPriority::Info, kLogTag, "Image Captured Successfully");
    return true;
}
