/*
 * Checks the host bridge, through which the game calls named static methods and gets back objects
 * with methods of their own. A handler is found by class path, method and signature together,
 * looked up at the moment of the call; the call is recorded whether or not one is found. The
 * bridge is a singleton, so the fixture clears its handlers, observer and history around each
 * test. The last part covers calls that start on another thread and the reading of string handles.
 */
#include <gtest/gtest.h>

#include <thread>

#include "GameHarness.h"
#include "LogCapture.h"
#include "engine/Director.h"
#include "engine/Host.h"

using namespace engine;

namespace {

constexpr const char* kActivity = "org/vantor/cpp/AppActivity";
// A signature in JNI form: no parameters, and an object as the result. It has to match the
// registered text exactly.
constexpr const char* kObjectSignature = "()Lorg/vantor/cpp/AppActivity;";

// Clearing on both sides keeps out handlers of earlier tests and drops this test's own, whose
// lambdas refer to local variables that end with it.
class HostTest : public ::testing::Test {
protected:
    void SetUp() override { Host::instance().clear(); }
    void TearDown() override { Host::instance().clear(); }
    Host& host = Host::instance();
};

TEST_F(HostTest, RegisteredHandlerReceivesTheWholeCall) {
    std::vector<HostCall> received;
    host.registerStatic(kActivity, "call_multilang", "(Ljava/lang/String;)V",
                        [&](const HostCall& call) { received.push_back(call); });
    // The signature names one string while three arguments are passed, and the call still
    // succeeds: the signature is part of the key and is not checked against the arguments, which
    // arrive unchanged.
    EXPECT_TRUE(host.callStaticVoidMethod(kActivity, "call_multilang", "(Ljava/lang/String;)V",
                                          {std::string("13"), 7, true}));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].classPath, kActivity);
    EXPECT_EQ(received[0].method, "call_multilang");
    EXPECT_EQ(received[0].signature, "(Ljava/lang/String;)V");
    EXPECT_EQ(received[0].args, (HostArgs{std::string("13"), 7, true}));
    ASSERT_EQ(host.getCalls().size(), 1u);
    EXPECT_EQ(host.getCalls()[0].args, received[0].args);
}

TEST_F(HostTest, UnregisteredCallWritesOneLineAndDoesNothing) {
    int calls = 0;
    host.registerStatic(kActivity, "showMore", kObjectSignature, [&](const HostCall&) { ++calls; });
    const struct {
        const char* classPath;
        const char* method;
        // Each row differs from the registered call in a single part, so a lookup that ignored
        // that part would run the handler and raise the counter.
        const char* signature;
    } misses[] = {
        {"org/vantor/lib/VantorActivity", "showMore", kObjectSignature},   // other class
        {kActivity, "hideMore", kObjectSignature},                          // other method
        {kActivity, "showMore", "()V"},                                      // other signature
    };
    for (const auto& miss : misses) {
        // A fresh capture for each row, read before the object call below, so the one line belongs
        // to the void call.
        LogCapture log;
        EXPECT_FALSE(host.callStaticVoidMethod(miss.classPath, miss.method, miss.signature));
        EXPECT_EQ(log.lines().size(), 1u) << miss.classPath << " " << miss.method << " " << miss.signature;
        EXPECT_EQ(host.callStaticObjectMethod(miss.classPath, miss.method, miss.signature), nullptr);
    }
    EXPECT_EQ(calls, 0);
    // Three rows with two calls each.
    EXPECT_EQ(host.getCalls().size(), 6u);   // misses are recorded too
}

TEST_F(HostTest, LookupHappensAtEachCall) {
    std::vector<int> seen;
    EXPECT_FALSE(host.callStaticVoidMethod(kActivity, "getInstance", kObjectSignature));
    host.registerStatic(kActivity, "getInstance", kObjectSignature, [&](const HostCall&) { seen.push_back(1); });
    host.callStaticVoidMethod(kActivity, "getInstance", kObjectSignature);
    // Registering the same key again replaces the handler: the second call adds 2 and not another
    // 1. The calls before the first registration and after clear() find nothing.
    host.registerStatic(kActivity, "getInstance", kObjectSignature, [&](const HostCall&) { seen.push_back(2); });
    host.callStaticVoidMethod(kActivity, "getInstance", kObjectSignature);
    host.clear();
    EXPECT_FALSE(host.callStaticVoidMethod(kActivity, "getInstance", kObjectSignature));
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

TEST_F(HostTest, ObjectFromStaticCallHasItsOwnMethods) {
    std::vector<std::string> shown;
    // The factory runs at each call and builds the object there. The object has its own table of
    // methods, again matched by name and signature.
    host.registerObjectFactory(kActivity, "getAd", kObjectSignature, [&](const HostCall&) {
        auto ad = std::make_shared<HostObject>(kActivity);
        ad->registerMethod("adshow", "()V", [&](const HostArgs&) { shown.push_back("adshow"); });
        return ad;
    });
    const HostObjectPtr ad = host.callStaticObjectMethod(kActivity, "getAd", kObjectSignature);
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(ad->getClassPath(), kActivity);
    EXPECT_TRUE(ad->callVoidMethod("adshow", "()V", {}));
    // Starts after the successful call, so the one line counted comes from the missing method.
    LogCapture log;
    EXPECT_FALSE(ad->callVoidMethod("adhide", "()V", {}));
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(shown, (std::vector<std::string>{"adshow"}));
    // Called as a plain static method, the object is made and dropped.
    EXPECT_TRUE(host.callStaticVoidMethod(kActivity, "getAd", kObjectSignature));
}

// Two ways to get null. A plain handler has no object to give, so it runs and nothing is logged. A
// factory that returns null has failed to deliver what it was registered for, and that costs one
// line.
TEST_F(HostTest, PlainHandlerAnswersAnObjectCallQuietlyWithNull) {
    int calls = 0;
    host.registerStatic(kActivity, "showMore", kObjectSignature, [&](const HostCall&) { ++calls; });
    host.registerObjectFactory(kActivity, "getAd", kObjectSignature, [](const HostCall&) { return nullptr; });
    LogCapture log;
    EXPECT_EQ(host.callStaticObjectMethod(kActivity, "showMore", kObjectSignature), nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(host.callStaticObjectMethod(kActivity, "getAd", kObjectSignature), nullptr);
    EXPECT_EQ(log.lines().size(), 1u);
}

// The observer sees calls without a handler too, since none is registered here. clear() drops the
// observer and the history, so the single recorded call is the one made afterwards.
TEST_F(HostTest, ObserverSeesEveryCallAndClearForgetsIt) {
    int observed = 0;
    host.setCallObserver([&](const HostCall&) { ++observed; });
    host.callStaticVoidMethod(kActivity, "showMore", kObjectSignature);
    host.callStaticObjectMethod(kActivity, "getAd", kObjectSignature);
    EXPECT_EQ(observed, 2);
    host.clear();
    host.callStaticVoidMethod(kActivity, "showMore", kObjectSignature);
    EXPECT_EQ(observed, 2);
    EXPECT_EQ(host.getCalls().size(), 1u);
}

// The way a native callback reaches the game: handed over on the host's thread, run on the
// main thread at the next tick, in arrival order.
TEST(HostCallbacks, WorkFromAnotherThreadRunsOnTheMainThreadAtTheNextTick) {
    GameHarness harness;
    std::vector<std::string> order;
    const auto mainThread = std::this_thread::get_id();
    bool onMain = true;
    harness.host().registerStatic(kActivity, "call_multilang", "(Ljava/lang/String;)V", [&](const HostCall& call) {
        // Once false, the flag stays false, so a single run on the wrong thread is enough to fail
        // the test.
        onMain = onMain && std::this_thread::get_id() == mainThread;
        order.push_back(std::get<std::string>(call.args.at(0)));
    });
    std::thread hostThread([] {
        for (const char* text : {"13", "10", "54"}) {
            // The text is copied into the closure, which runs after the worker has ended. The host
            // call is made inside the queued function, so the handler runs on the thread that
            // ticks.
            Director::getInstance()->performOnMainThread([value = std::string(text)] {
                Host::instance().callStaticVoidMethod(kActivity, "call_multilang", "(Ljava/lang/String;)V", {value});
            });
        }
    });
    // Joining first means all three functions are queued before the tick, and the list can be read
    // without a race.
    hostThread.join();
    EXPECT_TRUE(order.empty());
    harness.ticks(1);
    EXPECT_EQ(order, (std::vector<std::string>{"13", "10", "54"}));
    EXPECT_TRUE(onMain);
    EXPECT_EQ(harness.hostCalls().size(), 3u);
}

// The text ends in one character of two bytes, which must come through unchanged. A null handle
// reads as an empty string, and the environment pointer is the same at each call.
TEST(HostStandIn, StringHandleReadsAsUtf8) {
    _jstring text;
    text.utf8 = "89 \xC3\xA9";
    EXPECT_EQ(jstringToUtf8(hostEnvironment(), &text), "89 \xC3\xA9");
    EXPECT_EQ(jstringToUtf8(hostEnvironment(), nullptr), "");
    EXPECT_NE(hostEnvironment(), nullptr);
    EXPECT_EQ(hostEnvironment(), hostEnvironment());
}

} // namespace
