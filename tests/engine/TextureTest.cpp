#include <gtest/gtest.h>

#include <array>

#include "LogCapture.h"
#include "TempDir.h"
#include "engine/FileUtils.h"
#include "engine/Texture.h"

using namespace engine;

namespace {

TEST(Image, PngRoundTripKeepsEveryChannel) {
    const uint8_t pixels[] = {255, 0, 0, 255,   0, 255, 0, 128,   0, 0, 255, 0,
                              10, 20, 30, 40,   255, 255, 255, 1, 0, 0, 0, 255};
    Image image;
    ASSERT_TRUE(image.initWithRawData(pixels, 3, 2));
    TempDir dir;
    ASSERT_TRUE(image.saveToFile(dir.file("round.png")));

    Image loaded;
    ASSERT_TRUE(loaded.initWithImageFile(dir.file("round.png")));
    ASSERT_EQ(loaded.getWidth(), 3);
    ASSERT_EQ(loaded.getHeight(), 2);
    EXPECT_EQ(std::vector<uint8_t>(loaded.getData(), loaded.getData() + loaded.getDataLen()),
              std::vector<uint8_t>(std::begin(pixels), std::end(pixels)));
}

TEST(Image, SaveIntoAMissingFolderFailsAndLogs) {
    const uint8_t pixel[] = {1, 2, 3, 4};
    Image image;
    ASSERT_TRUE(image.initWithRawData(pixel, 1, 1));
    LogCapture log;
    EXPECT_FALSE(image.saveToFile("/nonexistent-folder/x.png"));
    EXPECT_EQ(log.count("x.png"), 1);
    EXPECT_FALSE(Image().initWithImageData(pixel, sizeof pixel));
}

// A chunk that claims more bytes than the picture holds is refused at once, where the decoder
// would read on past the end for half a minute; bytes after the last chunk do not matter.
TEST(Image, APngWhoseChunkRunsPastTheEndIsRefused) {
    const uint8_t pixels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 9, 9, 9};
    Image image;
    ASSERT_TRUE(image.initWithRawData(pixels, 2, 2));
    TempDir dir;
    ASSERT_TRUE(image.saveToFile(dir.file("two.png")));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(FileUtils::getInstance()->getContents(dir.file("two.png"), bytes));

    std::vector<uint8_t> trailed = bytes;
    trailed.insert(trailed.end(), {1, 2, 3});
    EXPECT_TRUE(Image().initWithImageData(trailed.data(), trailed.size()));

    constexpr size_t kSecondChunk = 8 + 12 + 13;   // after the signature and the header chunk
    std::vector<uint8_t> overlong = bytes;
    overlong[kSecondChunk] = 0x66;                  // about 1.7 GB
    LogCapture log;
    EXPECT_FALSE(Image().initWithImageData(overlong.data(), overlong.size()));
    EXPECT_EQ(log.count("runs past the end"), 1);
}

struct FormatCase {
    PixelFormat format;
    std::vector<uint8_t> bytes;   // one pixel, little-endian for 16-bit formats
    std::array<uint8_t, 4> rgba;
};

TEST(Texture2D, EveryPixelFormatReadsAsRGBA8888) {
    const FormatCase cases[] = {
        {PixelFormat::RGBA8888, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {PixelFormat::RGBA4444, {0xA5, 0xF0}, {255, 0, 170, 85}},        // 15, 0, 10, 5
        {PixelFormat::RGB565, {0x1F, 0xF8}, {255, 0, 255, 255}},          // 31, 0, 31
        {PixelFormat::RGB565, {0xE0, 0x07}, {0, 255, 0, 255}},            // 0, 63, 0
        {PixelFormat::RGB5A1, {0x3F, 0x00}, {0, 0, 255, 255}},            // 0, 0, 31, 1
        {PixelFormat::RGB5A1, {0x00, 0xF8}, {255, 0, 0, 0}},              // 31, 0, 0, 0
        {PixelFormat::A8, {77}, {255, 255, 255, 77}},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.format));
        Texture2D texture;
        ASSERT_TRUE(texture.initWithData(c.bytes.data(), c.bytes.size(), c.format, 1, 1, Size(1, 1)));
        const std::vector<uint8_t> rgba = texture.toRGBA8888();
        EXPECT_EQ(std::vector<uint8_t>(c.rgba.begin(), c.rgba.end()), rgba);
    }
}

TEST(Texture2D, RefusesShortBuffersAndCountsChanges) {
    LogCapture log;
    std::vector<uint8_t> pixels(2 * 2 * 4, 9);
    Texture2D texture;
    EXPECT_FALSE(texture.initWithData(pixels.data(), pixels.size() - 1, PixelFormat::RGBA8888, 2, 2, Size(2, 2)));
    ASSERT_TRUE(texture.initWithData(pixels.data(), pixels.size(), PixelFormat::RGBA8888, 2, 2, Size(2, 2)));
    const uint64_t version = texture.getVersion();
    pixels[0] = 1;
    EXPECT_TRUE(texture.updateWithData(pixels.data(), pixels.size()));
    EXPECT_EQ(texture.getPixels()[0], 1);
    EXPECT_FALSE(texture.updateWithData(pixels.data(), 3));
    texture.markDirty();
    EXPECT_EQ(texture.getVersion(), version + 2);
}

class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        const uint8_t pixel[] = {10, 20, 30, 255};
        Image image;
        image.initWithRawData(pixel, 1, 1);
        image.saveToFile(dir.file("dot.png"));
        image.saveToFile(dir.file("other.png"));
        dir.write("broken.png", "not a picture");
        FileUtils::getInstance()->setSearchPaths({dir.path()});
        FileUtils::getInstance()->clearMissingFiles();
        cache().removeAllTextures();
    }
    void TearDown() override {
        cache().removeAllTextures();
        FileUtils::getInstance()->setSearchPaths({});
        FileUtils::getInstance()->clearMissingFiles();
    }
    static TextureCache& cache() { return *TextureCache::getInstance(); }
    TempDir dir;
    LogCapture log;
};

TEST_F(TextureCacheTest, OneTexturePerName) {
    Texture2D* dot = cache().addImage("dot.png");
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(cache().addImage("dot.png"), dot);
    EXPECT_EQ(cache().getTextureForKey("dot.png"), dot);
    EXPECT_EQ(dot->getPixelsWide(), 1);
    EXPECT_EQ(dot->getContentSize(), Size(1, 1));
    EXPECT_EQ(dot->getPixels(), (std::vector<uint8_t>{10, 20, 30, 255}));
    EXPECT_EQ(cache().getTextureCount(), 1u);
}

TEST_F(TextureCacheTest, MissingOrBrokenPictureLogsOneLineNamingIt) {
    EXPECT_EQ(cache().addImage("absent.png"), nullptr);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.count("absent.png"), 1);
    EXPECT_EQ(FileUtils::getInstance()->getMissingFiles(), std::vector<std::string>{"absent.png"});
    log.clear();
    EXPECT_EQ(cache().addImage("broken.png"), nullptr);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.count("broken.png"), 1);
}

TEST_F(TextureCacheTest, RemoveUnusedKeepsHeldTexturesAndRemoveAllLetsHoldersKeepTheirs) {
    Texture2D* held = cache().addImage("dot.png");
    cache().addImage("other.png");
    held->retain();
    cache().removeUnusedTextures();
    EXPECT_EQ(cache().getTextureCount(), 1u);
    EXPECT_EQ(cache().getTextureForKey("dot.png"), held);
    EXPECT_EQ(cache().getTextureForKey("other.png"), nullptr);

    cache().removeAllTextures();
    EXPECT_EQ(cache().getTextureCount(), 0u);
    EXPECT_EQ(held->getPixelsWide(), 1);   // still alive for its holder
    Texture2D* reloaded = cache().addImage("dot.png");
    EXPECT_NE(reloaded, held);
    held->release();
}

} // namespace
