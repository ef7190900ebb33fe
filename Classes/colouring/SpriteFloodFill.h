#pragma once

#include <string>

#include "colouring/BrushShape.h"
#include "colouring/CanvasPlanes.h"
#include "colouring/RainbowPalette.h"
#include "colouring/ScanlineFill.h"
#include "engine/Event.h"
#include "engine/Layer.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {
class Image;
class RenderTexture;
class Scene;
class Sprite;
} // namespace engine

class Texture2DMutable;

// A colouring page: a line picture whose pixels live in memory, coloured by tap-to-fill and by
// brush strokes and uploaded again after each change. Its owner creates it, loads a page and
// forwards taps and touches; it binds no listener of its own.
class SpriteFloodFill : public engine::Layer {
public:
    static SpriteFloodFill* create();
    static engine::Scene* scene();
    ~SpriteFloodFill() override;
    bool init() override;

    // Page set-up.
    void setMultiColor();
    void setBrushSize(float size);
    void Get_BrushData();
    // The page from an outline (only measured) and a picture; false when refused.
    bool createTexture(engine::Sprite* outline, const std::string& file);
    void Change_Picture(const std::string& picture, const std::string& overlay, engine::Color4B colour);
    void Change_Texture(const std::string& file);
    void change_color(engine::Color4B colour) { paintColour_ = colour; }
    void ChangeColorWithColor(engine::Color4B from, engine::Color4B to);
    void clearTexture();

    // Tap-to-fill; the point is in world coordinates.
    void fillFromPoint(const engine::Vec2& point, engine::Color4B colour);
    void floodFillTexture(const engine::Vec2& point, engine::Color4B colour);
    void prepareFill() { fill_.prepareFill(); }
    void linearFillFromX(int x, int y, engine::Color4B colour) { fill_.linearFillFromX(x, y, colour); }
    static bool checkPixel(engine::Color4B colour, engine::Color4B seed) {
        return ScanlineFill::checkPixel(colour, seed);
    }
    // Never scheduled by the canvas itself: works through ten runs left on the stack.
    void update(float dt) override;

    // Brush strokes.
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event);
    void onTouchesMoved(engine::Touch* touch, engine::Event* event);
    void onTouchesEnded(engine::Touch* touch, engine::Event* event);
    void ChotliSFXManage(float dt = 0);
    void setEnabledDrawing(bool enabled) { drawingEnabled_ = enabled; }

    // Stencil.
    void ReadStencilData(const std::string& file, float scale, const engine::Vec2& position);
    void setStencilPoint(const engine::Vec2& point, const engine::Rect& rect);
    bool isDrawInsideStencil(int x, int y);
    bool checkStencilCondition(int x, int y);
    void isStencilEnabled(bool enabled) { stencilEnabled_ = enabled; }
    void TouchOff();
    void TouchOn(float dt = 0);
    void setTapDelay(float seconds) { tapDelay_ = seconds; }

    // What the owner and the tests look at.
    bool hasPage() const { return colourLayer_ != nullptr; }
    int getPictureWidth() const { return width_; }
    int getPictureHeight() const { return height_; }
    Texture2DMutable* getColourLayer() const { return colourLayer_; }
    engine::Color4B currentColourAt(int x, int y) const;
    engine::Color4B initialColourAt(int x, int y) const;
    engine::Color4B patternColourAt(int x, int y) const;
    engine::Color4B stencilColourAt(int x, int y) const;
    engine::Color4B paletteColour(int index) const { return palette_.at(index); }
    int getPaletteIndex() const { return paletteIndex_; }
    const BrushShape& getBrushShape() const { return brushShape_; }
    engine::Sprite* getBrushSprite() const { return brush_; }
    engine::Color4B getPaintColour() const { return paintColour_; }
    const engine::Rect& getPictureBoundingBox() const { return pictureBox_; }
    const engine::Rect& getStencilRect() const { return stencilRect_; }
    bool isPaintSoundLatched() const { return paintSoundLatch_; }
    unsigned getPaintSoundId() const { return paintSoundId_; }

private:
    engine::Vec2 canvasPoint(const engine::Vec2& viewPoint) const;
    void dropPage();
    engine::RenderTexture* pageTarget();
    // Renders `node` into `target` (optionally cleared to transparent) and reads it back.
    static engine::RefPtr<engine::Image> renderAndRead(engine::RenderTexture* target, engine::Node* node, bool clear);
    void replaceChild(engine::Node*& slot, engine::Node* node, int z = 0);
    void startPaintSound();
    int stampSpacing() const;
    engine::Vec2 brushHalfSize() const;
    void paintStamp(const engine::Vec2& position, bool logLines);
    void paintPoint(int x, int y, bool logLines);
    void writePoint(int x, int y, engine::Color4B colour);

    CanvasPlanes planes_;
    int width_ = 0;
    int height_ = 0;
    std::string pageFile_;
    Texture2DMutable* colourLayer_ = nullptr;   // retained
    engine::Node* layerSprite_ = nullptr;        // children of this layer, borrowed
    engine::Node* pictureSprite_ = nullptr;
    engine::Node* snapshotTarget_ = nullptr;
    engine::Node* pageTarget_ = nullptr;
    engine::Node* linePicture_ = nullptr;
    engine::Node* patternSprite_ = nullptr;
    engine::Node* brushTarget_ = nullptr;
    engine::Node* stencilTarget_ = nullptr;
    engine::Sprite* brush_ = nullptr;
    engine::Rect pictureBox_;

    engine::Color4B paintColour_{255, 50, 50, 255};
    RainbowPalette palette_;
    int paletteIndex_ = 1;
    BrushShape brushShape_;
    ScanlineFill fill_;

    engine::Vec2 touchPoint_;
    engine::Vec2 strokeStart_;
    engine::Vec2 strokeEnd_;
    engine::Vec2 stampPosition_;
    bool drawingEnabled_ = false;
    bool paintSoundLatch_ = false;
    unsigned paintSoundId_ = 0;

    engine::Vec2 stencilPoint_;
    engine::Rect stencilRect_;
    int stencilOffsetX_ = 0;
    int stencilOffsetY_ = 0;
    int insideStencil_ = 0;
    bool stencilEnabled_ = false;
    float tapDelay_ = 0;
};
