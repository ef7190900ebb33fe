#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Texture.h"

// A texture whose pixels are edited in memory, pixel by pixel, and sent to the GPU again in one
// go by apply(). The pixel buffer is the engine texture's own, so there is one copy and one owner.
class Texture2DMutable : public engine::Texture2D {
public:
    // Copies `length` bytes of `data`; null when the engine texture refuses them.
    static Texture2DMutable* create(const void* data, size_t length, engine::PixelFormat format, int pixelsWide,
                                    int pixelsHigh, const engine::Size& contentSize);
    ~Texture2DMutable() override;

    bool initWithData(const void* data, size_t length, engine::PixelFormat format, int pixelsWide, int pixelsHigh,
                      const engine::Size& contentSize);

    // Transparent black outside the content area or before there are pixels.
    engine::Color4B pixelAt(const engine::Vec2& point) const;
    // False outside the content area or before there are pixels.
    bool setPixelAt(const engine::Vec2& point, engine::Color4B colour);
    void fill(engine::Color4B colour);
    // This texture's point (x, y) takes the source's pixel at (x, y), written at (x, y) + offset.
    void copy(const Texture2DMutable& source, const engine::Vec2& offset);
    // A plain texture over a copy of the pixels, or, with keepData, a mutable one.
    engine::RefPtr<engine::Texture2D> copyMutable(bool keepData) const;
    engine::RefPtr<engine::Texture2D> copy() const { return copyMutable(true); }

    // Sends the whole buffer to the GPU again.
    void apply();
    // Refused: a mutable texture cannot be rebuilt from a file.
    void restore();

    virtual void* getTexData();
    // Replaces the pixels; the length must be the buffer's.
    virtual bool setTexData(const void* data, size_t length);
    void Reset_PixelFormat();
    static std::vector<uint8_t> keepData(const void* data, size_t length);
    void releaseData(void* data);
    void Reset_Size();

    bool isDirty() const { return dirty_; }
    int getBytesPerPixel() const { return bytesPerPixel_; }
    bool hasData() const { return data_ != nullptr; }
    // RGBA8888 only: the pixel row y as colours, for loops that already know their bounds.
    engine::Color4B* rgbaRow(int y);

private:
    // The buffer offset of a point, or -1 when it has no pixel.
    ptrdiff_t offsetOf(const engine::Vec2& point) const;

    uint8_t* data_ = nullptr;   // the engine texture's pixel storage
    engine::Size contentSize_;
    engine::PixelFormat pixelFormat_ = engine::PixelFormat::RGBA8888;
    int bytesPerPixel_ = 0;
    bool dirty_ = false;
};
