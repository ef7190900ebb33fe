/*
 * Checks both directions of the bridge between the game and its Android host. Outgoing calls go
 * through demoClass and GoogleAnalytics to the Host singleton, whose call record and registered
 * handlers are compared with one table of expected calls. Incoming calls are made by invoking the
 * exported Java_ functions directly. Their work is queued for the main thread, so a test has to
 * tick the game before it looks for a result. Host, UserDefault and ScalePixels are shared state,
 * which is why several tests clear or preset what they measure.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "GameHarness.h"
#include "engine/Director.h"
#include "engine/Host.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "kit/AppShell.h"
#include "kit/Globals.h"
#include "kit/GoogleAnalytics.h"
#include "kit/HostCallbacks.h"
#include "kit/demoClass.h"

using namespace engine;

namespace {

constexpr const char* kActivity = "org/vantor/cpp/AppActivity";
// JNI form of a method that takes nothing and returns the activity object. The table expects it
// even for the show and hide calls, where "()V" would fail the comparison.
constexpr const char* kActivitySignature = "()Lorg/vantor/cpp/AppActivity;";
constexpr const char* kBridge = "com/brimvale/vantor/jni/AndroidJNI";
constexpr const char* kAnalytics = "org/vantor/lib/VantorGoogleAnalytics";
constexpr const char* kString = "(Ljava/lang/String;)V";

UserDefault& store() { return *UserDefault::getInstance(); }

// One row of the table: a game-side call paired with the host call it must produce.
struct Expected {
    // Added to each failure message, since all rows run through the same checks.
    const char* name;
    std::function<void()> call;
    // Class path, method, signature and arguments, in that order; the first three also serve to
    // register the answering handler.
    HostCall host;
};

// A host that answers every method the game may call, so each call is seen arriving.
std::vector<HostCall> answered;
// Registers one recording handler per row. Language and Language54 name the same method, so that
// one is registered twice; the later check for exactly one answer also shows that the second
// registration adds no second answer.
void answerAll(const std::vector<Expected>& cases) {
    for (const Expected& c : cases) {
        Host::instance().registerStatic(c.host.classPath, c.host.method, c.host.signature,
                                        [](const HostCall& call) { answered.push_back(call); });
    }
}

// The arguments are compared by type as well as by value, so each row spells them as the bridge
// must pass them: texts as std::string, the exception flag as a bool, numbers as int. A language
// code is given as a number but has to arrive as text, 13 as "13".
std::vector<Expected> hostOperations() {
    return {
        {"getInstance", [] { demoClass::getInstance(); }, {kActivity, "getInstance", kActivitySignature, {}}},
        {"ShowMore", [] { demoClass::LuneskPromotion_ShowMoreButton(); }, {kActivity, "showMore", kActivitySignature, {}}},
        {"HideMore", [] { demoClass::LuneskPromotion_HideMoreButton(); }, {kActivity, "hideMore", kActivitySignature, {}}},
        {"PopupOn", [] { demoClass::LuneskPromotion_ShowHomeScreenPopup(true); },
         {kActivity, "mainScreenTrue", kActivitySignature, {}}},
        {"PopupOff", [] { demoClass::LuneskPromotion_ShowHomeScreenPopup(false); },
         {kActivity, "mainScreenFalse", kActivitySignature, {}}},
        {"Language", [] { demoClass::My_LanguageCodeIs(13); }, {kActivity, "call_multilang", kString, {std::string("13")}}},
        {"Language54", [] { demoClass::My_LanguageCodeIs(54); }, {kActivity, "call_multilang", kString, {std::string("54")}}},
        {"Share", [] { demoClass::Open_Share_Sheet(); }, {kBridge, "SaveImageAndroidJNI", kString, {std::string("Image_Save.png")}}},
        {"FullScreenAd", [] { demoClass::ShowFullScreenAd(); }, {"org/vantor/lib/VantorActivity", "showInterstitialAd", "()V", {}}},
        {"MultiTouchOn", [] { demoClass::setMultiTouchOn(true); }, {"org/vantor/lib/VantorGLSurfaceView", "multitouchon", "()V", {}}},
        {"MultiTouchOff", [] { demoClass::setMultiTouchOn(false); }, {"org/vantor/lib/VantorGLSurfaceView", "multitouchoff", "()V", {}}},
        {"AdColony", [] { demoClass::ShowAdColonyAd(); },
         {"org/vantor/lib/XXXActivityWithoutMoreRate", "showAdColonyVideoAd", "()V", {}}},
        {"Gallery", [] { demoClass::saveToGallry("/tmp/x.png"); }, {kBridge, "SaveImageToGallery", kString, {std::string("/tmp/x.png")}}},
        {"Tracker", [] { GoogleAnalytics::setTrackerWithTrackingId("UA-12345678-9"); },
         {kAnalytics, "setTrackerWithTrackingId", kString, {std::string("UA-12345678-9")}}},
        {"Exceptions", [] { GoogleAnalytics::setTrackUncaughtExceptions(true); }, {kAnalytics, "setTrackUncaughtExceptions", "(Z)V", {true}}},
        {"Interval", [] { GoogleAnalytics::setDispatchInterval(30); }, {kAnalytics, "setDispatchInterval", "(I)V", {30}}},
        {"Screen", [] { GoogleAnalytics::sendScreen("Map"); }, {kAnalytics, "sendScreen", kString, {std::string("Map")}}},
        {"Event", [] { GoogleAnalytics::sendEvent("level", "start", "4", 1); },
         {kAnalytics, "sendEvent", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V",
          {std::string("level"), std::string("start"), std::string("4"), 1}}},
        {"Dimension", [] { GoogleAnalytics::setCustomDimension(2, "de"); },
         {kAnalytics, "setCustomDimension", "(ILjava/lang/String;)V", {2, std::string("de")}}},
    };
}

// Uses EXPECT checks, so a row that differs in several parts reports all of them at once.
void expectSameCall(const HostCall& got, const HostCall& want, const char* name) {
    EXPECT_EQ(got.classPath, want.classPath) << name;
    EXPECT_EQ(got.method, want.method) << name;
    EXPECT_EQ(got.signature, want.signature) << name;
    EXPECT_EQ(got.args, want.args) << name;
}

// Enters the game as Java would, with a null object because these tests have no Java side to pass.
void callback(void (*fn)(JNIEnv*, jobject)) { fn(hostEnvironment(), nullptr); }

// A null text is passed on as a null string handle, which is a different case from a handle
// holding an empty text.
void scaleMyView(const char* text) {
    if (!text) {
        Java_com_brimvale_vantor_jni_AndroidJNI_ScaleMyView(hostEnvironment(), nullptr, nullptr);
        return;
    }
    // The handle dies when this function returns, while the scale changes only on a later tick.
    // The entry point therefore has to read the text during the call and must not keep the handle
    // for the queued work.
    _jstring handle;
    handle.utf8 = text;
    Java_com_brimvale_vantor_jni_AndroidJNI_ScaleMyView(hostEnvironment(), nullptr, &handle);
}

} // namespace

// Looks at every call from two sides: what the Host recorded and what the registered handler
// received. A mismatch in only one of them tells whether the call was built wrongly or delivered
// wrongly.
TEST(HostBridge, EachCallNamesItsClassMethodSignatureAndArguments) {
    GameHarness game;
    game.startGame();
    const std::vector<Expected> cases = hostOperations();
    answerAll(cases);
    for (const Expected& c : cases) {
        // Each row starts from an empty record and a full set of handlers, so the counts of one
        // below belong to this row alone.
        Host::instance().clear();
        answerAll(cases);
        answered.clear();
        c.call();
        // Has to be an ASSERT, because the next line reads element 0. It ends the whole test, so
        // the rows after a failing one are not tried.
        ASSERT_EQ(Host::instance().getCalls().size(), 1u) << c.name;
        expectSameCall(Host::instance().getCalls()[0], c.host, c.name);
        ASSERT_EQ(answered.size(), 1u) << c.name;
        expectSameCall(answered[0], c.host, c.name);
    }
}

// No handler is registered here, so each outgoing call meets a host that lacks the method. The
// game has to log that and carry on.
TEST(HostBridge, WithoutAHostEveryCallDoesNothing) {
    GameHarness game;
    game.startGame();
    // Counted before the table runs, because its Tracker row makes the same call again; the single
    // line so far comes from the launch.
    EXPECT_EQ(game.log().count("Failed to find static method of setTrackerWithTrackingId"), 1);
    bool found = false;
    for (const LogLine& line : game.log().lines()) {
        if (line.message != "Failed to find static method of setTrackerWithTrackingId") continue;
        found = true;
        EXPECT_EQ(line.tag, "GoogleAnalyticsJni");
        EXPECT_EQ(line.priority, LogPriority::Debug);
    }
    EXPECT_TRUE(found);
    for (const Expected& c : hostOperations()) c.call();
    // The banner calls are not in the table, as they go through an object obtained from the host
    // instead of a static method.
    demoClass::Show_Banner();
    demoClass::Hide_Banner();
    game.advance(0.5);
    EXPECT_NE(game.runningScene(), nullptr);
}

// Reads the call from the Host's record, which holds it although this test registers no handler.
TEST(HostBridge, TrackerIsRegisteredOnceAtLaunch) {
    GameHarness game;
    game.startGame();
    int trackers = 0;
    for (const HostCall& call : Host::instance().getCalls()) {
        if (call.method != "setTrackerWithTrackingId") continue;
        ++trackers;
        EXPECT_EQ(call.classPath, kAnalytics);
        // Guards the access to args[0]; std::get would then throw if the argument were not a text.
        ASSERT_EQ(call.args.size(), 1u);
        const std::string id = std::get<std::string>(call.args[0]);
        // Two capital letters, a hyphen, eight digits, a hyphen and one digit.
        ASSERT_EQ(id.size(), 13u);
        EXPECT_TRUE(std::isupper(id[0]) && std::isupper(id[1]) && id[2] == '-' && id[11] == '-') << id;
        for (int i : {3, 4, 5, 6, 7, 8, 9, 10, 12}) EXPECT_TRUE(std::isdigit(id[i])) << id;
    }
    EXPECT_EQ(trackers, 1);
}

// Shows the two-step path of the banner calls: the host is asked for an object through getAd, then
// adshow or adhide is called on that object.
TEST(HostBridge, BannerCallsReachTheObjectTheHostGives) {
    GameHarness game;
    game.startGame();
    std::vector<std::string> shown;
    // Without this factory the banner calls have no object to work on, as in the test without a
    // host.
    Host::instance().registerObjectFactory(kActivity, "getAd", kActivitySignature, [&shown](const HostCall&) {
        auto ad = std::make_shared<HostObject>(kActivity);
        ad->registerMethod("adshow", "()V", [&shown](const HostArgs&) { shown.push_back("show"); });
        ad->registerMethod("adhide", "()V", [&shown](const HostArgs&) { shown.push_back("hide"); });
        return ad;
    });
    demoClass::Show_Banner();
    demoClass::Hide_Banner();
    EXPECT_EQ(shown, (std::vector<std::string>{"show", "hide"}));
}

// A null text must be stopped on the game's side, before a host call is made. The record is
// cleared first because the launch has already put the tracker call into it.
TEST(HostBridge, NullTextsAreRefusedWithALogLine) {
    GameHarness game;
    game.startGame();
    Host::instance().clear();
    demoClass::saveToGallry(nullptr);
    GoogleAnalytics::sendScreen(nullptr);
    // One null among the three texts is enough to refuse the whole event.
    GoogleAnalytics::sendEvent("a", nullptr, "c", 1);
    GoogleAnalytics::setCustomDimension(1, nullptr);
    GoogleAnalytics::setTrackerWithTrackingId(nullptr);
    EXPECT_TRUE(Host::instance().getCalls().empty());
    // Four refusals come from sendScreen, sendEvent, setCustomDimension and
    // setTrackerWithTrackingId. The fifth null went to saveToGallry, which words its line
    // differently.
    EXPECT_EQ(game.log().count("no text given"), 4);
    EXPECT_EQ(game.log().count("no path given"), 1);
}

// These functions get their result, or do nothing, without crossing the bridge, so the record
// stays empty to the end.
TEST(HostBridge, QueriesAnswerWithoutTheHost) {
    GameHarness game;
    game.startGame();
    Host::instance().clear();
    // The availability query reads this stored flag, the same one the host's callbacks write.
    store().setBoolForKey("isAdColonyAdAvailable", true);
    EXPECT_TRUE(demoClass::isAdcolonyAdAvailable());
    EXPECT_FALSE(demoClass::isAdVisible());
    EXPECT_FALSE(demoClass::isValidForAdColonyAd());
    EXPECT_FALSE(demoClass::CheckInternetConnection());
    EXPECT_FALSE(demoClass::isGameAvailable("x"));
    demoClass::LoadLuneskPromotion();
    demoClass::Initialize_AdmobBanner();
    demoClass::StartAnimation();
    demoClass::StopAnimation();
    demoClass::ConfigureAdColony();
    EXPECT_TRUE(Host::instance().getCalls().empty());
}

// Follows one banner message from its text to the finished shrink. The stored pixel value is the
// number plus one, and the ratio is that value over 100: "89" gives 90 and then 0.9. Only the
// height shrinks, and the anchor on the top edge keeps that edge in place.
TEST(HostBridge, BannerScaleShrinksTheSceneFromItsTopEdge) {
    GameHarness game;
    game.startGame();
    game.advance(0.25);   // the title has taken over from the splash
    // Starts from a value other than 90, because a message that repeats the current value starts
    // no shrink.
    ScalePixels = 100.0f;
    Scene* scene = game.runningScene();
    scaleMyView("89");
    EXPECT_FLOAT_EQ(ScalePixels, 100.0f);   // nothing happens before the main thread runs it
    game.ticks(1);
    EXPECT_FLOAT_EQ(ScalePixels, 90.0f);
    EXPECT_EQ(scene->getAnchorPoint(), Vec2(0.5f, 1.0f));
    EXPECT_FLOAT_EQ(store().getFloatForKey("Scale_Ratio"), 0.9f);
    EXPECT_TRUE(game.log().contains("89 View Scale"));
    EXPECT_TRUE(game.log().contains("Scale : 0.900000"));
    // The shrink ends exactly on the 30th tick after the message: 1 above, 28 here and 1 more
    // below. After 29 the scene is still taller than its target.
    game.ticks(28);
    EXPECT_GT(scene->getScaleY(), 0.9f);
    game.ticks(1);
    EXPECT_FLOAT_EQ(scene->getScaleY(), 0.9f);
    EXPECT_FLOAT_EQ(scene->getScaleX(), 1.0f);

    // The same value again: the anchor is set again and nothing more happens.
    store().setFloatForKey("Scale_Ratio", 0.5f);
    // The anchor and the stored ratio are both set to wrong values beforehand, so the checks can
    // tell what a repeated message writes: the anchor is corrected, the 0.5 stays.
    scene->setAnchorPoint({0, 0});
    scaleMyView("89");
    game.ticks(1);
    EXPECT_EQ(scene->getAnchorPoint(), Vec2(0.5f, 1.0f));
    EXPECT_FLOAT_EQ(store().getFloatForKey("Scale_Ratio"), 0.5f);
    EXPECT_EQ(scene->getNumberOfRunningActions(), 0u);
}

// With Ad_Gravity_Bottom false the anchor moves to the bottom edge. The sum is unchanged: "49"
// gives 50 and a ratio of 0.5.
TEST(HostBridge, BannerScaleAtTheBottomUsesTheSameFactor) {
    GameHarness game;
    game.startGame();
    game.advance(0.25);   // the title has taken over from the splash
    store().setBoolForKey("Ad_Gravity_Bottom", false);
    Scene* scene = game.runningScene();
    scaleMyView("49");
    game.advance(0.6);
    EXPECT_EQ(scene->getAnchorPoint(), Vec2(0.5f, 0.0f));
    EXPECT_FLOAT_EQ(scene->getScaleY(), 0.5f);
    EXPECT_FLOAT_EQ(store().getFloatForKey("Scale_Ratio"), 0.5f);
}

// A refused text must leave the pixel value, the stored ratio and the scene alone and add one log
// line each.
TEST(HostBridge, BadBannerTextChangesNothing) {
    GameHarness game;
    game.startGame();
    Scene* scene = game.runningScene();
    int count = 0;
    // The list type is spelled out because it cannot be deduced from literals mixed with nullptr.
    // 4294967385 is 2^32 + 89, so a parser that wrapped at 32 bits would wrongly accept it as 89.
    for (const char* text : std::initializer_list<const char*>{"", "abc", "-5", "+3", " 12", "12abc", "100", "4294967385", "8.9", nullptr}) {
        // Reset for every text, so a value changed by one of them cannot carry over into the next
        // check.
        ScalePixels = 100.0f;
        scaleMyView(text);
        game.ticks(1);
        ++count;
        EXPECT_FLOAT_EQ(ScalePixels, 100.0f) << (text ? text : "(null)");
        EXPECT_EQ(game.log().count("ignored banner scale"), count) << (text ? text : "(null)");
    }
    EXPECT_EQ(scene->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(scene->getScaleY(), 1.0f);
    EXPECT_FLOAT_EQ(store().getFloatForKey("Scale_Ratio"), 1.0f);
}

// Accepted are plain decimal digits with a value from 0 to 99; leading zeros are fine, so "089" is
// 89. A refusal is an empty optional, shown here as -1, which no accepted text can produce.
TEST(HostBridge, BannerTextParsing) {
    struct Case {
        const char* text;
        int value;
    };
    for (const Case& c : {Case{"0", 0}, Case{"7", 7}, Case{"89", 89}, Case{"99", 99}, Case{"089", 89},
                          Case{"100", -1}, Case{"", -1}, Case{"-1", -1}, Case{"9a", -1}, Case{"99999999999999", -1}}) {
        EXPECT_EQ(parseBannerScale(c.text).value_or(-1), c.value) << c.text;
    }
}

// The callbacks arrive on a foreign thread, where they may only queue their work. One tick on the
// main thread then runs all four in the order they were made.
TEST(HostBridge, CallbacksFromAnotherThreadRunOnTheMainThreadInOrder) {
    GameHarness game;
    game.startGame();
    std::thread host([] {
        callback(Java_com_brimvale_vantor_jni_AndroidJNI_isAdColonyAdAvailable);
        callback(Java_com_brimvale_vantor_jni_AndroidJNI_AdColonyVideoShown);
        callback(Java_com_brimvale_vantor_jni_AndroidJNI_saveShareCallback);
        scaleMyView("49");
    });
    ScalePixels = 100.0f;
    // Once joined, all four callbacks have returned, so the empty message box history proves that
    // they were deferred and not merely late.
    host.join();
    EXPECT_TRUE(messageBoxHistory().empty());
    EXPECT_FALSE(game.log().contains("Sharing Done"));
    game.ticks(1);

    const auto& boxes = messageBoxHistory();
    // ASSERT, since both boxes are read by index next.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].title, "AdColony ad Available");
    EXPECT_EQ(boxes[0].text, "AdColony ad Available");
    EXPECT_EQ(boxes[1].title, "AdColony Video Compelte");
    EXPECT_EQ(boxes[1].text, "AdColony Video Compelte");
    EXPECT_TRUE(store().hasKey("isAdColonyAdAvailable"));
    EXPECT_FALSE(store().getBoolForKey("isAdColonyAdAvailable"));   // the later one wins
    EXPECT_TRUE(game.log().contains("Sharing Done"));
    // The scale message was queued last and still ran in the same tick: 49 + 1 = 50.
    EXPECT_FLOAT_EQ(ScalePixels, 50.0f);
}

TEST(HostBridge, AdAvailableStoresTheFlag) {
    GameHarness game;
    game.startGame();
    callback(Java_com_brimvale_vantor_jni_AndroidJNI_isAdColonyAdAvailable);
    game.ticks(1);
    EXPECT_TRUE(store().getBoolForKey("isAdColonyAdAvailable"));
    // Drops the values held in memory, so the next check sees only what was written to storage.
    UserDefault::getInstance()->reload();
    EXPECT_TRUE(store().getBoolForKey("isAdColonyAdAvailable"));   // flushed
    EXPECT_TRUE(demoClass::isAdcolonyAdAvailable());
}
