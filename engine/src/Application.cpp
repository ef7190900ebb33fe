#include "engine/Application.h"

#include "engine/Director.h"
#include "engine/Log.h"

namespace engine {
namespace {
Application* current = nullptr;
}

Application::Application() {
    if (current) log(LogPriority::Warn, "engine", "Application: a second application replaces the first");
    current = this;
}

Application::~Application() {
    if (current == this) current = nullptr;
}

Application* Application::getInstance() { return current; }

void Application::setAnimationInterval(double seconds) {
    if (!(seconds > 0)) {
        log(LogPriority::Warn, "engine", "setAnimationInterval: invalid interval %f", seconds);
        return;
    }
    animationInterval_ = seconds;
    Director::getInstance()->setAnimationInterval(seconds);
}

} // namespace engine
