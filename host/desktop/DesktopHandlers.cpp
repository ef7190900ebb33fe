#include "DesktopHandlers.h"

#include <memory>
#include <string_view>
#include <variant>

#include "engine/FileUtils.h"
#include "engine/Host.h"
#include "engine/Log.h"

namespace {

constexpr const char* kActivity = "org/vantor/cpp/AppActivity";
constexpr const char* kBridge = "com/brimvale/vantor/jni/AndroidJNI";
constexpr const char* kEngineActivity = "org/vantor/lib/VantorActivity";
constexpr const char* kAnalytics = "org/vantor/lib/VantorGoogleAnalytics";
constexpr const char* kActivitySignature = "()Lorg/vantor/cpp/AppActivity;";
constexpr const char* kStringSignature = "(Ljava/lang/String;)V";

struct StaticMethod {
    const char* classPath;
    const char* method;
    const char* signature;
};

// Methods that return the activity object (the game drops it).
constexpr StaticMethod kActivityQueries[] = {
    {kActivity, "getInstance", kActivitySignature},
    {kActivity, "showMore", kActivitySignature},
    {kActivity, "hideMore", kActivitySignature},
    {kActivity, "mainScreenTrue", kActivitySignature},
    {kActivity, "mainScreenFalse", kActivitySignature},
};

constexpr StaticMethod kPlainCalls[] = {
    {kActivity, "call_multilang", kStringSignature},
    {kEngineActivity, "showInterstitialAd", "()V"},
    {kAnalytics, "setTrackerWithTrackingId", kStringSignature},
};

std::string describe(const engine::HostCall& call) {
    std::string text = std::string(call.classPath) + "." + call.method + call.signature;
    for (const engine::HostArg& arg : call.args) {
        text += " ";
        if (const auto* s = std::get_if<std::string>(&arg)) text += "\"" + *s + "\"";
        if (const auto* i = std::get_if<int>(&arg)) text += std::to_string(*i);
        if (const auto* b = std::get_if<bool>(&arg)) text += *b ? "true" : "false";
    }
    return text;
}

void logCall(const engine::HostCall& call) {
    engine::log(engine::LogPriority::Info, "host", "%s", describe(call).c_str());
}

} // namespace

void registerDesktopHandlers(std::function<void(const std::string&)> print) {
    engine::Host& host = engine::Host::instance();
    auto activity = std::make_shared<engine::HostObject>(kActivity);
    for (const char* method : {"adshow", "adhide"}) {
        activity->registerMethod(method, "()V", [method](const engine::HostArgs&) {
            engine::log(engine::LogPriority::Info, "host", "%s.%s()V", kActivity, method);
        });
    }
    for (const StaticMethod& m : kActivityQueries) {
        host.registerObjectFactory(m.classPath, m.method, m.signature, [activity](const engine::HostCall& call) {
            logCall(call);
            return activity;
        });
    }
    host.registerObjectFactory(kActivity, "getAd", kActivitySignature, [activity](const engine::HostCall& call) {
        logCall(call);
        return activity;
    });
    for (const StaticMethod& m : kPlainCalls) {
        host.registerStatic(m.classPath, m.method, m.signature, logCall);
    }
    host.registerStatic(kBridge, "SaveImageAndroidJNI", kStringSignature, [print](const engine::HostCall& call) {
        logCall(call);
        const auto* name = call.args.empty() ? nullptr : std::get_if<std::string>(&call.args[0]);
        if (!name) return;
        print("share sheet: " + engine::FileUtils::getInstance()->getWritablePath() + *name);
    });
}
