/*
 * Builds a menu item from up to three child pictures, for the normal, selected and disabled
 * states. The image setters go through replaceImage, which swaps one slot and gives the new child
 * the item's present look. State changes are stored by MenuItem first; updateImagesVisibility then
 * reads enabled_ and selected_ and leaves one picture visible.
 */
#include "engine/Menu.h"
#include "engine/Sprite.h"

namespace engine {

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected, Callback callback) {
    return create(normal, selected, "", std::move(callback));
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, Callback callback) {
    auto* item = new (std::nothrow) MenuItemImage();
    if (!item) return nullptr;
    // Until autorelease below, the raw pointer is the one hold on the item, so a failed init has
    // to delete it here.
    if (!item->initWithFiles(normal, selected, disabled, std::move(callback))) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool MenuItemImage::initWithFiles(const std::string& normal, const std::string& selected, const std::string& disabled,
                                  Callback callback) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    callback_ = std::move(callback);
    // A picture that cannot be loaded was logged by the loader; the item stays, without it.
    if (!normal.empty()) setNormalImage(Sprite::create(normal));
    if (!selected.empty()) setSelectedImage(Sprite::create(selected));
    if (!disabled.empty()) setDisabledImage(Sprite::create(disabled));
    return true;
}

// Takes the slot by reference so one routine serves all three members. The slot is a plain pointer
// and the child list keeps the image alive; after removeChild the old pointer may dangle, so it is
// overwritten before updateImagesVisibility walks the slots. A null image just empties the slot.
void MenuItemImage::replaceImage(Node*& slot, Node* image) {
    if (image == slot) return;
    if (slot) removeChild(slot, true);
    slot = image;
    if (image) {
        // With anchor and position both at zero, the picture's lower left corner lies on the
        // item's origin, where the hit rectangle of containsWorldPoint also starts.
        image->setAnchorPoint(Vec2(0, 0));
        image->setPosition(Vec2(0, 0));
        // The setters below reach only pictures already in a slot, so a late arrival copies the
        // current opacity and colour here.
        image->setOpacity(opacity_);
        image->setColor(color_);
        addChild(image);
    }
    updateImagesVisibility();
}

void MenuItemImage::setNormalImage(Node* image) {
    replaceImage(normal_, image);
    // Only the normal picture sets the touch area. This runs even when replaceImage returned
    // early, so a sprite that changed its frame in place is measured again.
    setContentSize(normal_ ? normal_->getContentSize() : Size());
}

void MenuItemImage::setSelectedImage(Node* image) { replaceImage(selectedImage_, image); }

void MenuItemImage::setDisabledImage(Node* image) { replaceImage(disabled_, image); }

namespace {

// Reuses the slot's node when it is a Sprite; an empty slot or another kind of node gets a new
// sprite, which replaceImage then swaps in.
Node* spriteFor(Node* current, SpriteFrame* frame) {
    if (auto* sprite = dynamic_cast<Sprite*>(current)) {
        sprite->setSpriteFrame(frame);
        return sprite;
    }
    return Sprite::createWithSpriteFrame(frame);
}

} // namespace

void MenuItemImage::setNormalSpriteFrame(SpriteFrame* frame) {
    // A null frame leaves the present picture alone, whereas setNormalImage with null removes it.
    if (frame) setNormalImage(spriteFor(normal_, frame));
}

void MenuItemImage::setSelectedSpriteFrame(SpriteFrame* frame) {
    if (frame) setSelectedImage(spriteFor(selectedImage_, frame));
}

void MenuItemImage::setDisabledSpriteFrame(SpriteFrame* frame) {
    if (frame) setDisabledImage(spriteFor(disabled_, frame));
}

void MenuItemImage::selected() {
    // The base call comes first because updateImagesVisibility reads the flag it sets.
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemImage::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemImage::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

void MenuItemImage::setOpacity(uint8_t opacity) {
    MenuItem::setOpacity(opacity);
    for (Node* image : {normal_, selectedImage_, disabled_})
        if (image) image->setOpacity(opacity);
}

void MenuItemImage::setColor(const Color3B& color) {
    MenuItem::setColor(color);
    for (Node* image : {normal_, selectedImage_, disabled_})
        if (image) image->setColor(color);
}

// One picture shows at a time: disabled (when there is one) while disabled, selected (when there
// is one) while held, normal otherwise.
void MenuItemImage::updateImagesVisibility() {
    // Normal is the fallback: a disabled item without a disabled picture shows it, even if
    // selected_ is still set.
    Node* shown = normal_;
    if (!enabled_ && disabled_) shown = disabled_;
    else if (enabled_ && selected_ && selectedImage_) shown = selectedImage_;
    for (Node* image : {normal_, selectedImage_, disabled_})
        if (image) image->setVisible(image == shown);
}

} // namespace engine
