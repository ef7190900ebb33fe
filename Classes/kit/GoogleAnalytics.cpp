/*
 * Forwards analytics requests to static methods of one Java class through the host bridge. The
 * public methods check their text arguments first, where they have any, then pass a method name, a
 * JNI signature and the values to one shared helper. Callers get no result: a skipped or failed
 * call shows only in the log.
 */
#include "kit/GoogleAnalytics.h"

#include <string>

#include "engine/Host.h"
#include "engine/Log.h"

using namespace engine;

namespace {

// The values in args must match the signature in number, order and type.
void callAnalytics(const char* method, const char* signature, const HostArgs& args) {
    if (Host::instance().callStaticVoidMethod(GoogleAnalytics::kClass, method, signature, args)) return;
    log(LogPriority::Debug, GoogleAnalytics::kLogTag, "Failed to find static method of %s", method);
}

// Text for the host; a missing one skips the call.
bool haveText(const char* method, std::initializer_list<const char*> texts) {
    // Stops at the first null, so one call logs at most one warning; an empty string passes.
    for (const char* text : texts) {
        if (text) continue;
        log(LogPriority::Warn, GoogleAnalytics::kLogTag, "%s: no text given; call skipped", method);
        return false;
    }
    return true;
}

} // namespace

void GoogleAnalytics::setTrackerWithTrackingId(const char* trackingId) {
    if (!haveText("setTrackerWithTrackingId", {trackingId})) return;
    // The string is built only after the null check, because constructing std::string from null is
    // undefined.
    callAnalytics("setTrackerWithTrackingId", "(Ljava/lang/String;)V", {std::string(trackingId)});
}

void GoogleAnalytics::setTrackUncaughtExceptions(bool on) {
    callAnalytics("setTrackUncaughtExceptions", "(Z)V", {on});
}

void GoogleAnalytics::setDispatchInterval(int seconds) {
    callAnalytics("setDispatchInterval", "(I)V", {seconds});
}

void GoogleAnalytics::sendScreen(const char* name) {
    if (!haveText("sendScreen", {name})) return;
    callAnalytics("sendScreen", "(Ljava/lang/String;)V", {std::string(name)});
}

void GoogleAnalytics::sendEvent(const char* category, const char* action, const char* label, int value) {
    if (!haveText("sendEvent", {category, action, label})) return;
    callAnalytics("sendEvent", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V",
                  {std::string(category), std::string(action), std::string(label), value});
}

void GoogleAnalytics::setCustomDimension(int index, const char* value) {
    if (!haveText("setCustomDimension", {value})) return;
    callAnalytics("setCustomDimension", "(ILjava/lang/String;)V", {index, std::string(value)});
}
