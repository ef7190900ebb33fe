/*
 * Writes a canvas as an RGBA TIFF through libtiff, one scanline at a time, in the byte order,
 * compression and alpha form the caller picks.
 */
#include "TiffFile.h"

#include <tiffio.h>

#include <cstdint>
#include <vector>

#include "Canvas.h"

namespace assetgen {

namespace {

// Adding 127 rounds to nearest: 150 at alpha 100 is 58.8 and gives 59, where plain division would
// give 58. Alpha 255 leaves a channel unchanged.
uint8_t premultiplied(uint8_t channel, uint8_t alpha) {
    return static_cast<uint8_t>((channel * alpha + 127) / 255);
}

std::vector<uint8_t> rowOf(const Canvas& canvas, int y, bool associatedAlpha) {
    std::vector<uint8_t> row;
    for (int x = 0; x < canvas.width(); ++x) {
        const Rgba c = canvas.at(x, y);
        if (associatedAlpha) row.insert(row.end(), {premultiplied(c.r, c.a), premultiplied(c.g, c.a), premultiplied(c.b, c.a), c.a});
        else row.insert(row.end(), {c.r, c.g, c.b, c.a});
    }
    return row;
}

} // namespace

bool saveTiff(const Canvas& canvas, const std::string& path, const TiffForm& form) {
    // For libtiff the second letter is the byte order, big or little endian, not a binary mode.
    TIFF* tiff = TIFFOpen(path.c_str(), form.bigEndian ? "wb" : "wl");
    if (!tiff) return false;
    // Must agree with what rowOf does to the colours, or readers would apply alpha twice or not at
    // all.
    const uint16_t alpha[] = {static_cast<uint16_t>(form.associatedAlpha ? EXTRASAMPLE_ASSOCALPHA : EXTRASAMPLE_UNASSALPHA)};
    // The layout has to be set before the first scanline. The chain stops at the first refused
    // tag, and then no row is written.
    bool ok = TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(canvas.width())) &&
              TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(canvas.height())) &&
              TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8) && TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 4) &&
              TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, alpha) &&
              TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB) &&
              TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
              TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT) &&
              TIFFSetField(tiff, TIFFTAG_COMPRESSION, form.lzw ? COMPRESSION_LZW : COMPRESSION_NONE) &&
              TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, static_cast<uint32_t>(canvas.height()));
    for (int y = 0; ok && y < canvas.height(); ++y) {
        std::vector<uint8_t> row = rowOf(canvas, y, form.associatedAlpha);
        ok = TIFFWriteScanline(tiff, row.data(), static_cast<uint32_t>(y), 0) == 1;
    }
    // Runs after a failure too, to release the handle; a partial file may then remain at the path.
    TIFFClose(tiff);
    return ok;
}

} // namespace assetgen
