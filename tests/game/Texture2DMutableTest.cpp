/*
 * Checks a texture whose pixels can be read and written one by one in memory, and the colour table
 * that goes with it. Most tests start from an all-zero texture, write through setPixelAt or fill,
 * and compare either the decoded colour or the raw bytes. Writes mark the texture dirty and apply
 * clears that mark and raises the version, so the tests read both around a call to see whether it
 * took effect. Textures are held in RefPtr, and the fixture empties the autorelease pool after
 * each test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "LogCapture.h"
#include "colouring/RainbowPalette.h"
#include "colouring/Texture2DMutable.h"
#include "engine/Ref.h"

using engine::Color4B;
using engine::PixelFormat;
using engine::RefPtr;
using engine::Size;
using engine::Vec2;

namespace {

// No director runs here to drain the pool of the textures the tests create.
class MutableTexture : public ::testing::Test {
protected:
    void TearDown() override { engine::AutoreleasePool::instance().clear(); }
};

// Leaving out the content size makes it equal to the pixel size, so a 4 by 3 texture covers the
// points from (0, 0) up to, but not including, (4, 3). Pass another size to test points and pixels
// that do not match.
RefPtr<Texture2DMutable> blankTexture(PixelFormat format, int w, int h, Size content = {}) {
    const std::vector<uint8_t> zeros(static_cast<size_t>(w) * h * engine::bytesPerPixel(format), 0);
    if (content == Size()) content = Size(static_cast<float>(w), static_cast<float>(h));
    return RefPtr<Texture2DMutable>(Texture2DMutable::create(zeros.data(), zeros.size(), format, w, h, content));
}

// Takes a copy, so later writes to the texture do not change what was returned. The length comes
// from getPixels, as getTexData gives only a bare pointer.
std::vector<uint8_t> bytesOf(Texture2DMutable& texture) {
    const auto* data = static_cast<const uint8_t*>(texture.getTexData());
    return {data, data + texture.getPixels().size()};
}

// One colour written, the bytes it must become, and the colour those bytes give back. RGB5A1 shows
// why written and read differ: 200, 100, 50 keep their top five bits as 25, 12 and 6, which pack
// with alpha bit 0 to 0xCB0C, and come back as 200, 96, 48.
struct CodecCase {
    PixelFormat format;
    Color4B written;
    std::vector<uint8_t> stored;   // little-endian for the 16-bit formats
    Color4B read;
};

// What one pixel of each format keeps of a colour. RGBA4444 (15, 0, 10, 5) and RGB5A1
// (200, 100, 50, 0) are the documented examples.
const CodecCase kCodecCases[] = {
    {PixelFormat::RGBA8888, {1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}},
    {PixelFormat::RGBA4444, {255, 0, 170, 85}, {0xA5, 0xF0}, {255, 0, 170, 85}},
    {PixelFormat::RGBA4444, {0x1F, 0x2F, 0x3F, 0x4F}, {0x34, 0x12}, {17, 34, 51, 68}},
    {PixelFormat::RGB5A1, {200, 100, 50, 0}, {0x0C, 0xCB}, {200, 96, 48, 0}},
    {PixelFormat::RGB5A1, {8, 8, 8, 1}, {0x43, 0x08}, {8, 8, 8, 255}},
    {PixelFormat::RGB565, {100, 50, 200, 7}, {0x99, 0x61}, {96, 48, 200, 255}},
    {PixelFormat::RGB565, {255, 255, 255, 0}, {0xFF, 0xFF}, {248, 252, 248, 255}},
    {PixelFormat::A8, {10, 20, 30, 77}, {77}, {255, 255, 255, 77}},
};

// Encoding and decoding are checked apart as well as together, since two matching mistakes, such
// as swapped channels, would cancel out in a round trip.
TEST_F(MutableTexture, EncodesAndDecodesEveryFormat) {
    for (const CodecCase& c : kCodecCases) {
        SCOPED_TRACE(testing::Message() << "format " << static_cast<int>(c.format));
        RefPtr<Texture2DMutable> texture = blankTexture(c.format, 1, 1);
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->getBytesPerPixel(), static_cast<int>(c.stored.size()));
        ASSERT_TRUE(texture->setPixelAt(Vec2(0, 0), c.written));
        EXPECT_EQ(bytesOf(*texture), c.stored);
        EXPECT_EQ(texture->pixelAt(Vec2(0, 0)), c.read);
        // Decoding alone, from bytes put there directly.
        RefPtr<Texture2DMutable> raw = blankTexture(c.format, 1, 1);
        std::memcpy(raw->getTexData(), c.stored.data(), c.stored.size());
        // Fractions within a pixel belong to that pixel: (0.7, 0.2) reads pixel (0, 0).
        EXPECT_EQ(raw->pixelAt(Vec2(0.7f, 0.2f)), c.read);
    }
}

TEST_F(MutableTexture, PointsOutsideTheContentReadTransparentAndAreNotWritten) {
    RefPtr<Texture2DMutable> texture = blankTexture(PixelFormat::RGBA8888, 4, 3);
    const Color4B red{255, 0, 0, 255};
    EXPECT_TRUE(texture->setPixelAt(Vec2(3.9f, 2.9f), red));
    EXPECT_EQ(texture->pixelAt(Vec2(3, 2)), red);
    texture->apply();
    // The mark must be clear before the refused writes, or the check after the loop could not tell
    // whether one of them had set it.
    EXPECT_FALSE(texture->isDirty());
    // The points just past each edge matter most. -0.5 cut to an integer would be 0, a real
    // column, so the sign has to be looked at before the fraction is dropped.
    for (const Vec2 outside : {Vec2(4, 0), Vec2(-0.5f, 0), Vec2(-1, 1), Vec2(0, 3), Vec2(1, -2)}) {
        EXPECT_EQ(texture->pixelAt(outside), (Color4B{0, 0, 0, 0}));
        EXPECT_FALSE(texture->setPixelAt(outside, red));
    }
    EXPECT_FALSE(texture->isDirty());
    EXPECT_TRUE(texture->setPixelAt(Vec2(0, 0), red));
    EXPECT_TRUE(texture->isDirty());

    // A content size larger than the pixels never reaches past the buffer.
    RefPtr<Texture2DMutable> small = blankTexture(PixelFormat::RGBA8888, 2, 2, Size(4, 4));
    // (3, 3) lies inside the 4 by 4 content, but in rows of two pixels it would be index 3 * 2 + 3
    // = 9 of a buffer that holds 4.
    EXPECT_FALSE(small->setPixelAt(Vec2(3, 3), red));
    EXPECT_EQ(small->pixelAt(Vec2(2, 0)), (Color4B{0, 0, 0, 0}));
}

TEST_F(MutableTexture, WithoutPixelsEverythingIsRefusedQuietly) {
    Texture2DMutable empty;
    EXPECT_FALSE(empty.hasData());
    EXPECT_EQ(empty.pixelAt(Vec2(0, 0)), (Color4B{0, 0, 0, 0}));
    EXPECT_FALSE(empty.setPixelAt(Vec2(0, 0), Color4B{1, 2, 3, 4}));
    // With nothing to upload, apply must leave the version alone; a raised one would claim an
    // upload that never took place.
    const uint64_t version = empty.getVersion();
    empty.apply();
    EXPECT_EQ(empty.getVersion(), version);
    EXPECT_FALSE(empty.copyMutable(true));
}

TEST_F(MutableTexture, ApplyUploadsOnceAndRestoreIsRefused) {
    LogCapture log;
    RefPtr<Texture2DMutable> texture = blankTexture(PixelFormat::RGBA8888, 2, 2);
    texture->fill(Color4B{9, 8, 7, 6});
    const uint64_t version = texture->getVersion();
    texture->apply();
    // The fill touched four pixels, yet the version goes up by one: it counts uploads, not writes.
    EXPECT_EQ(texture->getVersion(), version + 1);
    // A refused restore leaves one line in the log and the pixels as they were.
    texture->restore();
    EXPECT_EQ(log.count("Exception:  MutableTexture.restore was disabled by the user."), 1);
    EXPECT_EQ(texture->pixelAt(Vec2(1, 1)), (Color4B{9, 8, 7, 6}));

    // A fractional content size: its last partial column and row are points of the area too.
    RefPtr<Texture2DMutable> partial = blankTexture(PixelFormat::RGBA8888, 2, 2, Size(1.5f, 1.5f));
    partial->fill(Color4B{9, 8, 7, 6});
    EXPECT_EQ(partial->pixelAt(Vec2(1, 1)), (Color4B{9, 8, 7, 6}));
}

TEST_F(MutableTexture, CopiesOwnTheirPixels) {
    RefPtr<Texture2DMutable> source = blankTexture(PixelFormat::RGB565, 3, 2);
    source->fill(Color4B{255, 0, 0, 255});

    RefPtr<engine::Texture2D> plain = source->copyMutable(false);
    ASSERT_TRUE(plain);
    // The flag chooses the type of the result: false gives a plain texture with the same bytes,
    // while copy() below gives a mutable one behind the base class pointer.
    EXPECT_EQ(dynamic_cast<Texture2DMutable*>(plain.get()), nullptr);
    EXPECT_EQ(plain->getPixels(), source->getPixels());

    RefPtr<engine::Texture2D> copied = source->copy();
    auto* mutableCopy = dynamic_cast<Texture2DMutable*>(copied.get());
    ASSERT_NE(mutableCopy, nullptr);
    mutableCopy->setPixelAt(Vec2(0, 0), Color4B{0, 0, 255, 255});
    // The source stays red after its copy was changed, so the two share no buffer. Full red reads
    // as 248 because RGB565 keeps five bits of it.
    EXPECT_EQ(source->pixelAt(Vec2(0, 0)), (Color4B{248, 0, 0, 255}));
    EXPECT_EQ(mutableCopy->pixelAt(Vec2(0, 0)), (Color4B{0, 0, 248, 255}));

    // copy(source, offset): each point lands one to the right; what falls off is dropped.
    RefPtr<Texture2DMutable> shifted = blankTexture(PixelFormat::RGB565, 3, 2);
    shifted->copy(*mutableCopy, Vec2(1, 0));
    // Column 0 has no source point and keeps its zero bytes, which read as opaque black, since
    // RGB565 stores no alpha. Point (2, 1) takes the red of (1, 1), and the source's column 2
    // falls off.
    EXPECT_EQ(shifted->pixelAt(Vec2(0, 0)), (Color4B{0, 0, 0, 255}));
    EXPECT_EQ(shifted->pixelAt(Vec2(1, 0)), (Color4B{0, 0, 248, 255}));
    EXPECT_EQ(shifted->pixelAt(Vec2(2, 1)), (Color4B{248, 0, 0, 255}));
}

TEST_F(MutableTexture, ReplacingTheDataNeedsABufferOfTheSameSize) {
    LogCapture log;
    RefPtr<Texture2DMutable> texture = blankTexture(PixelFormat::A8, 2, 1);
    const uint8_t two[] = {5, 6};
    EXPECT_TRUE(texture->setTexData(two, sizeof two));
    EXPECT_EQ(texture->pixelAt(Vec2(1, 0)).a, 6);
    // Two A8 pixels need two bytes; one byte is refused and the refusal is logged.
    EXPECT_FALSE(texture->setTexData(two, 1));
    EXPECT_TRUE(log.contains("setTexData"));
    EXPECT_EQ(Texture2DMutable::keepData(two, 2), (std::vector<uint8_t>{5, 6}));
}

TEST(RainbowPalette, HoldsTwelveBlocksOfShades) {
    RainbowPalette palette;
    // The table is all clear until fill is called.
    EXPECT_EQ(palette.at(1), (Color4B{0, 0, 0, 0}));
    palette.fill();
    EXPECT_EQ(palette.at(0), (Color4B{0, 0, 0, 0}));
    EXPECT_EQ(palette.at(1), (Color4B{27, 25, 25, 255}));
    // The first block climbs in red by 2 a step from 25: index 1 gives 27 and index 100 gives 25 +
    // 2 * 100 = 225.
    EXPECT_EQ(palette.at(100), (Color4B{225, 25, 25, 255}));
    EXPECT_EQ(palette.at(300), (Color4B{225, 225, 225, 255}));
    EXPECT_EQ(palette.at(750), (Color4B{225, 155, 125, 255}));
    EXPECT_EQ(palette.at(801), (Color4B{223, 26, 225, 255}));
    EXPECT_EQ(palette.at(1150), palette.at(950));
    EXPECT_EQ(palette.at(1200), (Color4B{25, 25, 25, 255}));
    EXPECT_EQ(palette.at(1201), (Color4B{0, 0, 0, 0}));
    EXPECT_EQ(palette.at(1249), (Color4B{0, 0, 0, 0}));
    // An index past either end gives the clear colour, so callers may look up a number without
    // checking its range.
    EXPECT_EQ(palette.at(RainbowPalette::kSize), (Color4B{0, 0, 0, 0}));
    EXPECT_EQ(palette.at(-1), (Color4B{0, 0, 0, 0}));
}

} // namespace
