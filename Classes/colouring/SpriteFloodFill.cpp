/*
 * Runs the colouring canvas: it loads a page, fills areas on a tap, paints brush strokes and reads
 * stencils. Pictures are drawn into render textures and read back, so that later work is done on
 * plain pixels. Each page point lives both in the planes, which the colour tests read, and in the
 * colour layer, which is the texture shown; edits change the two together and then call apply()
 * once. A page must be loaded with createTexture before pictures, patterns, fills or strokes have
 * any effect, and dropPage undoes that load.
 */
#include "colouring/SpriteFloodFill.h"

#include <cmath>

#include "colouring/Texture2DMutable.h"
#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/RenderTexture.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "kit/Globals.h"

using engine::Color4B;
using engine::Image;
using engine::Node;
using engine::PixelFormat;
using engine::Rect;
using engine::RefPtr;
using engine::RenderTexture;
using engine::Size;
using engine::Sprite;
using engine::Vec2;

namespace {

constexpr const char* kTag = "SpriteFloodFill";
constexpr const char* kBrushFile = "Pencil_Brush.png";
constexpr const char* kFillSound = "Color fill tap.mp3";
constexpr const char* kPaintSound = "color paint.mp3";

constexpr float kBrushScaleAtBuild = 0.8f;
constexpr float kDefaultBrushSize = 2.0f;
constexpr float kPhoneBrushFactor = 0.42f;
constexpr Color4B kPagePaint{255, 50, 50, 255};
constexpr Color4B kLineColour{0, 0, 0, 255};
constexpr Color4B kPaperColour{255, 255, 255, 255};
constexpr Color4B kRed{255, 0, 0, 255};
// Read-back pixels darker than this in red, green and blue are lines of a line picture.
constexpr int kPictureLineLevel = 100;
// Points darker than this are lines to the brush and to the pattern.
constexpr int kPaintLineLevel = 16;
// The rainbow index steps back to the first shade past this one during a stroke.
constexpr int kStrokePaletteWrap = 1190;
constexpr int kStencilTag = 3333;
constexpr Vec2 kBrushParking{10000, 10000};
constexpr float kPaintSoundPause = 0.4f;

// All three channels must be below the level: at level 16, {10, 10, 10} is dark but {10, 10, 40}
// is not.
bool isDarkerThan(Color4B c, int level) { return c.r < level && c.g < level && c.b < level; }
bool sameRgb(Color4B a, Color4B b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
Color4B withAlpha(Color4B c, uint8_t alpha) { return {c.r, c.g, c.b, alpha}; }
// Rounds down, where a bare cast would round towards zero: -0.5 becomes -1 and fails the page
// bounds check instead of landing in column 0.
int wholeNumber(float v) { return static_cast<int>(std::floor(v)); }

void placeAtOrigin(Node* node, DesignScale scale) {
    node->setScale(scale.sx, scale.sy);
    node->setPosition(0, 0);
    node->setAnchorPoint(Vec2(0, 0));
    node->setFlippedY(true);
}

Vec2 centreOf(const Rect& box) { return {box.getMidX(), box.getMidY()}; }

// A read-back image as a texture whose pixels can be read point by point.
RefPtr<Texture2DMutable> wrapPixels(const Image& image) {
    const int w = image.getWidth();
    const int h = image.getHeight();
    RefPtr<Texture2DMutable> texture(Texture2DMutable::create(image.getData(), image.getDataLen(), PixelFormat::RGBA8888,
                                                              w, h, Size(static_cast<float>(w), static_cast<float>(h))));
    return texture;
}

} // namespace

SpriteFloodFill* SpriteFloodFill::create() { return engine::createAutoreleased<SpriteFloodFill>(); }

engine::Scene* SpriteFloodFill::scene() {
    SpriteFloodFill* canvas = create();
    if (!canvas) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    if (scene) scene->addChild(canvas);
    return scene;
}

SpriteFloodFill::~SpriteFloodFill() {
    if (colourLayer_) colourLayer_->release();
}

bool SpriteFloodFill::init() {
    if (!Layer::init()) return false;
    // Comes first because everything else on the canvas needs the planes; a failure here fails
    // init() before any child is added.
    if (!planes_.allocate()) {
        engine::log(engine::LogPriority::Error, kTag, "no memory for the canvas");
        return false;
    }
    drawingEnabled_ = true;
    brush_ = Sprite::create(kBrushFile);
    if (brush_) {
        brush_->setPosition(0, 0);
        brush_->setAnchorPoint(Vec2(0, 0));
        brush_->setScale(kBrushScaleAtBuild);
        brush_->setVisible(false);
        addChild(brush_, -1);
    }
    // Shades start at entry 1; entry 0 of the palette is transparent black.
    paletteIndex_ = 1;
    setMultiColor();
    setBrushSize(kDefaultBrushSize);
    setTouchEnabled(true);
    return true;
}

void SpriteFloodFill::setMultiColor() { palette_.fill(); }

// The scale changes which pixels the brush covers, so the shape is measured again each time. On a
// phone a size of 2 gives a scale of 0.84. Without a brush sprite the shape just ends up empty.
void SpriteFloodFill::setBrushSize(float size) {
    if (brush_) brush_->setScale(isIphone ? kPhoneBrushFactor * size : size);
    Get_BrushData();
}

// Keeps a slot and the child list in step: the old node is removed before the slot is overwritten,
// as the slot is the only handle to it here. A null node empties the slot.
void SpriteFloodFill::replaceChild(Node*& slot, Node* node, int z) {
    if (slot) removeChild(slot, true);
    slot = node;
    if (node) addChild(node, z);
}

// Draws one node into the target and returns the pixels, or an empty pointer when the read-back
// fails, which callers must test. Pass clear as true for a target that is used again, or what it
// held before mixes into the result; the calls that pass false use a target they have just
// created.
RefPtr<Image> SpriteFloodFill::renderAndRead(RenderTexture* target, Node* node, bool clear) {
    if (clear)
        target->beginWithClear(0, 0, 0, 0);
    else
        target->begin();
    target->visitNode(node);
    target->end();
    Image* image = target->newImage();
    if (!image) {
        engine::log(engine::LogPriority::Warn, kTag, "render texture read-back failed (no renderer)");
        return {};
    }
    // The smart pointer takes its own reference, so the one that came with newImage() is given
    // back; the order matters, as releasing first could destroy the image.
    RefPtr<Image> owned(image);
    image->release();
    return owned;
}

void SpriteFloodFill::Get_BrushData() {
    // Emptied before the early returns, so if measuring fails a stroke stamps nothing rather than
    // an outdated shape.
    brushShape_.clear();
    if (!brush_) return;
    const Rect box = brush_->getBoundingBox();
    const int bw = static_cast<int>(box.size.width);
    const int bh = static_cast<int>(box.size.height);
    if (bw <= 0 || bh <= 0) return;
    RenderTexture* target = RenderTexture::create(bw, bh);
    if (!target) return;
    replaceChild(brushTarget_, target);
    target->setPosition(bw / 2.0f, bh / 2.0f);
    // The brush may have been parked out of sight; it is measured where the target sees it.
    const Vec2 parked = brush_->getPosition();
    // With its anchor at (0, 0) the brush now starts at the target's corner. It must also be
    // visible while drawn; afterwards it is hidden and put back.
    brush_->setPosition(0, 0);
    brush_->setVisible(true);
    const RefPtr<Image> image = renderAndRead(target, brush_, false);
    brush_->setVisible(false);
    brush_->setPosition(parked);
    target->setVisible(false);
    if (image) brushShape_.measure(image->getData(), image->getWidth(), image->getHeight());
}

// Returns the canvas to having no page. The fill goes first because it holds a raw pointer into
// the colour layer's pixels, which must not outlive the layer. The page target goes too, since it
// was created at this page's size. Zero width and height then make the bounds checks refuse every
// point.
void SpriteFloodFill::dropPage() {
    fill_.clearPage();
    for (Node** slot : {&layerSprite_, &pictureSprite_, &snapshotTarget_, &pageTarget_, &linePicture_, &patternSprite_})
        replaceChild(*slot, nullptr);
    if (colourLayer_) colourLayer_->release();
    colourLayer_ = nullptr;
    width_ = 0;
    height_ = 0;
}

bool SpriteFloodFill::createTexture(Sprite* outline, const std::string& file) {
    if (!planes_.isAllocated() || !outline) return false;
    const int w = static_cast<int>(outline->getContentSize().width);
    const int h = static_cast<int>(outline->getContentSize().height);
    // The planes have a fixed size, so a larger page would index past its row or past the end of
    // the plane.
    if (w <= 0 || h <= 0 || w > CanvasPlanes::kMaxWidth || h > CanvasPlanes::kMaxHeight) {
        engine::log(engine::LogPriority::Error, kTag, "page %s of %d x %d refused: the canvas holds at most %d x %d",
                    file.c_str(), w, h, CanvasPlanes::kMaxWidth, CanvasPlanes::kMaxHeight);
        return false;
    }
    // Loaded before the old page is dropped, so a file that cannot be opened leaves the current
    // page as it was.
    Sprite* picture = Sprite::create(file);
    if (!picture) return false;
    dropPage();
    pageFile_ = file;
    const DesignScale scale = designScale();
    outline->setPosition(0, 0);
    outline->setAnchorPoint(Vec2(0, 0));
    outline->setFlippedY(true);

    placeAtOrigin(picture, scale);
    replaceChild(pictureSprite_, picture);
    pictureBox_ = picture->getBoundingBox();

    RenderTexture* snapshot = RenderTexture::create(static_cast<int>(w * scale.sx), static_cast<int>(h * scale.sy));
    if (!snapshot) {
        engine::log(engine::LogPriority::Error, kTag, "page %s: no render texture to read it", file.c_str());
        dropPage();
        return false;
    }
    replaceChild(snapshotTarget_, snapshot);
    snapshot->setPosition(centreOf(pictureBox_));
    const RefPtr<Image> image = renderAndRead(snapshot, picture, false);
    // The planes, the layer and the fill are all indexed by w and h, so a read-back of another
    // size cannot be used.
    if (!image || image->getWidth() != w || image->getHeight() != h) {
        engine::log(engine::LogPriority::Error, kTag, "page %s: no %d x %d picture to colour", file.c_str(), w, h);
        dropPage();
        return false;
    }
    colourLayer_ = Texture2DMutable::create(image->getData(), image->getDataLen(), PixelFormat::RGBA8888, w, h,
                                            Size(static_cast<float>(w), static_cast<float>(h)));
    if (!colourLayer_ || !fill_.setPage(&planes_, colourLayer_->rgbaRow(0), w, h)) {
        engine::log(engine::LogPriority::Error, kTag, "page %s: no memory for its colour layer", file.c_str());
        // The layer has not been retained yet, so the pointer is cleared by hand; otherwise
        // dropPage() would release a reference this canvas does not own.
        colourLayer_ = nullptr;
        dropPage();
        return false;
    }
    // Balanced by the release in dropPage() or in the destructor.
    colourLayer_->retain();
    colourLayer_->apply();
    width_ = w;
    height_ = h;

    for (int y = 0; y < h; ++y) {
        const Color4B* layer = colourLayer_->rgbaRow(y);
        // Alpha 0 marks a point as not painted yet: ChangeColorWithColor and Change_Texture pass
        // over such points. The reset copy gets the same value, so clearTexture returns to this
        // state.
        for (int x = 0; x < w; ++x) planes_.current(x, y) = planes_.initial(x, y) = withAlpha(layer[x], 0);
    }
    Sprite* layerSprite = Sprite::createWithTexture(colourLayer_);
    if (layerSprite) placeAtOrigin(layerSprite, scale);
    replaceChild(layerSprite_, layerSprite);
    for (int y = 0; y < h; ++y) {
        Color4B* layer = colourLayer_->rgbaRow(y);
        for (int x = 0; x < w; ++x) layer[x] = planes_.current(x, y);
    }
    colourLayer_->apply();

    picture->setVisible(false);
    outline->setVisible(false);
    snapshot->setVisible(false);
    paintColour_ = kPagePaint;
    return true;
}

// Created on first use at the page's size and then shared by Change_Picture and Change_Texture,
// which therefore both clear it before drawing. Needs a page, and gives null when the target
// cannot be created.
RenderTexture* SpriteFloodFill::pageTarget() {
    if (!pageTarget_) {
        RenderTexture* target = RenderTexture::create(width_, height_);
        if (!target) return nullptr;
        replaceChild(pageTarget_, target);
    }
    return static_cast<RenderTexture*>(pageTarget_);
}

// Replaces the page's points with a black and white version of a line picture. The overlay is
// optional: it becomes a child of the picture, so it is drawn into the same read-back.
void SpriteFloodFill::Change_Picture(const std::string& picture, const std::string& overlay, Color4B) {
    if (!hasPage()) {
        engine::log(engine::LogPriority::Warn, kTag, "Change_Picture(%s) before a page, ignored", picture.c_str());
        return;
    }
    Sprite* lines = Sprite::create(picture);
    if (!lines) return;
    const DesignScale scale = designScale();
    placeAtOrigin(lines, scale);
    replaceChild(linePicture_, lines);
    if (Sprite* cover = Sprite::create(overlay)) {
        cover->setPosition(lines->getContentSize().width / 2, lines->getContentSize().height / 2);
        cover->setFlippedY(true);
        lines->addChild(cover);
    }
    RenderTexture* target = pageTarget();
    if (!target) return;
    target->setPosition(centreOf(lines->getBoundingBox()));
    target->setVisible(true);
    // Cleared, so that an earlier picture or pattern cannot show through as lines.
    const RefPtr<Image> image = renderAndRead(target, lines, true);
    target->setVisible(false);
    lines->setVisible(false);
    if (!image) return;
    const RefPtr<Texture2DMutable> readBack = wrapPixels(*image);
    if (!readBack) return;
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const Color4B p = readBack->pixelAt(Vec2(static_cast<float>(x), static_cast<float>(y)));
            // Forces each pixel to pure black or pure white, so that soft line edges do not leave
            // greys that the fill's exact colour test would stop at: {90, 90, 90} becomes line,
            // {90, 90, 120} becomes paper.
            const Color4B colour = isDarkerThan(p, kPictureLineLevel) ? kLineColour : kPaperColour;
            writePoint(x, y, colour);
            // The reset copy changes as well, so clearTexture now goes back to this picture and
            // not to the page first loaded.
            planes_.initial(x, y) = colour;
        }
    }
    colourLayer_->apply();
}

// Stores the pattern for later paint and reshades what is already painted. The sprite is needed
// only for the read-back and is hidden again at once.
void SpriteFloodFill::Change_Texture(const std::string& file) {
    if (!hasPage()) {
        engine::log(engine::LogPriority::Warn, kTag, "Change_Texture(%s) before a page, ignored", file.c_str());
        return;
    }
    RenderTexture* target = pageTarget();
    Sprite* pattern = Sprite::create(file);
    if (!target || !pattern) return;
    placeAtOrigin(pattern, designScale());
    replaceChild(patternSprite_, pattern);
    target->setPosition(centreOf(pattern->getBoundingBox()));
    target->setVisible(true);
    const RefPtr<Image> image = renderAndRead(target, pattern, true);
    target->setVisible(false);
    pattern->setVisible(false);
    if (brush_) brush_->setPosition(kBrushParking);
    if (!image) return;
    const RefPtr<Texture2DMutable> readBack = wrapPixels(*image);
    if (!readBack) return;
    for (int y = 0; y < height_; ++y) {
        Color4B* layer = colourLayer_->rgbaRow(y);
        for (int x = 0; x < width_; ++x) {
            const Color4B p = readBack->pixelAt(Vec2(static_cast<float>(x), static_cast<float>(y)));
            planes_.setPattern(x, y, p);
            // Only painted points that are not lines take the new shade: a pattern red of 55 gives
            // alpha 200, and a red of 0 gives full opacity.
            if (layer[x].a != 0 && !isDarkerThan(planes_.current(x, y), kPaintLineLevel))
                layer[x].a = static_cast<uint8_t>(255 - p.r);
        }
    }
    colourLayer_->apply();
}

// Writes one point to both the plane and the layer; changing only one would make the colour tests
// disagree with what is shown. It checks no bounds and uploads nothing, so callers stay inside the
// page and call apply() once after their loop.
void SpriteFloodFill::writePoint(int x, int y, Color4B colour) {
    planes_.current(x, y) = colour;
    colourLayer_->rgbaRow(y)[x] = colour;
}

// Compares red, green and blue only and skips points with alpha 0. The new colour is written as
// given, with its own alpha and without the pattern's shade.
void SpriteFloodFill::ChangeColorWithColor(Color4B from, Color4B to) {
    if (!hasPage()) return;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            if (const Color4B c = planes_.current(x, y); sameRgb(c, from) && c.a != 0) writePoint(x, y, to);
    colourLayer_->apply();
}

void SpriteFloodFill::clearTexture() {
    if (!hasPage()) return;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) writePoint(x, y, planes_.initial(x, y));
    colourLayer_->apply();
}

Color4B SpriteFloodFill::currentColourAt(int x, int y) const {
    if (!planes_.isAllocated() || x < 0 || x >= width_ || y < 0 || y >= height_) return {0, 0, 0, 0};
    return planes_.current(x, y);
}

Color4B SpriteFloodFill::initialColourAt(int x, int y) const {
    if (!planes_.isAllocated() || x < 0 || x >= width_ || y < 0 || y >= height_) return {0, 0, 0, 0};
    return planes_.initial(x, y);
}

Color4B SpriteFloodFill::patternColourAt(int x, int y) const {
    if (!planes_.isAllocated() || x < 0 || x >= width_ || y < 0 || y >= height_) return {0, 0, 0, 0};
    return planes_.pattern(x, y);
}

Color4B SpriteFloodFill::stencilColourAt(int x, int y) const {
    // Checked against the whole canvas and not the page, because the stencil is read over the full
    // canvas and may be larger than the page.
    if (!planes_.isAllocated() || !CanvasPlanes::contains(x, y)) return {0, 0, 0, 0};
    return planes_.stencil(x, y);
}

// --- Tap-to-fill ---------------------------------------------------------------------------

void SpriteFloodFill::fillFromPoint(const Vec2& point, Color4B colour) {
    if (!hasPage()) {
        engine::log(engine::LogPriority::Warn, kTag, "tap before a page, ignored");
        return;
    }
    const Vec2 local = convertToNodeSpace(point);
    const int x = wholeNumber(local.x);
    const int y = wholeNumber(local.y);
    if (x < 0 || x >= width_ || y < 0 || y >= height_) return;
    // Pure black is line, so a tap on it ends here, before the sound is played.
    if (sameRgb(planes_.current(x, y), Color4B{0, 0, 0, 0})) return;
    engine::AudioEngine::getInstance()->playEffect(kFillSound, false, 1.0f, 0.0f, 1.0f);
    // Paint with all channels below 16 would count as line to later strokes, so red is used
    // instead: {10, 10, 10} fills as {255, 0, 0}.
    const Color4B fillColour = isDarkerThan(colour, kPaintLineLevel) ? kRed : colour;
    // The first call paints the seed's own run and leaves it on the stack; drain() then spreads to
    // the rows above and below. It is skipped when the seed is a line or already has the colour.
    if (fill_.floodFillTexture(x, y, fillColour, Eraser_On)) fill_.drain();
    colourLayer_->apply();
}

// Takes a point already in canvas space, unlike fillFromPoint, and paints the seed's run without
// draining the stack. No page check is needed, since the fill refuses a point when it has no page
// or the point lies outside it.
void SpriteFloodFill::floodFillTexture(const Vec2& point, Color4B colour) {
    fill_.floodFillTexture(wholeNumber(point.x), wholeNumber(point.y), colour, Eraser_On);
}

void SpriteFloodFill::update(float) {
    if (fill_.examineRuns(10) > 0 && colourLayer_) colourLayer_->apply();
}

// --- Brush strokes -------------------------------------------------------------------------

Vec2 SpriteFloodFill::canvasPoint(const Vec2& viewPoint) const { return convertToNodeSpace(engine::convertToGL(viewPoint)); }

// While the layer's touch handling is off (a stencil load holds it for the tap delay), the
// touches its owner forwards are ignored.
bool SpriteFloodFill::onTouchesBegan(engine::Touch* touch, engine::Event*) {
    if (!isTouchEnabled()) return false;
    if (touch) touchPoint_ = canvasPoint(touch->getLocationInView());
    return true;
}

// The step between stamps along a stroke, in canvas units. A smaller step gives a smoother line
// but more stamps to paint.
int SpriteFloodFill::stampSpacing() const {
    if (isIphone || brushSize == 3) return 1;
    if (brushSize == 1) return 6;
    return 3;
}

Vec2 SpriteFloodFill::brushHalfSize() const {
    if (!brush_) return {};
    const Rect box = brush_->getBoundingBox();
    return {box.size.width / 2, box.size.height / 2};
}

// Called for every stamp, so the latch limits it to one start per 0.4 seconds; ChotliSFXManage
// opens the latch again. A small square around the touch must meet the picture, so strokes beside
// it are silent.
void SpriteFloodFill::startPaintSound() {
    if (paintSoundLatch_) return;
    const DesignScale scale = designScale();
    if (!Rect(touchPoint_.x, touchPoint_.y, 5 * scale.sx, 5 * scale.sy).intersectsRect(pictureBox_)) return;
    paintSoundId_ = engine::AudioEngine::getInstance()->playEffect(kPaintSound, false, 1.0f, 0.0f, 1.0f);
    paintSoundLatch_ = true;
    scheduleOnce(&SpriteFloodFill::ChotliSFXManage, kPaintSoundPause);
}

void SpriteFloodFill::ChotliSFXManage(float) { paintSoundLatch_ = false; }

void SpriteFloodFill::onTouchesMoved(engine::Touch* touch, engine::Event*) {
    if (!touch || !isTouchEnabled()) return;
    touchPoint_ = canvasPoint(touch->getLocationInView());
    strokeStart_ = canvasPoint(touch->getPreviousLocationInView());
    if (Selected_Section != 2 || !drawingEnabled_ || isPaintImage || photo_fream_true || !hasPage()) return;
    strokeEnd_ = touchPoint_;
    const float d = strokeStart_.distance(strokeEnd_);
    // Also keeps the division by d below away from zero; a shorter move paints nothing here.
    if (d > 1) {
        const int steps = static_cast<int>(d);
        const int spacing = stampSpacing();
        // For a move of 10.5 units with a spacing of 3, stamps fall 0, 3, 6 and 9 units from the
        // start.
        for (int i = 0; i < steps; i += spacing) {
            // The shade advances when i is a multiple of 10, which includes the first stamp of
            // each move. With a spacing of 3 or 6 that next happens at i = 30, and with a spacing
            // of 1 at i = 10.
            if (i % 10 == 0 && ++paletteIndex_ > kStrokePaletteWrap) paletteIndex_ = 1;
            startPaintSound();
            // The brush shape is measured from its corner, so half its size is taken off to centre
            // the stamp on the stroke.
            stampPosition_ = strokeStart_ + (strokeEnd_ - strokeStart_) * (static_cast<float>(i) / d) - brushHalfSize();
            paintStamp(stampPosition_, true);
        }
    }
    strokeStart_ = strokeEnd_;
    // One upload for the whole move, after all its stamps.
    colourLayer_->apply();
}

void SpriteFloodFill::onTouchesEnded(engine::Touch* touch, engine::Event*) {
    // The painting sound stops even while touches are ignored: a stroke cut short by a stencil
    // load must not leave it playing.
    engine::AudioEngine::getInstance()->stopEffect(paintSoundId_);
    if (!isTouchEnabled()) return;
    if (touch) touchPoint_ = canvasPoint(touch->getLocationInView());
    if (Selected_Section != 2 || !drawingEnabled_ || !hasPage()) return;
    // Gives a tap without movement its one stamp, and closes a stroke at the point where the
    // finger lifted.
    paintStamp(touchPoint_ - brushHalfSize(), false);
    colourLayer_->apply();
    // Kept inside the filled shades, which the stroke's own wrap alone does not do.
    paletteIndex_ += 3;
    // Taps alone take the index from 1190 through 1193, 1196 and 1199 back to 1, because 1202 is
    // past the last filled entry, 1200.
    if (paletteIndex_ > RainbowPalette::kLastFilled) paletteIndex_ = 1;
}

// Copies the measured brush onto the page with its corner at position. A column without bright
// rows has first row -1 and count 0, so its inner loop does not run. Each point is checked against
// the page, which lets a stamp hang over an edge.
void SpriteFloodFill::paintStamp(const Vec2& position, bool logLines) {
    for (int c = 0; c < brushShape_.columns(); ++c) {
        const int first = brushShape_.firstRow(c);
        for (int r = first; r < first + brushShape_.rowCount(c); ++r) {
            const int px = wholeNumber(position.x + static_cast<float>(c));
            const int py = wholeNumber(position.y + static_cast<float>(r));
            if (px >= 0 && px < width_ && py >= 0 && py < height_) paintPoint(px, py, logLines);
        }
    }
}

void SpriteFloodFill::paintPoint(int x, int y, bool logLines) {
    const Color4B current = planes_.current(x, y);
    // Lines are left alone, so a stroke may cross an outline without erasing it.
    if (isDarkerThan(current, kPaintLineLevel)) {
        if (logLines) engine::log(engine::LogPriority::Debug, kTag, "RGB_MAIN");
        return;
    }
    // The pattern's red lowers the opacity: a red of 55 gives 200, and no pattern gives 255.
    const auto shade = static_cast<uint8_t>(255 - planes_.pattern(x, y).r);
    if (!isMultiColorOn) {
        // Neighbouring stamps overlap, so many points already have the paint's colour and need no
        // second write.
        if (sameRgb(current, paintColour_)) return;
        // A transparent paint stays transparent; any other takes the pattern's shade.
        writePoint(x, y, paintColour_.a != 0 ? withAlpha(paintColour_, shade) : paintColour_);
        return;
    }
    // The index changes only between stamps, so all points of one stamp share a shade.
    writePoint(x, y, withAlpha(palette_.at(paletteIndex_), shade));
}

// --- Stencil -------------------------------------------------------------------------------

void SpriteFloodFill::ReadStencilData(const std::string& file, float scale, const Vec2&) {
    // Removes the stencil sprite of the previous load, found by its tag; this happens even if the
    // new file cannot be opened.
    removeChildByTag(kStencilTag, true);
    Sprite* stencil = Sprite::create(file);
    if (!stencil) return;
    const float w = My_ScreenSize.width;
    const float h = My_ScreenSize.height;
    stencil->setScale(scale);
    stencil->setPosition(w / 2, h / 2);
    stencil->setTag(kStencilTag);
    stencil->setFlippedY(true);
    addChild(stencil);
    RenderTexture* target = RenderTexture::create(static_cast<int>(w), static_cast<int>(h));
    if (target) {
        replaceChild(stencilTarget_, target);
        target->setPosition(w / 2, h / 2);
        target->setVisible(true);
        stencil->setVisible(true);
        const RefPtr<Image> image = renderAndRead(target, stencil, false);
        if (image) {
            const RefPtr<Texture2DMutable> readBack = wrapPixels(*image);
            const Rect box = stencil->getBoundingBox();
            // A failed wrap makes readBack null, which ends this loop before its first pixel. The
            // box may reach past the canvas, so each point is checked before it is stored.
            for (int y = static_cast<int>(box.getMinY()); readBack && y < box.getMaxY(); ++y)
                for (int x = static_cast<int>(box.getMinX()); x < box.getMaxX(); ++x)
                    if (CanvasPlanes::contains(x, y))
                        planes_.stencil(x, y) = readBack->pixelAt(Vec2(static_cast<float>(x), static_cast<float>(y)));
        }
        target->setVisible(false);
    }
    stencil->setVisible(false);
    TouchOff();
    // A pending TouchOn from an earlier load is cancelled, so that the full delay counts from the
    // latest one.
    unschedule(&SpriteFloodFill::TouchOn);
    scheduleOnce(&SpriteFloodFill::TouchOn, tapDelay_);
}

void SpriteFloodFill::setStencilPoint(const Vec2& point, const Rect& rect) {
    // The landscape scale, whatever the screen's shape.
    const DesignScale scale{My_ScreenSize.width / kDesignSize.width, My_ScreenSize.height / kDesignSize.height};
    stencilPoint_ = point;
    stencilRect_ = Rect(rect.origin.x + 5 * scale.sx, rect.origin.y + 5 * scale.sx, rect.size.width - 10 * scale.sx,
                        rect.size.height - 5 * scale.sx);
    // The offsets measure how far the stencil has moved from its scaled home of (384, 512): at
    // scale 1 a point of (400, 500) gives 16 and -12.
    if (point.x < 384 || point.x > 384 * scale.sx) stencilOffsetX_ = static_cast<int>(point.x - 384 * scale.sx);
    if (point.y != 512 * scale.sy) stencilOffsetY_ = static_cast<int>(point.y - 512 * scale.sy);
}

// Inside the stencil's rectangle the offset is taken off first, because the plane was read with
// the stencil centred: with offsets 16 and -12, point (100, 100) looks up (84, 112). Points
// outside the rectangle are looked up as they are. A strip below the rectangle's maximum y is
// refused in any case.
bool SpriteFloodFill::isDrawInsideStencil(int x, int y) {
    int offsetX = 0;
    int offsetY = 0;
    if (stencilRect_.containsPoint(Vec2(static_cast<float>(x), static_cast<float>(y)))) {
        insideStencil_ = 1;
        offsetX = stencilOffsetX_;
        offsetY = stencilOffsetY_;
    }
    return checkStencilCondition(x - offsetX, y - offsetY) &&
           static_cast<float>(y) < stencilRect_.getMaxY() - 30 * designScale().sy;
}

// True where the plane holds transparent black, meaning no stencil pixel there, and insideStencil_
// is set. Points off the canvas give false, which keeps the shifted coordinates from
// isDrawInsideStencil within the plane.
bool SpriteFloodFill::checkStencilCondition(int x, int y) {
    if (!planes_.isAllocated() || !CanvasPlanes::contains(x, y)) return false;
    return planes_.stencil(x, y) == Color4B{0, 0, 0, 0} && insideStencil_ != 0;
}

void SpriteFloodFill::TouchOff() { setTouchEnabled(false); }

void SpriteFloodFill::TouchOn(float) { setTouchEnabled(true); }
