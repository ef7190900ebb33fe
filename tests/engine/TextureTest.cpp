/*
 * Follows pictures from file bytes to shared textures: saving and decoding images, reading pixel
 * formats as RGBA, and caching one texture per name. Files are written to a temporary folder or
 * come from the fixtures, and refusals are checked by the log lines as well as by the result. The
 * image tests stand alone, while the cache tests share global objects, the cache and the file
 * lookup, which their fixture must set up and put back. A texture's lifetime rests on its
 * reference count, so the cache is only one of its possible holders.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "TempDir.h"
#include "engine/FileUtils.h"
#include "engine/Texture.h"

using namespace engine;

namespace {

TEST(Image, PngRoundTripKeepsEveryChannel) {
    // The third pixel is blue with alpha 0 and the fifth white with alpha 1: multiplying colour by
    // alpha on the way out or in would lose them. Three by two also catches swapped sides.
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
    // Four raw bytes carry no picture signature, so the decoder must turn them down.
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

    // A PNG opens with 8 bytes of signature; a chunk has 12 bytes around its data, and the
    // header's data takes 13. The second chunk thus starts at byte 33 with its length, high byte
    // first.
    constexpr size_t kSecondChunk = 8 + 12 + 13;   // after the signature and the header chunk
    std::vector<uint8_t> overlong = bytes;
    // Only the high byte changes: 0x66 shifted up by 24 bits is 1,711,276,032, far more than this
    // tiny file holds.
    overlong[kSecondChunk] = 0x66;                  // about 1.7 GB
    LogCapture log;
    EXPECT_FALSE(Image().initWithImageData(overlong.data(), overlong.size()));
    EXPECT_EQ(log.count("runs past the end"), 1);
}

// The fixtures' four quarters: red, green, blue over blue and half-clear white.
constexpr std::array<std::array<uint8_t, 4>, 4> kQuarters = {{
    {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 128}}};

std::string designerFixture(const std::string& name) { return std::string(BEDTIME_FIXTURES_DIR) + "/designer/" + name; }

// An unreadable fixture is recorded as a failure but still returns an empty vector, so a caller
// that indexes the bytes must check the size first.
std::vector<uint8_t> fixtureBytes(const std::string& name) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(FileUtils::getInstance()->getContents(designerFixture(name), bytes)) << name;
    return bytes;
}

// Each picture the same, whatever its format, byte order, compression or kind of alpha:
// upright, and with straight alpha where the file stores it premultiplied.
TEST(Image, PngAndTiffPicturesDecodeToTheSamePixels) {
    struct Case {
        const char* file;
        int width, height;
    };
    const Case cases[] = {
        {"quarters.png", 16, 12},      // the pack's own format
        {"quarters-le.tif", 37, 37},   // little-endian, LZW, unassociated alpha, odd sides
        {"quarters-be.tif", 16, 12},   // big-endian, uncompressed, premultiplied alpha
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Image image;
        ASSERT_TRUE(image.initWithImageFile(designerFixture(c.file)));
        ASSERT_EQ(image.getWidth(), c.width);
        ASSERT_EQ(image.getHeight(), c.height);
        int wrong = 0;
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                // Picks the quarter by halves: 2 is added for the lower half and 1 for the right
                // one. With a side of 37 the half is 18, so columns 0-17 are left and 18-36 right;
                // x 18, y 3 gives index 1, green.
                const auto& expected = kQuarters[(y < c.height / 2 ? 0 : 2) + (x < c.width / 2 ? 0 : 1)];
                const uint8_t* p = image.getData() + (static_cast<size_t>(y) * c.width + x) * 4;
                // The count goes up only for a pixel that differs, and only the first one is
                // described, so a picture decoded wrongly gives one message instead of hundreds.
                if (!std::equal(expected.begin(), expected.end(), p) && wrong++ == 0) {
                    ADD_FAILURE() << "first wrong pixel at " << x << ", " << y << ": " << int(p[0]) << " " << int(p[1])
                                  << " " << int(p[2]) << " " << int(p[3]);
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

// Only a PNG or a TIFF signature reaches a decoder; other pictures, text that a guessing
// loader would take for a vector picture, a broken TIFF or one larger than a texture may be
// are refused, each with the loader's line naming the file.
TEST(Image, AnythingButAReadablePngOrTiffIsRefused) {
    const std::vector<uint8_t> tiff = fixtureBytes("quarters-be.tif");
    ASSERT_GT(tiff.size(), 8u);
    std::vector<uint8_t> wide = tiff;
    // In a big-endian TIFF, bytes 4-7 hold the offset of the first directory, high byte first. The
    // size check above keeps these reads inside the file.
    const size_t directory = size_t(tiff[4]) << 24 | size_t(tiff[5]) << 16 | size_t(tiff[6]) << 8 | tiff[7];
    ASSERT_LT(directory + 12, tiff.size());
    // A directory opens with a two-byte entry count; an entry then has its tag, type and count in
    // 8 bytes before its value, which puts the first value at offset 10. Setting its high byte
    // alone lifts the width past the limit of 16384.
    wide[directory + 10] = 0x50;   // the first entry, the width, as a big-endian short: 20480
    std::vector<uint8_t> bigTiff = tiff;
    // The version number sits in bytes 2-3, high byte first here: 42 marks a classic TIFF and 43 a
    // BigTIFF, whose signature is not accepted.
    bigTiff[2] = 0;
    bigTiff[3] = 43;

    // Turns a string into bytes. A plain literal ends at its first zero byte, so the TIFF
    // signature below, which has to keep its zero, is passed with an explicit length of 4.
    const auto text = [](const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* line;   // besides the loader's own
    };
    const Case cases[] = {
        {"svg", text("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"/>"), nullptr},
        {"gif", text("GIF89a\x01\x00\x01\x00\x00\x00\x00;"), nullptr},
        {"bmp", text("BM\x3a\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00"), nullptr},
        {"bigtiff", bigTiff, nullptr},
        {"signature only", text(std::string("II*\0", 4)), "TIFF"},
        {"truncated tiff", std::vector<uint8_t>(tiff.begin(), tiff.begin() + tiff.size() / 2), "TIFF"},
        {"too wide", wide, "sides must be 1 to 16384"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir::writeFile(dir.file("picture"), std::string(c.bytes.begin(), c.bytes.end()));
        // Made afresh for each case, so that the count of one below covers this picture alone
        // although the cases share a file name.
        LogCapture log;
        Image image;
        EXPECT_FALSE(image.initWithImageFile(dir.file("picture")));
        EXPECT_EQ(log.count("cannot decode " + dir.file("picture")), 1);
        // Cases without a line of their own are turned away by signature; the others get as far as
        // the TIFF decoder or the size check and must say so.
        if (c.line) {
            EXPECT_TRUE(log.contains(c.line));
        }
    }
}

struct FormatCase {
    PixelFormat format;
    std::vector<uint8_t> bytes;   // one pixel, little-endian for 16-bit formats
    std::array<uint8_t, 4> rgba;
};

// Channels narrower than 8 bits are stretched so that their largest value becomes 255. The bytes
// A5 F0 form 0xF0A5, whose four-bit parts 15, 0, 10 and 5 times 17 give 255, 0, 170 and 85. A
// format without alpha reads as opaque, and A8 reads as white with the stored alpha.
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
    // One byte short of the 16 that 2 x 2 pixels need is already too few.
    EXPECT_FALSE(texture.initWithData(pixels.data(), pixels.size() - 1, PixelFormat::RGBA8888, 2, 2, Size(2, 2)));
    ASSERT_TRUE(texture.initWithData(pixels.data(), pixels.size(), PixelFormat::RGBA8888, 2, 2, Size(2, 2)));
    const uint64_t version = texture.getVersion();
    pixels[0] = 1;
    EXPECT_TRUE(texture.updateWithData(pixels.data(), pixels.size()));
    EXPECT_EQ(texture.getPixels()[0], 1);
    EXPECT_FALSE(texture.updateWithData(pixels.data(), 3));
    texture.markDirty();
    // The accepted update and markDirty add one each. The update with 3 bytes is refused and must
    // leave the version alone, as nothing has changed.
    EXPECT_EQ(texture.getVersion(), version + 2);
}

// Gives the cache tests a folder with two good pictures and one that does not decode, and makes it
// the search path so that bare names resolve there. The cache and the file lookup are global, so
// both are reset before and after. TearDown runs before the members are destroyed, so the search
// path is dropped while the folder still exists. The log captures from before SetUp, so a line
// logged there would upset the tests that count lines.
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
    // A second request must hand back the same object and not a second copy; the count of 1 at the
    // end confirms it.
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
    // Each failure must log exactly one line, so the log starts empty again for the second. The
    // first file is not found and joins the missing list; the second is found but cannot be
    // decoded.
    log.clear();
    EXPECT_EQ(cache().addImage("broken.png"), nullptr);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.count("broken.png"), 1);
}

TEST_F(TextureCacheTest, RemoveUnusedKeepsHeldTexturesAndRemoveAllLetsHoldersKeepTheirs) {
    Texture2D* held = cache().addImage("dot.png");
    cache().addImage("other.png");
    // Stands in for a node that uses the texture. Without it the cache would be the only holder
    // and removeUnusedTextures would drop this one as it does the other.
    held->retain();
    cache().removeUnusedTextures();
    EXPECT_EQ(cache().getTextureCount(), 1u);
    EXPECT_EQ(cache().getTextureForKey("dot.png"), held);
    EXPECT_EQ(cache().getTextureForKey("other.png"), nullptr);

    cache().removeAllTextures();
    EXPECT_EQ(cache().getTextureCount(), 0u);
    EXPECT_EQ(held->getPixelsWide(), 1);   // still alive for its holder
    Texture2D* reloaded = cache().addImage("dot.png");
    // The old texture is still held, so its address cannot be used again and the comparison does
    // prove that a new one was loaded.
    EXPECT_NE(reloaded, held);
    // Gives back the hold taken above. The cache let go earlier, so the texture must not be used
    // after this.
    held->release();
}

} // namespace
