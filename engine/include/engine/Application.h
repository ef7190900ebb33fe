#pragma once

#include <string>

namespace engine {

// The one application of the run. It registers itself on construction; the host calls its
// launch step once the surface exists, and the life-cycle steps as the app leaves and returns.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* getInstance();

    virtual bool launch() = 0;
    virtual void enterBackground() = 0;
    virtual void enterForeground() = 0;

    // Two-letter device language code, "en" unless the host set another.
    std::string getCurrentLanguageCode() const { return languageCode_; }
    void setCurrentLanguageCode(std::string code) { languageCode_ = std::move(code); }

    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return animationInterval_; }

private:
    std::string languageCode_ = "en";
    double animationInterval_ = 1.0 / 60.0;
};

} // namespace engine
