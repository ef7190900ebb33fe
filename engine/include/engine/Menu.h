#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/Layer.h"

namespace engine {

class Sprite;
class SpriteFrame;
class EventListenerTouchOneByOne;

class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref*)>;
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }
    void setCallback(Callback callback) { callback_ = std::move(callback); }
    bool hasCallback() const { return static_cast<bool>(callback_); }
    // The item's box in world space.
    Rect rect() const;
    // Whether a touch at this point hits the item (rotation taken into account; nothing hits an
    // item drawn at scale 0).
    bool containsWorldPoint(Vec2 worldPoint) const;

protected:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

// A button of three pictures: normal, selected (while held) and disabled.
class MenuItemImage : public MenuItem {
public:
    static MenuItemImage* create(const std::string& normal, const std::string& selected, Callback callback = {});
    static MenuItemImage* create(const std::string& normal, const std::string& selected, const std::string& disabled,
                                 Callback callback = {});
    bool initWithFiles(const std::string& normal, const std::string& selected, const std::string& disabled,
                       Callback callback);

    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return selectedImage_; }
    Node* getDisabledImage() const { return disabled_; }
    void setNormalSpriteFrame(SpriteFrame* frame);
    void setSelectedSpriteFrame(SpriteFrame* frame);
    void setDisabledSpriteFrame(SpriteFrame* frame);

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    // The item is drawn as its pictures: fading or tinting it fades or tints them.
    void setOpacity(uint8_t opacity) override;
    void setColor(const Color3B& color) override;

private:
    void replaceImage(Node*& slot, Node* image);
    void updateImagesVisibility();
    Node* normal_ = nullptr;          // children
    Node* selectedImage_ = nullptr;
    Node* disabled_ = nullptr;
};

// Holds items and turns touches into their callbacks. It claims a touch only when it and its
// ancestors are visible and enabled and an enabled, visible item of non-zero scale contains the
// point; a claimed touch is swallowed. The callback runs when the touch ends on the held item.
class Menu : public Layer {
public:
    static Menu* create();
    static Menu* create(std::initializer_list<MenuItem*> items);
    // Items, optionally ending with a null (the old terminated list).
    template <class... I>
    static Menu* create(MenuItem* first, I... rest) {
        return create({first, static_cast<MenuItem*>(rest)...});
    }
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    ~Menu() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void cleanup() override;

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

private:
    bool touchBegan(Touch* touch);
    void touchMoved(Touch* touch);
    void touchEnded(Touch* touch);
    void touchCancelled();
    MenuItem* itemForTouch(const Touch* touch) const;
    bool reachable() const;
    void hold(MenuItem* item);
    void dropListener();

    bool enabled_ = true;
    MenuItem* held_ = nullptr;   // retained while held
    EventListenerTouchOneByOne* listener_ = nullptr;
};

} // namespace engine
