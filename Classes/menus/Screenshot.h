#pragma once

namespace engine {
class Node;
}

// Draws `node` with its children, as they are now, into a 1024 x 768 picture and saves it as
// the share sheet's "Image_Save.png" in the writable folder, replacing an older one. False
// (logged) when the new file was not written, so that nobody offers a stale or missing picture.
bool saveScreenshot(engine::Node* node);
