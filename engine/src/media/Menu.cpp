#include "engine/Menu.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"

namespace engine {

Menu* Menu::create() { return createWithArray({}); }

Menu* Menu::create(std::initializer_list<MenuItem*> items) { return createWithArray(std::vector<MenuItem*>(items)); }

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    Menu* menu = createAutoreleased<Menu>();
    if (!menu) return nullptr;
    // A null ends the list, as in the old variadic form.
    for (MenuItem* item : items) {
        if (!item) break;
        menu->addChild(item);
    }
    return menu;
}

bool Menu::init() {
    if (!Layer::init()) return false;
    // Its origin sits at the centre of the window until the game places it.
    const Size window = Director::getInstance()->getWinSize();
    setPosition(Vec2(window.width / 2, window.height / 2));
    return true;
}

Menu::~Menu() { dropListener(); }

void Menu::onEnter() {
    Layer::onEnter();
    if (listener_) return;
    listener_ = EventListenerTouchOneByOne::create();
    listener_->retain();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* touch, Event*) { return touchBegan(touch); };
    listener_->onTouchMoved = [this](Touch* touch, Event*) { touchMoved(touch); };
    listener_->onTouchEnded = [this](Touch* touch, Event*) { touchEnded(touch); };
    listener_->onTouchCancelled = [this](Touch*, Event*) { touchCancelled(); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_, this);
}

// Off the stage its listener hears no more of a held touch, so the item is let go now;
// otherwise the menu, put back, would wait for that touch's end and claim nothing again.
void Menu::onExit() {
    touchCancelled();
    Layer::onExit();
}

void Menu::cleanup() {
    touchCancelled();
    dropListener();
    Layer::cleanup();
}

void Menu::dropListener() {
    if (!listener_) return;
    Director::getInstance()->getEventDispatcher()->removeEventListener(listener_);
    listener_->release();
    listener_ = nullptr;
}

bool Menu::reachable() const {
    if (!enabled_) return false;
    for (const Node* node = this; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

MenuItem* Menu::itemForTouch(const Touch* touch) const {
    const Vec2 location = touch->getLocation();
    // Topmost first: the reverse of the drawing order.
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() && item->containsWorldPoint(location)) return item;
    }
    return nullptr;
}

void Menu::hold(MenuItem* item) {
    if (item == held_) return;
    if (held_) {
        held_->unselected();
        held_->release();
    }
    held_ = item;
    if (held_) {
        held_->retain();
        held_->selected();
    }
}

bool Menu::touchBegan(Touch* touch) {
    if (held_ || !reachable()) return false;
    MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    hold(item);
    return true;
}

void Menu::touchMoved(Touch* touch) { hold(itemForTouch(touch)); }

void Menu::touchEnded(Touch* touch) {
    RefPtr<Menu> keep(this);
    hold(reachable() ? itemForTouch(touch) : nullptr);
    RefPtr<MenuItem> item(held_);
    hold(nullptr);
    if (item) item->activate();
}

void Menu::touchCancelled() { hold(nullptr); }

} // namespace engine
