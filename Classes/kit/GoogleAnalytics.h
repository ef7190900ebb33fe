/*
 * Static entry points that forward to the host's Java analytics class; a null text argument makes
 * the call a logged no-op.
 */
#pragma once

// Analytics settings passed to the host's analytics class.
class GoogleAnalytics {
public:
    GoogleAnalytics() = delete;

    static void setTrackerWithTrackingId(const char* trackingId);
    static void setTrackUncaughtExceptions(bool on);
    static void setDispatchInterval(int seconds);
    static void sendScreen(const char* name);
    static void sendEvent(const char* category, const char* action, const char* label, int value);
    static void setCustomDimension(int index, const char* value);

    // JNI class names use slashes between packages, not dots.
    static constexpr const char* kClass = "org/vantor/lib/VantorGoogleAnalytics";
    static constexpr const char* kLogTag = "GoogleAnalyticsJni";
};
