/*
 * Drives the director tick by tick and checks what scenes, transitions, textures and queued
 * functions go through on the way. Recording scenes write their life-cycle calls and input into
 * one list owned by the fixture, so the order across two scenes can be compared as a whole. A
 * scene change is requested first and carried out by a later harness tick, so the tests count
 * ticks exactly; the expected numbers come from 60 ticks to the second. The director and the
 * texture cache are singletons shared by the tests, so state must be put back or cleared between
 * them.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "CountingRenderer.h"
#include "DrawMarker.h"
#include "GameHarness.h"
#include "TestPictures.h"
#include "engine/Actions.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/EventDispatcher.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/Transition.h"

using namespace engine;

namespace {

using Events = std::vector<std::string>;

// A scene that writes its life-cycle steps and the input it gets into a shared list.
class RecordingScene : public Scene {
public:
    // The list and the name are set before the listeners exist, because note() writes through the
    // list pointer. The scene comes back autoreleased: hand it to the director, a parent or a
    // RefPtr before the next tick, or the pool may drop the last reference. Both listeners capture
    // the raw scene pointer and are bound to that same scene as their node.
    static RecordingScene* create(Events* events, const std::string& name) {
        auto* scene = new RecordingScene();
        scene->init();
        scene->events_ = events;
        scene->name_ = name;
        scene->autorelease();
        auto* keys = EventListenerKeyboard::create();
        keys->onKeyReleased = [scene](KeyCode, Event*) { scene->note("key"); };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, scene);
        auto* touches = EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [scene](Touch*, Event*) {
            // Answering false leaves the touch unclaimed, so a tap adds a single "touch" entry and
            // no later phase of it is asked for.
            scene->note("touch");
            return false;
        };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, scene);
        return scene;
    }
    // The life-cycle overrides write their note before calling the base, so whatever the base call
    // sets off is listed after it. The base call must stay, since the engine does its own work
    // there.
    void onEnter() override {
        note("enter");
        Scene::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        note("enterDone");
        Scene::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        note("exitStart");
        Scene::onExitTransitionDidStart();
    }
    void onExit() override {
        note("exit");
        Scene::onExit();
    }
    void cleanup() override {
        note("cleanup");
        Scene::cleanup();
    }
    // Entries read like "a:exit". The name with its colon is the prefix eventsOf() filters by.
    void note(const std::string& what) { events_->push_back(name_ + ":" + what); }
    void tick(float) { ++ticks; }
    // Counts the ticks in which the scene's timer ran; a number that stands still shows that the
    // scene is stopped.
    int ticks = 0;

private:
    Events* events_ = nullptr;
    std::string name_;
};

// A transition that shows the incoming scene halfway and finishes at the end.
class HalfwayTransition : public TransitionScene {
public:
    static HalfwayTransition* create(float duration, Scene* scene) {
        auto* transition = new HalfwayTransition();
        transition->initWithDuration(duration, scene);
        transition->autorelease();
        return transition;
    }
    // The base enters first, then the steps are queued as one action on the transition itself.
    // With a duration of 1.0 each delay is 0.5 s: the scenes swap visibility after 30 ticks and
    // finish() runs after 60, counted from the tick after the start. Because the action belongs to
    // the transition, it ends with it and cannot finish a transition that was replaced.
    void onEnter() override {
        TransitionScene::onEnter();
        const float half = getDuration() / 2;
        runAction(Sequence::create(DelayTime::create(half), CallFunc::create([this] { hideOutShowIn(); }),
                                   DelayTime::create(half), CallFunc::create([this] { finish(); })));
    }
};

// Members are built in the order they are declared: the director pointer is fetched before the
// harness is set up and used unchanged afterwards, so it relies on the singleton staying the same
// object.
class DirectorTest : public ::testing::Test {
protected:
    Director* director = Director::getInstance();
    EventDispatcher& dispatcher() { return *director->getEventDispatcher(); }
    // An interval of 0 runs the timer at each tick while the scene is running. It is scheduled
    // before the scene enters, so it also shows that timers wait for that.
    RecordingScene* makeScene(const std::string& name) {
        RecordingScene* scene = RecordingScene::create(&events, name);
        scene->schedule(&RecordingScene::tick, 0);
        return scene;
    }
    Events eventsOf(const std::string& prefix) const {
        Events out;
        for (const auto& e : events) {
            // rfind with position 0 can match at the very start alone, which makes it a
            // starts-with test. A prefix without a closing mark matches more: "in:enter" also
            // takes "in:enterDone".
            if (e.rfind(prefix, 0) == 0) out.push_back(e);
        }
        return out;
    }

    Events events;   // outlives the harness, whose reset still reports exits
    GameHarness harness;
};

TEST_F(DirectorTest, WinSizeIsTheSurfaceUntilADesignResolutionIsSet) {
    EXPECT_EQ(director->getWinSize(), Size(1024, 768));
    director->setSurfaceSize({2208, 1242});
    EXPECT_EQ(director->getWinSize(), Size(2208, 1242));
    // From here sizes are in design units, whatever the surface measures. The view scale is design
    // units per surface pixel, worked out per axis: 1024 / 2208 is about 0.464 and 768 / 1242
    // about 0.618, so the picture is stretched to fit and not letterboxed.
    director->setDesignResolutionSize({1024, 768});
    EXPECT_EQ(director->getWinSize(), Size(1024, 768));
    EXPECT_FLOAT_EQ(director->getViewScale().x, 1024.0f / 2208);
    EXPECT_FLOAT_EQ(director->getViewScale().y, 768.0f / 1242);
}

TEST_F(DirectorTest, ReplaceSceneTakesEffectAtTheNextTickAndCleansTheOldSceneUp) {
    RecordingScene* a = makeScene("a");
    director->runWithScene(a);
    // The director lets go of the old scene at the switch; this reference keeps it readable
    // afterwards. It also makes the later silence of its timer and listeners mean something, since
    // the scene is still alive.
    const RefPtr<RecordingScene> keepA(a);
    Node* actor = Node::create();
    a->addChild(actor);
    // An action that never ends by itself, so a count of 0 after the switch can come only from the
    // clean-up reaching the child.
    actor->runAction(RepeatForever::create(DelayTime::create(0.1f)));
    harness.ticks(3);
    events.clear();

    RecordingScene* b = makeScene("b");
    director->replaceScene(b);
    EXPECT_EQ(director->getRunningScene(), a);   // the caller goes on in the old scene
    EXPECT_TRUE(director->isSceneChangePending());
    harness.ticks(1);
    EXPECT_EQ(director->getRunningScene(), b);
    // The old scene is taken down completely, clean-up included, before the new one enters, so the
    // two never run side by side without a transition.
    EXPECT_EQ(events, (Events{"a:exitStart", "a:exit", "a:cleanup", "b:enter", "b:enterDone"}));
    EXPECT_EQ(a->ticks, 4);   // its timer ran in the switching tick, then never again
    EXPECT_EQ(actor->getNumberOfRunningActions(), 0u);

    events.clear();
    harness.ticks(5);
    harness.backKey();
    harness.tap({1, 1});
    EXPECT_EQ(a->ticks, 4);
    EXPECT_EQ(events, (Events{"b:key", "b:touch"}));
}

// The log is cleared after the first request, so the one line belongs to the second. The scene
// that lost its place was never entered, and so it gets no exit or clean-up call either.
TEST_F(DirectorTest, ASecondRequestBeforeTheSwitchReplacesTheFirstAndIsLogged) {
    director->runWithScene(makeScene("a"));
    director->replaceScene(makeScene("b"));
    harness.log().clear();
    RecordingScene* c = makeScene("c");
    director->replaceScene(c);
    EXPECT_EQ(harness.log().lines().size(), 1u);
    harness.ticks(1);
    EXPECT_EQ(director->getRunningScene(), c);
    EXPECT_TRUE(eventsOf("b:").empty());
}

TEST_F(DirectorTest, AskingAgainForAPendingSceneThatOnlyTheDirectorHoldsKeepsIt) {
    director->runWithScene(makeScene("a"));
    RecordingScene* b = makeScene("b");
    // This reference carries the scene over the tick in which the pool drops its own. After the
    // release below, the director's pending reference is the last one.
    b->retain();
    harness.ticks(1);   // the pool lets go of b
    director->replaceScene(b);
    b->release();
    // Asking for the same scene again must take the new reference before giving up the old: the
    // other way round the count would reach 0 and the scene would be deleted while being
    // requested. The final count of 1 shows that no extra reference is left over either.
    director->replaceScene(b);
    harness.ticks(1);
    EXPECT_EQ(director->getRunningScene(), b);
    EXPECT_EQ(b->getReferenceCount(), 1u);
}

// The cache holds a picture for each scene, one a member keeps and one nothing holds.
class TexturePurgeTest : public DirectorTest {
protected:
    // Gives the four textures different holders: "a" hangs on a sprite in the running scene, "b"
    // on a sprite in the waiting scene, "kept" on a member, and "loose" on nothing but the cache.
    // The cache is emptied first because it outlives a single test.
    void SetUp() override {
        harness.drawEvery(1);   // the textures dropped have been drawn: the renderer lets them go too
        cache().removeAllTextures();
        for (const char* key : {"a", "b", "kept", "loose"}) cacheTwoColourTexture(key, 4, 4, {1, 2, 3, 255}, {4, 5, 6, 255}, false);
        kept = cache().getTextureForKey("kept");
        first = makeScene("a");
        first->addChild(Sprite::createWithTexture(cache().getTextureForKey("a")));
        director->runWithScene(first);
        harness.ticks(1);
        second = RefPtr<RecordingScene>(makeScene("b"));
        second->addChild(Sprite::createWithTexture(cache().getTextureForKey("b")));
    }
    void TearDown() override { cache().removeAllTextures(); }
    static TextureCache& cache() { return *TextureCache::getInstance(); }
    // The result is compared with null and not kept, so asking does not add a holder that would
    // save the texture from the next purge.
    bool cached(const char* key) const { return cache().getTextureForKey(key) != nullptr; }

    RefPtr<Texture2D> kept;
    RecordingScene* first = nullptr;
    RefPtr<RecordingScene> second;   // waits off stage
};

// Texture "a" loses its last outside holder when the old scene is dropped, so the purge has to
// come after that release within the same tick. Purging earlier would leave "a" cached until some
// later scene change.
TEST_F(TexturePurgeTest, ASceneChangeDropsTheTexturesNothingHolds) {
    harness.ticks(5);
    EXPECT_TRUE(cached("loose"));   // no purge without a scene change
    director->replaceScene(second.get());
    harness.ticks(1);
    EXPECT_FALSE(cached("a"));
    EXPECT_FALSE(cached("loose"));
    EXPECT_TRUE(cached("b"));
    EXPECT_TRUE(cached("kept"));
}

TEST_F(TexturePurgeTest, TheOutgoingScenesTexturesStayUntilItsTransitionEnds) {
    // Starting a transition is a scene change of its own, so "loose" goes at the first tick, while
    // "a" is still held by the outgoing scene. The end is a second change: 1 + 59 ticks leave one
    // to go, and tick 61 drops "a".
    director->replaceScene(HalfwayTransition::create(1.0f, second.get()));
    harness.ticks(1);
    EXPECT_TRUE(cached("a"));
    EXPECT_FALSE(cached("loose"));
    harness.ticks(59);
    EXPECT_TRUE(cached("a"));
    harness.ticks(1);   // the transition ends: the outgoing scene is gone
    EXPECT_EQ(director->getRunningScene(), second.get());
    EXPECT_FALSE(cached("a"));
    EXPECT_TRUE(cached("b"));
}

TEST_F(DirectorTest, ReplacingWithANullSceneIsLoggedAndChangesNothing) {
    RecordingScene* a = makeScene("a");
    director->runWithScene(a);
    harness.log().clear();
    // Both ways of handing over a scene refuse null with one log line each, hence 2 lines. The
    // ticks afterwards show that no empty change was left pending.
    director->replaceScene(nullptr);
    director->runWithScene(nullptr);
    EXPECT_EQ(harness.log().lines().size(), 2u);
    harness.ticks(2);
    EXPECT_EQ(director->getRunningScene(), a);
}

class TransitionTest : public DirectorTest {
protected:
    // Runs 10 ticks with the outgoing scene and clears the list, so the recorded events start with
    // the switch. The transition is only requested here: the first tick of the test, the 11th in
    // all, starts it.
    void SetUp() override {
        out = makeScene("out");
        director->runWithScene(out);
        harness.ticks(10);
        in = makeScene("in");
        events.clear();
        director->replaceScene(HalfwayTransition::create(1.0f, in));
    }
    RecordingScene* out = nullptr;
    RecordingScene* in = nullptr;
};

TEST_F(TransitionTest, TheIncomingSceneEntersWhenItsTransitionStarts) {
    int fired = 0;
    // Scheduled before the scene enters, so the timer must wait. 0.5 s is 30 ticks, and with tick
    // 12 as the first the 30th is tick 41, which is also the last one run here (10 + 1 + 30).
    // Counting from its creation would fire it earlier.
    in->scheduleOnce([&](float) { fired = static_cast<int>(GameHarness::currentTick()); }, 0.5f, "t");
    harness.ticks(1);   // tick 11: the transition starts
    // The outgoing scene has begun its exit but still runs, and the incoming one has entered but
    // has not been told that its transition is over. Those second halves follow at the finish.
    EXPECT_EQ(events, (Events{"out:exitStart", "in:enter"}));
    EXPECT_FALSE(in->isVisible());
    EXPECT_TRUE(out->isRunning());
    harness.ticks(30);
    EXPECT_EQ(fired, 41);   // counted from tick 12, not from its creation
}

TEST_F(TransitionTest, TheOutgoingSceneRunsUntilTheTransitionFinishes) {
    // Both scenes are read after the switch has dropped its references, the outgoing one to see
    // that its tick count stands still.
    const RefPtr<RecordingScene> keepOut(out);
    const RefPtr<RecordingScene> keepIn(in);
    harness.ticks(1);
    const int before = out->ticks;
    harness.ticks(30);   // halfway
    EXPECT_TRUE(in->isVisible());
    EXPECT_FALSE(out->isVisible());
    harness.ticks(29);
    // 30 + 29 ticks have passed since the start and the outgoing scene's timer ran in all 59,
    // although the scene was hidden for the second half. The running scene is still the transition
    // at this point.
    EXPECT_EQ(out->ticks, before + 59);
    EXPECT_NE(director->getRunningScene(), in);
    events.clear();
    harness.ticks(1);   // the finish step switches at this tick
    EXPECT_EQ(director->getRunningScene(), in);
    // No "out:exitStart" appears because it came when the transition started, before the list was
    // cleared. The outgoing scene's clean-up comes last, after the incoming one has been told that
    // it is on its own.
    EXPECT_EQ(events, (Events{"out:exit", "in:enterDone", "out:cleanup"}));
    const int after = out->ticks;
    harness.advance(1.0);
    EXPECT_EQ(out->ticks, after);
    // The prefix also matches "in:enterDone", and that is the one entry counted. A second
    // "in:enter" would make it 2.
    EXPECT_EQ(eventsOf("in:enter").size(), 1u);   // never entered twice
    EXPECT_TRUE(dispatcher().isEnabled());
}

TEST_F(TransitionTest, NothingReachesEitherSceneWhileItRuns) {
    // A timer of the incoming scene switches input back on during the transition.
    in->scheduleOnce([this](float) { dispatcher().setEnabled(true); }, 0.2f, "unlock");
    harness.ticks(1);
    EXPECT_FALSE(dispatcher().isEnabled());
    // The timer fires about 12 ticks in, so input is sent both with dispatch off and with it on
    // again. In the later part the silence cannot come from the switch: the scenes must be cut off
    // from input during a transition in some other way.
    for (int i = 0; i < 58; ++i) {
        harness.ticks(1);
        harness.backKey();
        harness.tap({5, 5});
    }
    EXPECT_TRUE(dispatcher().isEnabled());
    EXPECT_TRUE(eventsOf("out:key").empty());
    EXPECT_TRUE(eventsOf("in:key").empty());
    EXPECT_TRUE(eventsOf("out:touch").empty());
    EXPECT_TRUE(eventsOf("in:touch").empty());
    // 1 + 58 ticks have run, so these two are ticks 60 and 61, and the second finishes the
    // transition. Input then works without anybody switching it on.
    harness.ticks(2);
    EXPECT_EQ(director->getRunningScene(), in);
    harness.backKey();
    EXPECT_EQ(eventsOf("in:key").size(), 1u);
}

TEST_F(TransitionTest, ItDrawsTheOutgoingThenTheIncomingSceneThenItsOwnChildren) {
    std::vector<std::string> drawn;
    out->addChild(DrawMarker::create(&drawn, "out"));
    in->addChild(DrawMarker::create(&drawn, "in"));
    harness.ticks(1);
    auto* transition = static_cast<TransitionScene*>(director->getRunningScene());
    transition->addChild(DrawMarker::create(&drawn, "cover"));
    // The incoming scene stays hidden until halfway. Showing it now puts both scenes and the cover
    // into a single frame, so that their order can be compared.
    in->setVisible(true);
    CountingRenderer renderer;
    director->setRenderer(&renderer);
    harness.drawNextFrames(1);
    harness.ticks(1);
    // The renderer is a local variable and the director was given its address, so it must be taken
    // back before the test returns.
    director->setRenderer(nullptr);
    EXPECT_EQ(drawn, (std::vector<std::string>{"out", "in", "cover"}));
}

// Only 10 ticks in, the visibility swap and the finish are both still ahead. The incoming scene
// first gets its missing "enterDone" and then a full exit, so its enter and exit calls stay
// paired. The outgoing scene had its "exitStart" before the list was cleared. Dispatch must be
// switched on again here too, as the normal finish never comes.
TEST_F(TransitionTest, AnotherSceneRequestedMidwayEndsBothScenes) {
    harness.ticks(10);
    events.clear();
    RecordingScene* other = makeScene("other");
    director->replaceScene(other);
    harness.ticks(1);
    EXPECT_EQ(director->getRunningScene(), other);
    EXPECT_EQ(eventsOf("out:"), (Events{"out:exit", "out:cleanup"}));
    EXPECT_EQ(eventsOf("in:"), (Events{"in:enterDone", "in:exitStart", "in:exit", "in:cleanup"}));
    EXPECT_TRUE(dispatcher().isEnabled());
    harness.advance(1.0);   // the abandoned transition's finish never fires
    EXPECT_EQ(director->getRunningScene(), other);
}

TEST_F(DirectorTest, FunctionsFromOtherThreadsRunAtTheNextTickInArrivalOrder) {
    std::vector<int> order;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i) director->performOnMainThread([&order, i] { order.push_back(i); });
    });
    // The join comes before the list is read, so the worker has queued all three functions. The
    // list is still empty, which shows that they were stored and not run on the worker.
    worker.join();
    EXPECT_TRUE(order.empty());
    harness.ticks(1);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}

// The hook is called in the 3 paused ticks, and the 3 ticks after its removal add nothing. The id
// returned on adding is what removes it.
TEST_F(DirectorTest, FrameHooksRunEvenWhilePausedUntilRemoved) {
    int calls = 0;
    const int id = director->addFrameHook([&](double) { ++calls; });
    director->pause();
    harness.ticks(3);
    director->resume();
    director->removeFrameHook(id);
    harness.ticks(3);
    EXPECT_EQ(calls, 3);
}

// Leaves the director with a running scene, a pending one, a hook, a pause and dispatch off. The
// running scene still gets its complete exit, in the usual order. The timers and listeners of the
// pending scene, which never entered, must go as well for both counts to reach 0.
TEST_F(DirectorTest, ResetForgetsEverything) {
    director->runWithScene(makeScene("a"));
    director->replaceScene(makeScene("b"));
    director->addFrameHook([](double) {});
    director->pause();
    dispatcher().setEnabled(false);
    director->reset();
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_FALSE(director->isSceneChangePending());
    EXPECT_FALSE(director->isPaused());
    EXPECT_TRUE(dispatcher().isEnabled());
    EXPECT_EQ(director->getScheduler()->getTimerCount(), 0u);
    EXPECT_EQ(dispatcher().getListenerCount(), 0u);
    EXPECT_EQ(eventsOf("a:"), (Events{"a:enter", "a:enterDone", "a:exitStart", "a:exit", "a:cleanup"}));
}

TEST_F(DirectorTest, MessageBoxesAreLoggedAndRecorded) {
    // The text comes first and the title second. The call with two nulls is recorded like the
    // other, so the history holds 2 entries.
    messageBox("Saved", "Share");
    messageBox(nullptr, nullptr);
    ASSERT_EQ(messageBoxHistory().size(), 2u);
    EXPECT_EQ(messageBoxHistory()[0].title, "Share");
    EXPECT_EQ(messageBoxHistory()[0].text, "Saved");
    EXPECT_EQ(harness.log().count("Saved"), 1);
}

TEST(Application, RegistersItselfAndKeepsItsSettings) {
    // A minimal application that fills in the overrides, so that it can be created on the stack.
    struct App : Application {
        bool launch() override { return true; }
        void enterBackground() override {}
        void enterForeground() override {}
    };
    EXPECT_EQ(Application::getInstance(), nullptr);
    {
        // The inner block ends the object's life before the last check: construction registers the
        // instance and destruction must unregister it, or getInstance() would return a dangling
        // pointer.
        App app;
        EXPECT_EQ(Application::getInstance(), &app);
        EXPECT_EQ(app.getCurrentLanguageCode(), "en");
        app.setCurrentLanguageCode("hr");
        EXPECT_EQ(app.getCurrentLanguageCode(), "hr");
        app.setAnimationInterval(1.0 / 30);
        EXPECT_DOUBLE_EQ(Director::getInstance()->getAnimationInterval(), 1.0 / 30);
        // The interval is stored in the director, which outlives the application, so 1/60 is set
        // again for the tests that follow.
        Director::getInstance()->setAnimationInterval(1.0 / 60);
    }
    EXPECT_EQ(Application::getInstance(), nullptr);
}

} // namespace
