#pragma once

#include <string_view>

#include "engine/Application.h"

// The start-up hook that the host resolves by name once it has loaded the library.
extern "C" __attribute__((visibility("default"))) void bedtime_app_init();

// The one application object of the run: launch, background and foreground.
class AppShell : private engine::Application {
public:
    AppShell();
    ~AppShell() override;

    // The running AppShell, or null before the start-up hook ran.
    static AppShell* getInstance();

    bool launch() override;
    void enterBackground() override;
    void enterForeground() override;

    // The device language's index in the language-code table (13 when it is not there).
    int getCurrentLanguageID() const;
    // The application's current-language query, answered with the same index.
    int getCurrentLanguage() const { return getCurrentLanguageID(); }
    void ShowFullScreenAd();

    static int languageIndexForCode(std::string_view code);

private:
    static AppShell* instance_;
};
