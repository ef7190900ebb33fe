/*
 * Answers on the desktop the calls the game makes to its Android host. registerDesktopHandlers
 * gives engine::Host a handler for each class path, method and signature, partly from two tables
 * and partly one by one. Calls that want an object back share a single activity object, whose own
 * methods just log. The other calls are logged too, and the one that saves an image also sends a
 * line to `print`.
 */
#include "DesktopHandlers.h"

#include <memory>
#include <string_view>
#include <variant>

#include "engine/FileUtils.h"
#include "engine/Host.h"
#include "engine/Log.h"
#include "kit/GoogleAnalytics.h"
#include "kit/demoClass.h"

namespace {

// The names the game calls by, so that a handler answers exactly what the game asks for.
constexpr const char* kActivity = demoClass::kActivityClass;
constexpr const char* kBridge = demoClass::kBridgeClass;
constexpr const char* kEngineActivity = demoClass::kEngineActivityClass;
constexpr const char* kAnalytics = GoogleAnalytics::kClass;
constexpr const char* kActivitySignature = demoClass::kActivitySignature;
constexpr const char* kStringSignature = demoClass::kStringSignature;
constexpr const char* kVoidSignature = demoClass::kVoidSignature;

// The three strings a handler is registered under. The struct holds bare pointers, so they have to
// point at constants that outlive it.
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

// Calls that give nothing back and need no more than a log line, so logCall itself is their
// handler.
constexpr StaticMethod kPlainCalls[] = {
    {kActivity, "call_multilang", kStringSignature},
    {kEngineActivity, "showInterstitialAd", kVoidSignature},
    {kAnalytics, "setTrackerWithTrackingId", kStringSignature},
};

// Class path "A", method "m", signature "(I)V" and the int 3 give "A.m(I)V 3".
std::string describe(const engine::HostCall& call) {
    return std::string(call.classPath) + "." + call.method + call.signature + hostArgsText(call);
}

void logCall(const engine::HostCall& call) {
    // The text goes in through "%s" because arguments may hold percent signs, which must not be
    // read as a format.
    engine::log(engine::LogPriority::Info, "host", "%s", describe(call).c_str());
}

} // namespace

std::string hostArgsText(const engine::HostCall& call) {
    std::string text;
    for (const engine::HostArg& arg : call.args) {
        text += " ";
        // An argument holds one type at a time, so at most one of the three tests matches. Quotes
        // inside a string are not escaped.
        if (const auto* s = std::get_if<std::string>(&arg)) text += "\"" + *s + "\"";
        if (const auto* i = std::get_if<int>(&arg)) text += std::to_string(*i);
        if (const auto* b = std::get_if<bool>(&arg)) text += *b ? "true" : "false";
    }
    return text;
}

void registerDesktopHandlers(std::function<void(const std::string&)> print) {
    engine::Host& host = engine::Host::instance();
    // The factories below capture this pointer by value, which keeps the object alive after this
    // function returns and makes them all hand out the same one.
    auto activity = std::make_shared<engine::HostObject>(kActivity);
    for (const char* method : {"adshow", "adhide"}) {
        // `method` is captured by value because the loop variable changes; the literal it points
        // at lasts as long as the program.
        activity->registerMethod(method, kVoidSignature, [method](const engine::HostArgs&) {
            engine::log(engine::LogPriority::Info, "host", "%s.%s%s", kActivity, method, kVoidSignature);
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
    // The handler is called after this function has returned, so it holds its own copy of `print`.
    host.registerStatic(kBridge, "SaveImageAndroidJNI", kStringSignature, [print](const engine::HostCall& call) {
        logCall(call);
        // A call without arguments, or whose first one is not a string, is logged but prints
        // nothing.
        const auto* name = call.args.empty() ? nullptr : std::get_if<std::string>(&call.args[0]);
        if (!name) return;
        print("share sheet: " + engine::FileUtils::getInstance()->getWritablePath() + *name);
    });
}
