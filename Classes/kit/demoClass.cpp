/*
 * Passes the game's requests to the Android side through Host, by class name, method name and
 * signature, and scales the running scene for the banner. The full-screen ad goes through AppShell
 * instead, and the ad availability is read from UserDefault rather than asked of the host.
 * ScaleMyView_Global works from ScalePixels and the "Ad_Gravity_Bottom" setting, so both have to
 * be in place before it is called.
 */
#include "kit/demoClass.h"

#include <string>

#include "engine/ActionEase.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Host.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "kit/AppShell.h"
#include "kit/Globals.h"

using namespace engine;

namespace {

constexpr const char* kLogTag = "demoClass";

void callActivity(const char* method) {
    Host::instance().callStaticObjectMethod(demoClass::kActivityClass, method, demoClass::kActivitySignature);
}

// Works in two steps: getAd fetches the ad object, then the method is called on that object. The
// object is fetched anew each time, and without one the call is skipped.
void callBanner(const char* method) {
    HostObjectPtr ad = Host::instance().callStaticObjectMethod(demoClass::kActivityClass, "getAd",
                                                               demoClass::kActivitySignature);
    if (ad) ad->callVoidMethod(method, demoClass::kVoidSignature, {});
}

} // namespace

void demoClass::getInstance() {
    callActivity("getInstance");
}

void demoClass::LuneskPromotion_ShowMoreButton() {
    callActivity("showMore");
}

void demoClass::LuneskPromotion_HideMoreButton() {
    callActivity("hideMore");
}

void demoClass::LuneskPromotion_ShowHomeScreenPopup(bool on) {
    // The flag is carried by the choice of method, since callActivity passes no arguments.
    callActivity(on ? "mainScreenTrue" : "mainScreenFalse");
}

void demoClass::My_LanguageCodeIs(int index) {
    // The index travels as decimal text, so 3 is sent as "3".
    Host::instance().callStaticVoidMethod(kActivityClass, "call_multilang", kStringSignature,
                                          {std::to_string(index)});
}

void demoClass::Open_Share_Sheet() {
    Host::instance().callStaticVoidMethod(kBridgeClass, "SaveImageAndroidJNI", kStringSignature,
                                          {std::string(kShareFile)});
}

void demoClass::ShowFullScreenAd() {
    if (AppShell* app = AppShell::getInstance()) app->ShowFullScreenAd();
}

void demoClass::Show_Banner() {
    callBanner("adshow");
}

void demoClass::Hide_Banner() {
    callBanner("adhide");
}

void demoClass::setMultiTouchOn(bool on) {
    Host::instance().callStaticVoidMethod(kGLViewClass, on ? "multitouchon" : "multitouchoff", kVoidSignature);
}

void demoClass::ShowAdColonyAd() {
    Host::instance().callStaticVoidMethod(kAdActivityClass, "showAdColonyVideoAd", kVoidSignature);
}

void demoClass::saveToGallry(const char* path) {
    // Building a std::string from a null pointer is undefined, so null has to stop here.
    if (!path) {
        log(LogPriority::Warn, kLogTag, "saveToGallry: no path given; nothing saved");
        return;
    }
    Host::instance().callStaticVoidMethod(kBridgeClass, "SaveImageToGallery", kStringSignature, {std::string(path)});
}

bool demoClass::isAdcolonyAdAvailable() {
    // This is a stored flag, only as fresh as the last write to its key.
    return UserDefault::getInstance()->getBoolForKey("isAdColonyAdAvailable");
}

// Both gravities pin the scene at an edge and scale it by ScalePixels per cent.
void demoClass::ScaleMyView_Global() {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) {
        log(LogPriority::Warn, kLogTag, "banner scaling: no running scene");
        return;
    }
    const bool bottom = UserDefault::getInstance()->getBoolForKey("Ad_Gravity_Bottom");
    // The anchor is the edge that stays put: y = 1 holds the top, so shrinking frees space at the
    // bottom, and y = 0 does the reverse.
    scene->setAnchorPoint(bottom ? Vec2(0.5f, 1.0f) : Vec2(0.5f, 0.0f));
    // A ScalePixels of 90 gives 0.9.
    const float scale = ScalePixels / 100.0f;
    log(LogPriority::Debug, kLogTag, "Scale : %f", scale);
    // A scene already at this scale is left alone, so a repeated call neither replays the
    // animation nor writes the settings again.
    if (scene->getScaleY() == scale) return;
    // Each change starts from full height: going from 0.9 to 0.8 jumps to 1.0 first and then
    // shrinks over half a second.
    scene->setScaleY(1.0f);
    scene->runAction(ScaleTo::create(0.5f, 1.0f, scale));
    // The target ratio is saved while the animation has only just begun, so the stored value can
    // be ahead of the scene's current scale.
    UserDefault::getInstance()->setFloatForKey("Scale_Ratio", scale);
    UserDefault::getInstance()->flush();
}
