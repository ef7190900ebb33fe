#pragma once

#include <string>

namespace assetgen {

class Canvas;

// How a TIFF is laid out: the forms particle designers export, for the engine's tests.
struct TiffForm {
    bool bigEndian = false;
    bool lzw = false;
    bool associatedAlpha = false;   // colours stored premultiplied by their alpha
};

// One strip of 8-bit RGBA, top row first.
bool saveTiff(const Canvas& canvas, const std::string& path, const TiffForm& form);

} // namespace assetgen
