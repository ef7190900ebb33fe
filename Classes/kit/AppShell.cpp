#include "kit/AppShell.h"

#include <array>
#include <string>

#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Host.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "kit/GoogleAnalytics.h"
#include "kit/Globals.h"
#include "kit/SplashActivity.h"
#include "kit/demoClass.h"

using namespace engine;

namespace {

constexpr const char* kTrackingId = BEDTIME_TRACKING_ID;
constexpr int kLaunchLanguage = 13;
constexpr int kFirstResetKey = 1000;
// The game stores 1000; the host's list stays far below this. A larger stored count is taken
// for damage and cleared only this far, so a launch stays quick whatever the store holds.
constexpr int kLastResetKey = 9999;
constexpr int kLaunchInset = 44;
constexpr double kFrameInterval = 1.0 / 60.0;

// Index order is the language index of every string array of the multi-language table. Three
// codes were stored with a leading blank; they are kept without it so those devices match.
constexpr std::array<const char*, 55> kLanguageCodes = {
    "ad", "af", "ar", "be", "bg", "bn", "bs", "ca", "cs", "da", "de", "el", "em", "en", "eo", "es", "et", "fa", "fi",
    "fr", "he", "hi", "hr", "hu", "id", "it", "ja", "ka", "kn", "ko", "lt", "lv", "mk", "mr", "nl", "no", "pa", "pl",
    "pt", "px", "ro", "ru", "sk", "sl", "sq", "sr", "sv", "ta", "te", "th", "tr", "uk", "ur", "vi", "zh",
};
constexpr int kDefaultLanguageIndex = 13;

// The host keeps a list of strings under the keys "1000", "1001", ... up to the count stored
// under "SpineResetData"; every launch clears the flag that each one names.
void clearStoredFlags(UserDefault* store) {
    int i = kFirstResetKey;
    for (; i <= kLastResetKey && store->getIntegerForKey("SpineResetData") >= i; ++i) {
        const std::string name = store->getStringForKey(std::to_string(i).c_str());
        store->setBoolForKey(("SpineDataFlag_" + name).c_str(), false);
    }
    if (i == kFirstResetKey) return;
    store->flush();
    const int stored = store->getIntegerForKey("SpineResetData");
    if (stored > kLastResetKey) {
        log(LogPriority::Warn, "AppShell", "stored SpineResetData %d is beyond %d: flags were cleared up to %d", stored,
            kLastResetKey, kLastResetKey);
    }
}

void writeStoredDefaults(UserDefault* store) {
    store->setIntegerForKey("SpineIndex", 1);
    store->flush();
    store->setBoolForKey("IsAppOpenFirsTime_Spine", false);
    store->flush();
    store->setIntegerForKey("SpineResetData", kFirstResetKey);
    store->flush();
    store->setFloatForKey("AdScaleRatio", 1.0f);
    store->flush();
    store->setFloatForKey("Scale_Ratio", 1.0f);
    store->flush();
    store->setBoolForKey("Ad_Gravity_Bottom", true);
    store->flush();
}

// Lives for the whole run; the launch step refills it.
ValueMap multiLanguageTable;

} // namespace

extern "C" void bedtime_app_init() {
    log(LogPriority::Debug, "main", "bedtime_app_init: creating the application");
    // One application for the whole run, never deleted; a second call finds it made.
    static AppShell* const app = new AppShell();
    (void)app;
}

AppShell* AppShell::instance_ = nullptr;

AppShell::AppShell() {
    instance_ = this;
}

AppShell::~AppShell() {
    if (instance_ == this) instance_ = nullptr;
}

AppShell* AppShell::getInstance() {
    return instance_;
}

bool AppShell::launch() {
    Director* director = Director::getInstance();

    multiLanguageTable = FileUtils::getInstance()->getValueMapFromFile("MultiLanguage.plist");
    towerPositions = &multiLanguageTable;

    AudioEngine* audio = AudioEngine::getInstance();
    audio->setBackgroundMusicVolume(1.0f);

    LanguageID = kLaunchLanguage;
    demoClass::My_LanguageCodeIs(kLaunchLanguage);

    const Size surface = director->getSurfaceSize();
    GlobalSizeX = surface.width;
    GlobalSizeY = surface.height;
    My_ScreenSize = kDesignSize;

    UserDefault* store = UserDefault::getInstance();
    clearStoredFlags(store);
    writeStoredDefaults(store);

    GoogleAnalytics::setTrackerWithTrackingId(kTrackingId);

    isIphone5 = true;
    I5_Width = kLaunchInset;

    director->setDesignResolutionSize(kDesignSize);
    setAnimationInterval(kFrameInterval);

    director->runWithScene(SplashActivity::scene());

    log(LogPriority::Debug, "main", "MY APP IN BG INIt");
    return true;
}

void AppShell::enterBackground() {
    Director::getInstance()->pause();
    AudioEngine* audio = AudioEngine::getInstance();
    audio->pauseBackgroundMusic();
    audio->pauseAllEffects();
    audio->setEffectsVolume(0.0f);
    audio->setBackgroundMusicVolume(0.0f);
}

void AppShell::enterForeground() {
    Director::getInstance()->resume();
    AudioEngine* audio = AudioEngine::getInstance();
    audio->resumeBackgroundMusic();
    audio->resumeAllEffects();
    if (music != 0) audio->setBackgroundMusicVolume(0.3f);
    if (effects != 0) audio->setEffectsVolume(1.0f);
}

int AppShell::languageIndexForCode(std::string_view code) {
    for (size_t i = 0; i < kLanguageCodes.size(); ++i) {
        if (code == kLanguageCodes[i]) return static_cast<int>(i);
    }
    return kDefaultLanguageIndex;
}

int AppShell::getCurrentLanguageID() const {
    return languageIndexForCode(getCurrentLanguageCode());
}

void AppShell::ShowFullScreenAd() {
    Host::instance().callStaticVoidMethod(demoClass::kEngineActivityClass, "showInterstitialAd",
                                          demoClass::kVoidSignature);
}
