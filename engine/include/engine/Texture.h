#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {

// Decoded RGBA8888 pixels, top row first, from a PNG or a TIFF (known by their signatures).
class Image : public Ref {
public:
    static Image* create();
    bool init() { return true; }
    bool initWithImageFile(const std::string& path);
    bool initWithImageData(const uint8_t* data, size_t length);
    bool initWithRawData(const uint8_t* rgba, int width, int height);
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    const uint8_t* getData() const { return pixels_.data(); }
    uint8_t* getData() { return pixels_.data(); }
    size_t getDataLen() const { return pixels_.size(); }
    // PNG with alpha.
    bool saveToFile(const std::string& path) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
};

enum class PixelFormat { RGBA8888, RGB565, RGBA4444, RGB5A1, A8 };
int bytesPerPixel(PixelFormat format);
// The largest side of a texture or render target, in pixels.
inline constexpr int kMaxTextureSide = 16384;

// Pixels in their own format; the renderer uploads them when first drawn and again after each
// change (the version counts changes). A texture loaded from a file lets its pixels go once a
// renderer holds them and reads the file again if one needs them later; a texture made from
// pixels in memory, or edited in place, keeps them.
class Texture2D : public Ref {
public:
    static Texture2D* create();
    ~Texture2D() override;
    bool init() { return true; }
    bool initWithImage(const Image* image);
    bool initWithData(const void* data, size_t length, PixelFormat format, int pixelsWide, int pixelsHigh,
                      const Size& contentSize);
    // Replace the pixel buffer's contents and mark it for re-upload.
    bool updateWithData(const void* data, size_t length);
    // Mark the buffer changed after editing it in place through getPixels().
    void markDirty() {
        keepsPixels_ = true;
        ++version_;
    }

    int getPixelsWide() const { return pixelsWide_; }
    int getPixelsHigh() const { return pixelsHigh_; }
    const Size& getContentSize() const { return contentSize_; }
    PixelFormat getPixelFormat() const { return format_; }
    // The pixels held in memory: empty once a texture loaded from a file has been uploaded.
    const std::vector<uint8_t>& getPixels() const { return pixels_; }
    // For editing in place; markDirty() afterwards (the texture then keeps its pixels).
    std::vector<uint8_t>& getPixels() { return pixels_; }
    uint64_t getVersion() const { return version_; }
    const std::string& getPath() const { return path_; }
    void setPath(std::string path) { path_ = std::move(path); }
    // The pixels as RGBA8888, for upload and read-back; empty when they were let go.
    std::vector<uint8_t> toRGBA8888() const;
    bool keepsPixels() const { return keepsPixels_ || path_.empty(); }

    // For renderers: the pixels to upload (read from the file again when they were let go;
    // false, logged, when they cannot be had), and the upload done, after which a texture that
    // need not keep its pixels lets them go. Neither changes what the texture shows.
    bool preparePixelsForUpload() const;
    void uploaded() const;

protected:
    // For textures whose pixels are edited in place through a pointer of their own.
    void keepPixelsInMemory() { keepsPixels_ = true; }

private:
    size_t byteCount() const;

    int pixelsWide_ = 0;
    int pixelsHigh_ = 0;
    Size contentSize_;
    PixelFormat format_ = PixelFormat::RGBA8888;
    mutable std::vector<uint8_t> pixels_;   // mutable: a cache of what the file holds, see uploaded()
    uint64_t version_ = 1;
    std::string path_;
    bool keepsPixels_ = false;
};

// One texture per file name.
class TextureCache {
public:
    static TextureCache* getInstance();
    // A missing or undecodable file logs one line naming it and gives null.
    Texture2D* addImage(const std::string& file);
    Texture2D* addImage(Image* image, const std::string& key);
    Texture2D* getTextureForKey(const std::string& key) const;
    // Drops every texture that nothing but the cache holds.
    void removeUnusedTextures();
    // Forgets all; nodes keep theirs and later loads load again.
    void removeAllTextures();
    size_t getTextureCount() const { return textures_.size(); }

private:
    std::map<std::string, Texture2D*> textures_;   // retained
};

} // namespace engine
