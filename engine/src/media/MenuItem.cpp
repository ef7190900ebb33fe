#include "engine/Menu.h"

namespace engine {

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The callback may remove the item (or its whole screen); it lives until the call returns.
    RefPtr<MenuItem> keep(this);
    const Callback callback = callback_;
    callback(this);
}

void MenuItem::selected() { selected_ = true; }

void MenuItem::unselected() { selected_ = false; }

void MenuItem::setEnabled(bool enabled) { enabled_ = enabled; }

Rect MenuItem::rect() const {
    return transformRect(Rect(0, 0, contentSize_.width, contentSize_.height), getNodeToWorldTransform());
}

bool MenuItem::containsWorldPoint(Vec2 worldPoint) const {
    const AffineTransform toWorld = getNodeToWorldTransform();
    if (toWorld.determinant() == 0) return false;   // scale 0 here or above: nothing to hit
    const Vec2 local = toWorld.inverted().apply(worldPoint);
    return Rect(0, 0, contentSize_.width, contentSize_.height).containsPoint(local);
}

} // namespace engine
