/*
 * Receives calls from the Java host and posts their work to the main thread, so that settings,
 * messages and view code run there. A scale text is parsed and, if accepted, stored in ScalePixels
 * before demoClass is called. The ad callbacks show a message and save whether an ad is available;
 * the share callback only logs.
 */
#include "kit/HostCallbacks.h"

#include <charconv>
#include <string>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"
#include "kit/Globals.h"
#include "kit/demoClass.h"

using namespace engine;

namespace {

constexpr const char* kLogTag = "AndroidJNI";
constexpr int kLargestBannerScale = 99;

void onMainThread(std::function<void()> work) {
    Director::getInstance()->performOnMainThread(std::move(work));
}

void reportAdColony(const char* message, bool available) {
    messageBox(message, message);
    UserDefault::getInstance()->setBoolForKey("isAdColonyAdAvailable", available);
    UserDefault::getInstance()->flush();
}

void scaleView(const std::string& text) {
    const std::optional<int> percent = parseBannerScale(text);
    if (!percent) {
        log(LogPriority::Warn, kLogTag, "ScaleMyView: ignored banner scale \"%.32s\" (not a whole number 0 to 99)",
            text.c_str());
        return;
    }
    // Shifts the accepted range 0 to 99 to 1 to 100, so the stored scale is never zero: "0" gives
    // 1 and "49" gives 50.
    ScalePixels = static_cast<float>(*percent + 1);
    demoClass::ScaleMyView_Global();
    log(LogPriority::Debug, kLogTag, "%d View Scale", *percent);
}

} // namespace

std::optional<int> parseBannerScale(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    // from_chars accepts a minus sign, so the first character must be a digit; otherwise "-0"
    // would pass as 0.
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // "12a" fails because parsing stops before the end, "100" exceeds the limit, and a number too
    // large for int reports an error. "007" passes as 7.
    if (error != std::errc() || stop != end || value > kLargestBannerScale) return std::nullopt;
    return value;
}

// The handle is only valid during the call, so its text is copied before the hand-over.
extern "C" void Java_com_brimvale_vantor_jni_AndroidJNI_ScaleMyView(JNIEnv* env, jobject, jstring text) {
    onMainThread([text = jstringToUtf8(env, text)] { scaleView(text); });
}

extern "C" void Java_com_brimvale_vantor_jni_AndroidJNI_isAdColonyAdAvailable(JNIEnv*, jobject) {
    onMainThread([] { reportAdColony("AdColony ad Available", true); });
}

extern "C" void Java_com_brimvale_vantor_jni_AndroidJNI_AdColonyVideoShown(JNIEnv*, jobject) {
    onMainThread([] { reportAdColony("AdColony Video Compelte", false); });
}

extern "C" void Java_com_brimvale_vantor_jni_AndroidJNI_saveShareCallback(JNIEnv*, jobject) {
    onMainThread([] { log(LogPriority::Debug, kLogTag, "Sharing Done"); });
}
