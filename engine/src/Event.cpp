#include "engine/Event.h"

#include "engine/Director.h"

namespace engine {

Touch::Touch(int id, Vec2 viewLocation) : id_(id), location_(viewLocation), previous_(viewLocation) {}

Vec2 Touch::getLocation() const { return convertToGL(location_); }

Vec2 Touch::getPreviousLocation() const { return convertToGL(previous_); }

void Touch::moveTo(Vec2 viewLocation) {
    previous_ = location_;
    location_ = viewLocation;
}

Vec2 convertToGL(Vec2 viewPoint) {
    const Director* director = Director::getInstance();
    const Vec2 scale = director->getViewScale();
    const float height = director->getSurfaceSize().height;
    return {viewPoint.x * scale.x, (height - viewPoint.y) * scale.y};
}

Vec2 convertToUI(Vec2 glPoint) {
    const Director* director = Director::getInstance();
    const Vec2 scale = director->getViewScale();
    const float height = director->getSurfaceSize().height;
    return {glPoint.x / scale.x, height - glPoint.y / scale.y};
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* listener = new EventListenerTouchOneByOne();
    listener->autorelease();
    return listener;
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* listener = new EventListenerKeyboard();
    listener->autorelease();
    return listener;
}

} // namespace engine
