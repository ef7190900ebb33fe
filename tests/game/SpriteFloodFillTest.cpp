/*
 * Drives the colouring canvas through page loading, tap fills, brush strokes, patterns and
 * stencils. The fixture writes tiny pictures into a temporary directory, puts it on the search
 * path and forwards scene touches to the canvas, so strokes take the same path as a finger.
 * Results are read from three sides: the canvas' current colours, the colour layer's pixels and
 * the layer's version, which serves as an upload count. A page must be loaded before any painting,
 * and the brush paints while the global Selected_Section is 2. Those globals outlive a test, so
 * they are reset before and after each one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "HeadlessRenderer.h"
#include "PixelAssert.h"
#include "TempDir.h"
#include "TestPictures.h"
#include "colouring/SpriteFloodFill.h"
#include "colouring/Texture2DMutable.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "kit/Globals.h"

using engine::Color4B;
using engine::Vec2;

namespace {

constexpr Color4B kLine{0, 0, 0, 255};
constexpr Color4B kPaper{255, 255, 255, 255};
constexpr Color4B kBlue{20, 40, 200, 255};
constexpr Color4B kClear{0, 0, 0, 0};
constexpr const char* kFillSound = "Color fill tap.mp3";
constexpr const char* kPaintSound = "color paint.mp3";

// Rows top to bottom as the picture is seen; each character is a block of `block` x `block`
// pixels: '#' black, '.' white, 'g' dark grey (5, 5, 5), 'd' (99, 99, 99), 'r' (100, 0, 0),
// ' ' transparent.
bool writeAsciiPng(const std::string& path, const std::vector<std::string>& rows, int block) {
    // The width comes from the first row and cells are indexed unchecked, so there must be at
    // least one row and the others must be as long as the first.
    const int w = static_cast<int>(rows[0].size()) * block;
    const int h = static_cast<int>(rows.size()) * block;
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Color4B c = kPaper;
            switch (rows[y / block][x / block]) {
            case '#': c = kLine; break;
            case 'g': c = {5, 5, 5, 255}; break;
            case 'd': c = {99, 99, 99, 255}; break;
            case 'r': c = {100, 0, 0, 255}; break;
            case ' ': c = kClear; break;
            // Any character without a case stays white paper, not just '.'.
            default: break;
            }
            uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
    engine::Image image;
    return image.initWithRawData(rgba.data(), w, h) && image.saveToFile(path);
}

// These are process-wide globals, so a value left by one test would change how the next one's
// touches are handled.
void resetCanvasGlobals() {
    Eraser_On = false;
    brushSize = 0;
    Selected_Section = 0;
    isMultiColorOn = false;
    isPaintImage = false;
    photo_fream_true = false;
    isIphone = false;
}

// The canvas' owner: it makes the canvas, hands it a page and forwards touches to it.
class CanvasTest : public testing::Test {
protected:
    // The pictures and sounds exist and the search path is set before the canvas is created, so it
    // can find them by bare name. A failed assertion here makes gtest skip the test body.
    void SetUp() override {
        My_ScreenSize = {1024, 768};
        resetCanvasGlobals();
        // A single white pixel serves as the brush picture, and a single clear one as the overlay.
        ASSERT_TRUE(writeAsciiPng(files.file("Pencil_Brush.png"), {"."}, 1));
        ASSERT_TRUE(writeAsciiPng(files.file("overlay.png"), {" "}, 1));
        for (const char* sound : {kFillSound, kPaintSound})
            std::filesystem::copy_file(std::string(BEDTIME_FIXTURES_DIR) + "/tone.mp3", files.file(sound));
        engine::FileUtils::getInstance()->addSearchPath(files.path());
        scene = harness.runScene();
        canvas = SpriteFloodFill::create();
        ASSERT_NE(canvas, nullptr);
        scene->addChild(canvas);
        forwardTouches();
    }

    void TearDown() override {
        resetCanvasGlobals();
        My_ScreenSize = {};
    }

    void forwardTouches() {
        auto* listener = engine::EventListenerTouchOneByOne::create();
        // The canvas' answer to the touch is passed back as the listener's own, so the canvas
        // decides whether it takes the touch.
        listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return canvas->onTouchesBegan(t, e); };
        listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { canvas->onTouchesMoved(t, e); };
        listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { canvas->onTouchesEnded(t, e); };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, canvas);
    }

    // A page from the picture as it is (createTexture alone).
    bool colourPage(const std::vector<std::string>& rows, int block = 4) {
        // The counter gives each page a new file name, page0.png, page1.png and so on, so a second
        // page in one test does not overwrite the first.
        const std::string path = files.file("page" + std::to_string(pages++) + ".png");
        if (!writeAsciiPng(path, rows, block)) return false;
        engine::Sprite* outline = engine::Sprite::create(path);
        return outline && canvas->createTexture(outline, path);
    }

    // A black-and-white line page (createTexture, then Change_Picture).
    bool linePage(const std::vector<std::string>& rows, int block = 4) {
        // createTexture has to succeed first, because Change_Picture works on a page that is
        // already there. It is given the same file, hence pages - 1 after the counter has moved
        // on.
        if (!colourPage(rows, block)) return false;
        canvas->Change_Picture(files.file("page" + std::to_string(pages - 1) + ".png"), "overlay.png", kBlue);
        return true;
    }

    // Meaningful as a difference: tests note the value, act, and expect it to have grown by one
    // per upload.
    uint64_t uploads() const { return canvas->getColourLayer()->getVersion(); }
    // Counts starts over the whole history of the harness, so figures in a test add up rather than
    // restart.
    int played(const std::string& file) const {
        int n = 0;
        for (const auto& call : harness.audio().getHistory()) n += call.what == "playEffect" && call.file == file;
        return n;
    }
    // Reads the layer's own pixels, whereas currentColourAt reads the canvas' record; tests
    // compare both to show that they stay in step.
    Color4B layerAt(int x, int y) const { return canvas->getColourLayer()->pixelAt(Vec2(x, y)); }
    // World point of the centre of canvas pixel (x, y).
    static Vec2 at(int x, int y) { return {x + 0.5f, y + 0.5f}; }

    // Declared first, so it is built before and destroyed after the members below. The scene and
    // canvas pointers are borrowed and not deleted here.
    GameHarness harness;
    TempDir files;
    engine::Scene* scene = nullptr;
    SpriteFloodFill* canvas = nullptr;
    int pages = 0;
};

// A 10 x 6 block picture (40 x 24 pixels): a closed box on the left, open paper around it.
const std::vector<std::string> kBoxPage = {
    "..........",
    ".####.....",
    ".#..#.....",
    ".#..#.....",
    ".####.....",
    "..........",
};

TEST_F(CanvasTest, APageKeepsThePictureColoursBehindAClearLayer) {
    ASSERT_TRUE(colourPage({"#.", ".g"}, 4));
    EXPECT_EQ(canvas->getPictureWidth(), 8);
    EXPECT_EQ(canvas->getPictureHeight(), 8);
    // Picture pixel (x, y), y up, is canvas point (x, y): the black block is top left.
    EXPECT_EQ(canvas->currentColourAt(1, 6), (Color4B{0, 0, 0, 0}));
    EXPECT_EQ(canvas->currentColourAt(6, 6), (Color4B{255, 255, 255, 0}));
    EXPECT_EQ(canvas->currentColourAt(6, 1), (Color4B{5, 5, 5, 0}));
    EXPECT_EQ(canvas->initialColourAt(6, 1), canvas->currentColourAt(6, 1));
    // The colours are held with alpha 0, so the picture below shows through until something is
    // filled.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) ASSERT_EQ(layerAt(x, y).a, 0);
    EXPECT_EQ(canvas->getPaintColour(), (Color4B{255, 50, 50, 255}));
    EXPECT_EQ(canvas->getPictureBoundingBox(), engine::Rect(0, 0, 8, 8));
}

// (100, 0, 0) becomes paper although its average is 33, while (99, 99, 99) becomes line. The split
// therefore cannot rest on the sum or average of the channels.
TEST_F(CanvasTest, ALinePictureIsSplitAtOneHundred) {
    ASSERT_TRUE(linePage({"dr", "# "}, 4));
    EXPECT_EQ(canvas->currentColourAt(1, 6), kLine);    // (99, 99, 99)
    EXPECT_EQ(canvas->currentColourAt(6, 6), kPaper);   // (100, 0, 0)
    EXPECT_EQ(canvas->currentColourAt(1, 1), kLine);
    EXPECT_EQ(canvas->currentColourAt(6, 1), kLine);    // transparent reads back dark
    // Unlike a plain colour page, a line page starts with opaque paper in the layer.
    EXPECT_EQ(layerAt(6, 6), kPaper);
    EXPECT_EQ(canvas->initialColourAt(1, 6), kLine);
}

TEST_F(CanvasTest, ATapFillsTheAreaUnderItWithOneSoundAndOneUpload) {
    ASSERT_TRUE(linePage(kBoxPage));
    const uint64_t before = uploads();
    // Inside the box: blocks 2-3 of rows 2-3 from the top, so canvas y 8 to 15.
    canvas->fillFromPoint(at(10, 12), kBlue);
    // The whole area goes up in one upload, not one per point.
    EXPECT_EQ(uploads(), before + 1);
    EXPECT_EQ(played(kFillSound), 1);
    // Opposite corners of the inside, which spans 8 to 15 both ways, so the fill must reach its
    // edges.
    EXPECT_EQ(canvas->currentColourAt(8, 8), kBlue);
    EXPECT_EQ(canvas->currentColourAt(15, 15), kBlue);
    EXPECT_EQ(layerAt(11, 11), kBlue);
    // Column 6 lies in the box's left wall (4 to 7), and column 30 in the open paper beyond it;
    // neither may change.
    EXPECT_EQ(canvas->currentColourAt(6, 12), kLine);
    EXPECT_EQ(canvas->currentColourAt(30, 12), kPaper);

    // What the screen shows at the tapped place.
    harness.drawNextFrames(1);
    harness.ticks(1);
    Picture frame;
    ASSERT_TRUE(headlessRenderer().readPixels(0, frame.rgba, frame.width, frame.height));
    expectColour(frame.at(10, 12), {kBlue.r, kBlue.g, kBlue.b, 255});
    expectColour(frame.at(30, 12), {255, 255, 255, 255});
}

TEST_F(CanvasTest, TapsThatPaintNothing) {
    // The letter 'b' has no case in writeAsciiPng, so the lower half is white paper, held as (255,
    // 255, 255, 0).
    ASSERT_TRUE(colourPage({"#g", "bb"}, 4));
    const Color4B blueSeed = canvas->currentColourAt(1, 1);
    canvas->fillFromPoint(at(1, 6), kBlue);   // pure black: nothing at all
    EXPECT_EQ(played(kFillSound), 0);
    // Taken after the black tap, so the later count covers the grey tap and the two outside ones,
    // which together make a single upload.
    const uint64_t before = uploads();
    canvas->fillFromPoint(at(6, 6), kBlue);   // dark grey: the sound, no paint
    EXPECT_EQ(played(kFillSound), 1);
    EXPECT_EQ(canvas->currentColourAt(6, 6), (Color4B{5, 5, 5, 0}));
    canvas->fillFromPoint(at(-1, 3), kBlue);   // outside
    // The page is 8 wide, so columns run 0 to 7 and 8 is the first one outside.
    canvas->fillFromPoint(at(8, 3), kBlue);
    EXPECT_EQ(played(kFillSound), 1);
    EXPECT_EQ(uploads(), before + 1);
    // Paper already in the chosen colour: the sound, no change.
    canvas->fillFromPoint(at(1, 1), Color4B{blueSeed.r, blueSeed.g, blueSeed.b, 255});
    EXPECT_EQ(played(kFillSound), 2);
    // The choice equals the paper in red, green and blue but has alpha 255 against 0. That the
    // point keeps alpha 0 shows the comparison leaves alpha out.
    EXPECT_EQ(canvas->currentColourAt(1, 1), blueSeed);
}

TEST_F(CanvasTest, ADarkChoiceFillsRedAndTheEraserFillsClearWhite) {
    ASSERT_TRUE(linePage(kBoxPage));
    canvas->fillFromPoint(at(10, 12), Color4B{10, 12, 15, 255});
    // A nearly black fill would look like a line, and pure red is painted in its place.
    EXPECT_EQ(canvas->currentColourAt(10, 12), (Color4B{255, 0, 0, 255}));
    Eraser_On = true;
    // With the eraser on, the blue passed in is ignored and the area becomes white with alpha 0.
    canvas->fillFromPoint(at(30, 12), kBlue);
    EXPECT_EQ(canvas->currentColourAt(30, 12), (Color4B{255, 255, 255, 0}));
    // The corner joins the tapped point through the page's margin, so it is erased too, while the
    // walls shield the red inside the box.
    EXPECT_EQ(layerAt(0, 0), (Color4B{255, 255, 255, 0}));
    EXPECT_EQ(canvas->currentColourAt(10, 12), (Color4B{255, 0, 0, 255}));
}

TEST_F(CanvasTest, RecolouringAndResetFollowTheCurrentColours) {
    ASSERT_TRUE(colourPage(kBoxPage));
    // The record holds white with alpha 0, which does not match kPaper with its alpha of 255.
    canvas->ChangeColorWithColor(kPaper, kBlue);   // every point is still clear: nothing
    EXPECT_EQ(canvas->currentColourAt(30, 12), (Color4B{255, 255, 255, 0}));
    // Loading the line version makes the paper opaque, so from here on points can be recoloured.
    // The page counter starts at 0, so the first page is page0.png.
    canvas->Change_Picture(files.file("page0.png"), "overlay.png", kBlue);
    canvas->fillFromPoint(at(10, 12), kBlue);
    canvas->ChangeColorWithColor(kBlue, Color4B{1, 200, 3, 255});
    EXPECT_EQ(canvas->currentColourAt(10, 12), (Color4B{1, 200, 3, 255}));
    EXPECT_EQ(layerAt(10, 12), (Color4B{1, 200, 3, 255}));
    const uint64_t before = uploads();
    canvas->clearTexture();
    EXPECT_EQ(uploads(), before + 1);
    // Reset returns to the colours the line page started with, not to the clear ones of the colour
    // page before it.
    EXPECT_EQ(canvas->currentColourAt(10, 12), kPaper);
    EXPECT_EQ(layerAt(10, 12), kPaper);
}

TEST_F(CanvasTest, APatternShadesTheFillThroughItsRed) {
    ASSERT_TRUE(linePage(kBoxPage));
    // Left half red 200: fills there get alpha 55.
    ASSERT_TRUE(writeTwoColourPng(files.file("pattern.png"), 40, 24, Color4B{200, 0, 0, 255},
                                  Color4B{0, 0, 0, 255}, false));
    canvas->Change_Texture("pattern.png");
    EXPECT_EQ(canvas->patternColourAt(10, 12).r, 200);
    EXPECT_EQ(layerAt(30, 12).a, 255);
    // Alpha is 255 minus the pattern's red: 255 - 200 = 55 on the left, and 255 - 0 = 255 on the
    // right.
    EXPECT_EQ(layerAt(10, 12).a, 55);
    EXPECT_EQ(layerAt(6, 12).a, 255);   // lines keep theirs
    canvas->fillFromPoint(at(10, 12), kBlue);
    // A later fill takes its red, green and blue from the choice but its alpha from the pattern.
    EXPECT_EQ(canvas->currentColourAt(10, 12), (Color4B{kBlue.r, kBlue.g, kBlue.b, 55}));
}

TEST_F(CanvasTest, OperationsBeforeAPageDoNothing) {
    canvas->fillFromPoint(at(1, 1), kBlue);
    canvas->Change_Picture("page.png", "overlay.png", kBlue);
    canvas->Change_Texture("pattern.png");
    canvas->ChangeColorWithColor(kPaper, kBlue);
    canvas->clearTexture();
    // Puts the canvas in the brush section, so the drag is turned down for want of a page and not
    // because of the section.
    Selected_Section = 2;
    harness.drag({5, 5}, {60, 5}, 0.2);
    canvas->update(0);
    EXPECT_FALSE(canvas->hasPage());
    EXPECT_EQ(played(kFillSound), 0);
    EXPECT_TRUE(harness.log().contains("before a page"));
}

TEST_F(CanvasTest, APageLargerThanTheCanvasIsRefused) {
    // One column over the limit of 1250 and far below the height limit, so the width alone causes
    // the refusal.
    ASSERT_TRUE(writeTwoColourPng(files.file("wide.png"), 1251, 4, kPaper, kLine, true));
    engine::Sprite* outline = engine::Sprite::create(files.file("wide.png"));
    ASSERT_NE(outline, nullptr);
    EXPECT_FALSE(canvas->createTexture(outline, files.file("wide.png")));
    EXPECT_FALSE(canvas->hasPage());
    EXPECT_TRUE(harness.log().contains("at most 1250 x 770"));
    // A refusal must not block the canvas: a page that fits still loads afterwards.
    ASSERT_TRUE(linePage(kBoxPage));
    EXPECT_TRUE(canvas->hasPage());
}

// --- Brush strokes ---------------------------------------------------------------------------

class StrokeTest : public CanvasTest {
protected:
    // The page is 120 x 20 pixels with a single line block. A brush one column wide paints one
    // point per stamp, so counting painted points counts stamps.
    void SetUp() override {
        CanvasTest::SetUp();
        ASSERT_TRUE(linePage({"..............................", "..............................",
                              "...........#..................", "..............................",
                              ".............................."},
                             4));
        canvas->setBrushSize(1.0f);
        ASSERT_EQ(canvas->getBrushShape().columns(), 1);
        Selected_Section = 2;
    }

    // Compares all four channels with the paint in force now, so points painted before a colour
    // change drop out of the count.
    int paintedPoints() const {
        int n = 0;
        for (int y = 0; y < canvas->getPictureHeight(); ++y)
            for (int x = 0; x < canvas->getPictureWidth(); ++x) n += canvas->currentColourAt(x, y) == paint();
        return n;
    }
    Color4B paint() const { return canvas->getPaintColour(); }
    // Leaves the finger down. Callers lift it themselves, because lifting adds a stamp of its own.
    void stroke(Vec2 from, Vec2 to) {
        harness.touchDown(from);
        harness.touchMove(to);
    }
};

TEST_F(StrokeTest, StampsEveryThreePointsAlongAMove) {
    const uint64_t before = uploads();
    stroke({10, 4}, {40, 4});   // 30 points: stamps at 0, 3, ..., 27
    EXPECT_EQ(uploads(), before + 1);
    EXPECT_EQ(paintedPoints(), 10);
    // A touch at a whole coordinate lands on the pixel before it: (10, 4) paints (9, 3), then 12,
    // 15 and so on up to 36.
    for (int i = 0; i < 30; i += 3) EXPECT_EQ(canvas->currentColourAt(9 + i, 3), paint()) << i;
    EXPECT_EQ(canvas->currentColourAt(10, 3), kPaper);
    EXPECT_EQ(canvas->getPaletteIndex(), 2);
    harness.touchUp({40, 4});   // one more stamp, and the rainbow index steps by 3
    EXPECT_EQ(paintedPoints(), 11);
    EXPECT_EQ(canvas->getPaletteIndex(), 5);
}

TEST_F(StrokeTest, SpacingFollowsTheBrushSize) {
    struct Case {
        int size;
        int stamps;
    };
    for (const Case c : {Case{1, 5}, Case{3, 30}, Case{0, 10}, Case{2, 10}}) {
        // Each size starts from unpainted paper; otherwise stamps from the previous round would be
        // counted again.
        canvas->clearTexture();
        brushSize = c.size;
        stroke({10, 4}, {40, 4});
        harness.touchUp({10, 100});   // ends off the page
        // Over 30 points, 5 stamps mean a spacing of 6, 30 a spacing of 1, and 10 a spacing of 3.
        // Lifting at y 100 is above the 20-pixel page, so that stamp adds no point.
        EXPECT_EQ(paintedPoints(), c.stamps) << "brushSize " << c.size;
    }
}

TEST_F(StrokeTest, LongMovesStepTheRainbowEveryTenPointsAndShortOnesOnlyUpload) {
    stroke({10, 4}, {71, 4});   // 61 points: at 0, 30 and 60
    // The index moves one step at each of the three places, from 1 to 4. The 30-point stroke of
    // the earlier test passes one such place and ends at 2.
    EXPECT_EQ(canvas->getPaletteIndex(), 4);
    const uint64_t before = uploads();
    const int painted = paintedPoints();
    harness.touchMove({72, 4});
    EXPECT_EQ(uploads(), before + 1);
    // A move of one point stamps nothing, not even at its start, where (70, 3) would still have
    // been free.
    EXPECT_EQ(paintedPoints(), painted);
}

TEST_F(StrokeTest, LinesAreNotPaintedOver) {
    // The line block covers x 44 to 47, y 8 to 11; stamps land on x 39, 42, 45 and 48.
    stroke({40, 9.5f}, {52, 9.5f});
    // A half coordinate stays in its own pixel, so y 9.5 means row 9, which crosses the line
    // block.
    EXPECT_EQ(canvas->currentColourAt(45, 9), kLine);
    EXPECT_EQ(canvas->currentColourAt(42, 9), paint());
    EXPECT_EQ(canvas->currentColourAt(48, 9), paint());
    // One of the four stamps falls on the line, and it alone is logged.
    EXPECT_EQ(harness.log().count("RGB_MAIN"), 1);
    // The touch end stamps too, but quietly.
    harness.touchUp({45.5f, 9.5f});
    EXPECT_EQ(harness.log().count("RGB_MAIN"), 1);
    EXPECT_EQ(canvas->currentColourAt(45, 9), kLine);
}

TEST_F(StrokeTest, ThePaintSoundStartsAtMostOnceInFourTenthsOfASecond) {
    stroke({10, 4}, {40, 4});
    harness.touchMove({60, 4});
    // The second move falls within the 0.4 seconds, so it paints without starting the sound again.
    EXPECT_EQ(played(kPaintSound), 1);
    EXPECT_TRUE(canvas->isPaintSoundLatched());
    harness.advance(0.4);
    EXPECT_FALSE(canvas->isPaintSoundLatched());
    harness.touchMove({80, 4});
    EXPECT_EQ(played(kPaintSound), 2);
    const unsigned id = canvas->getPaintSoundId();
    // Zero would mean that no sound had started, and the check after the touch ends would then
    // prove nothing.
    ASSERT_NE(id, 0u);
    harness.touchUp({80, 4});
    EXPECT_FALSE(harness.audio().isEffectPlaying(id));
    // Off the picture the sound does not start.
    harness.advance(0.4);
    // The wait before this has cleared the latch, so the silence comes from the position: y 300 is
    // far above the page.
    stroke({10, 300}, {40, 300});
    EXPECT_EQ(played(kPaintSound), 2);
}

TEST_F(StrokeTest, NoPaintingOutsideTheBrushSectionButTheSoundStillStops) {
    stroke({10, 4}, {40, 4});
    const unsigned id = canvas->getPaintSoundId();
    // Switched while the first finger is still down, so the later touch end has a sound to stop
    // but must add no stamp.
    Selected_Section = 1;
    stroke({10, 12}, {40, 12});
    harness.touchUp({40, 12});
    EXPECT_EQ(paintedPoints(), 10);
    EXPECT_FALSE(harness.audio().isEffectPlaying(id));
    Selected_Section = 2;
    // Each flag is raised on its own and lowered again, so either one alone must be enough to
    // refuse the stroke.
    for (bool* refusal : {&isPaintImage, &photo_fream_true}) {
        *refusal = true;
        stroke({10, 16}, {40, 16});
        *refusal = false;
    }
    canvas->setEnabledDrawing(false);
    stroke({10, 16}, {40, 16});
    // Row 16 was free paper, so any stamp there would have raised the count above the first
    // stroke's 10.
    EXPECT_EQ(paintedPoints(), 10);
}

TEST_F(StrokeTest, AStencilLoadHoldsStrokesForTheTapDelay) {
    ASSERT_TRUE(writeAsciiPng(files.file("stencil.png"), {"#"}, 10));
    // Set before the stencil is read, since reading it starts the hold.
    canvas->setTapDelay(0.5f);
    canvas->ReadStencilData("stencil.png", 1.0f, Vec2(0, 0));
    stroke({10, 4}, {40, 4});
    harness.touchUp({40, 4});
    // The touch end is held back as well; it would otherwise have left one stamp.
    EXPECT_EQ(paintedPoints(), 0);
    harness.advance(0.6);
    stroke({10, 4}, {40, 4});
    harness.touchUp({10, 100});
    EXPECT_EQ(paintedPoints(), 10);
}

TEST_F(StrokeTest, AClearPaintStaysClear) {
    canvas->change_color(Color4B{9, 99, 199, 0});
    stroke({10, 4}, {40, 4});
    // Alpha 0 is stored as chosen and not raised to opaque.
    EXPECT_EQ(canvas->currentColourAt(9, 3), (Color4B{9, 99, 199, 0}));
}

TEST_F(StrokeTest, TheRainbowPaintsWithThePaletteAndWrapsInsideIt) {
    isMultiColorOn = true;
    stroke({10, 4}, {20, 4});
    EXPECT_EQ(canvas->getPaletteIndex(), 2);
    // The first stamp already carries shade 2, so the index steps before the stamp is painted.
    EXPECT_EQ(canvas->currentColourAt(9, 3), canvas->paletteColour(2));
    harness.touchUp({10, 100});
    EXPECT_EQ(canvas->getPaletteIndex(), 5);
    auto tapUntil = [&](int index) {
        // Each tap adds 3, and the cap of 500 ends the loop should the index stop rising. Going
        // from 5 to 1190 takes 395 taps.
        for (int i = 0; i < 500 && canvas->getPaletteIndex() < index; ++i) harness.tap({10, 100});
    };
    // Touch ends step by 3 without the stroke's wrap...
    tapUntil(1190);
    EXPECT_EQ(canvas->getPaletteIndex(), 1190);
    // ...a stroke steps back to the first shade past 1190...
    stroke({10, 100}, {20, 100});
    // One step from 1190 gives 1191, which wraps to 1. The stroke runs off the page, so the index
    // moves even when no point is painted.
    EXPECT_EQ(canvas->getPaletteIndex(), 1);
    // Lifting takes the index from 1 to 4, and 398 taps of 3 then land exactly on 1198.
    harness.touchUp({20, 100});
    // ...and touch ends do so past the last filled shade.
    tapUntil(1198);
    EXPECT_EQ(canvas->getPaletteIndex(), 1198);
    harness.tap({10, 100});
    // Another 3 would give 1201, so the index goes back to 1.
    EXPECT_EQ(canvas->getPaletteIndex(), 1);
}

// --- Stencil ---------------------------------------------------------------------------------

TEST_F(CanvasTest, AStencilIsReadIntoTheCanvasAndHoldsTouchesForTheTapDelay) {
    ASSERT_TRUE(writeAsciiPng(files.file("stencil.png"), {"###", "# #", "###"}, 10));
    canvas->setTapDelay(0.5f);
    canvas->ReadStencilData("stencil.png", 1.0f, Vec2(0, 0));
    // The 30 x 30 stencil sits at the centre of the screen, (497, 369) to (527, 399).
    EXPECT_EQ(canvas->stencilColourAt(512, 384), (Color4B{0, 0, 0, 0}));
    EXPECT_EQ(canvas->stencilColourAt(500, 372), kLine);
    EXPECT_EQ(canvas->stencilColourAt(400, 384), (Color4B{0, 0, 0, 0}));
    EXPECT_FALSE(canvas->isTouchEnabled());
    // Still short of the 0.5 second delay; the next 0.2 takes the total to 0.6.
    harness.advance(0.4);
    EXPECT_FALSE(canvas->isTouchEnabled());
    harness.advance(0.2);
    EXPECT_TRUE(canvas->isTouchEnabled());
    // A second stencil replaces the first.
    canvas->ReadStencilData("stencil.png", 2.0f, Vec2(0, 0));
    int stencils = 0;
    // Stencil nodes carry the tag 3333, so counting it shows whether the old one was removed.
    for (engine::Node* child : canvas->getChildren()) stencils += child->getTag() == 3333;
    EXPECT_EQ(stencils, 1);
}

TEST_F(CanvasTest, TheStencilTestUsesTheOffsetsInsideItsRectangle) {
    ASSERT_TRUE(writeAsciiPng(files.file("stencil.png"), {"###", "# #", "###"}, 10));
    canvas->ReadStencilData("stencil.png", 1.0f, Vec2(0, 0));
    // Nothing tested inside the rectangle yet: no point passes.
    EXPECT_FALSE(canvas->checkStencilCondition(512, 384));
    canvas->setStencilPoint(Vec2(484, 412), engine::Rect(400, 300, 200, 200));
    // The stored rectangle is inset: 5 is added to x and y, 10 taken off the width and 5 off the
    // height. It spans 405 to 595 across and 305 to 500 up.
    EXPECT_EQ(canvas->getStencilRect(), engine::Rect(405, 305, 190, 195));
    // Offsets (100, -100): canvas point (612, 284) is tested as (512, 384).
    EXPECT_FALSE(canvas->isDrawInsideStencil(612, 284));
    EXPECT_TRUE(canvas->isDrawInsideStencil(450, 400));    // inside: (350, 500) is clear
    // The same point was refused at the start of the test. The answer depends on state left by the
    // calls in between, so their order matters.
    EXPECT_TRUE(canvas->checkStencilCondition(512, 384));
    EXPECT_FALSE(canvas->checkStencilCondition(500, 372));
    EXPECT_FALSE(canvas->isDrawInsideStencil(450, 480));   // above the top edge less 30
    // Both columns lie just outside the canvas, whose valid range is 0 to 1249, and must be
    // refused.
    EXPECT_FALSE(canvas->checkStencilCondition(-1, 5));
    EXPECT_FALSE(canvas->checkStencilCondition(1250, 5));
}

} // namespace
