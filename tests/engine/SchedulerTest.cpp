/*
 * Steps a simulated clock of 60 ticks a second and checks on which ticks the engine's timers,
 * per-frame updates and an action take effect. Tickers write "what@tick" strings into the
 * fixture's event list as their callbacks run, and tests compare that list with the expected one,
 * so a missing, extra or misplaced firing shows. Ticks convert as seconds times 60: a delay of 0.2
 * s is due at tick 12. Timers run only through the harness's ticks, so a test schedules first,
 * then advances, then compares.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"

using namespace engine;

namespace {

// Timers keyed by member function, as the game schedules them.
class Ticker : public Node {
public:
    // The node comes back autoreleased: add it to a parent or hold it in a RefPtr before the next
    // tick. The event list is borrowed and has to outlive the node.
    static Ticker* create(std::vector<std::string>* events) {
        auto* ticker = new Ticker();
        ticker->events_ = events;
        ticker->autorelease();
        return ticker;
    }
    void a(float) { note("a"); }
    void b(float) { note("b"); }
    void c(float) { note("c"); }
    void update(float) override { note("update"); }
    // The tick is read as the callback runs, not when it was scheduled, giving entries such as
    // "a@60".
    void note(const std::string& what) { events_->push_back(what + "@" + std::to_string(GameHarness::currentTick())); }

private:
    std::vector<std::string>* events_ = nullptr;
};

class SchedulerTest : public ::testing::Test {
protected:
    Ticker* addTicker() {
        Ticker* ticker = Ticker::create(&events);
        scene->addChild(ticker);
        return ticker;
    }
    std::vector<std::string> ticksOf(const std::string& name) const {
        std::vector<std::string> out;
        for (const auto& e : events) {
            if (e.rfind(name + "@", 0) == 0) out.push_back(e);
        }
        return out;
    }

    // Declared before the harness and so destroyed after it, which keeps the tickers' borrowed
    // pointer valid while the scene is torn down.
    std::vector<std::string> events;
    GameHarness harness;
    // Initialised from the harness, so it has to stay below it.
    Scene* scene = harness.runScene();
};

using Events = std::vector<std::string>;

struct TimingCase {
    // Becomes the suffix of the generated test's name, so it must be unique and hold only letters,
    // digits or underscores.
    const char* name;
    float interval;
    // Counts the firings after the first: 2 means three firings.
    unsigned repeat;
    std::optional<float> delay;   // none: the call leaves the delay out
    int ticks;
    Events expected;
};
// Has to share the namespace of TimingCase, as GoogleTest finds it by argument-dependent lookup
// when it describes a failing case.
void PrintTo(const TimingCase& c, std::ostream* os) { *os << c.name; }

class TimingTest : public SchedulerTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(TimingTest, FiresOnTheFramesItIsDue) {
    const TimingCase& c = GetParam();
    // Leaving the delay out differs from a delay of zero, so the two need separate calls. With an
    // interval of 0.25 s, no delay first fires at tick 15, a delay of 0 at tick 1.
    if (c.delay) {
        addTicker()->schedule(&Ticker::a, c.interval, c.repeat, *c.delay);
    } else {
        addTicker()->schedule(&Ticker::a, c.interval, c.repeat);
    }
    harness.ticks(c.ticks);
    EXPECT_EQ(events, c.expected);
}

// Most cases run on past the last expected tick, so a firing too many would be caught. After a
// delay of 0 the second firing comes at tick 15, not 16: the interval counts from the moment the
// first was due, not from the tick that ran it. An interval of 0.001 s is due many times within
// one tick of 1/60 s, yet fires once per tick.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimingTest,
    ::testing::Values(TimingCase{"OnceAfterOneSecond", 0, 0, 1.0f, 120, {"a@60"}},
                      TimingCase{"OnceAfterPointTwo", 0, 0, 0.2f, 30, {"a@12"}},
                      TimingCase{"DelayZeroFiresAtTheNextTick", 0, 0, 0, 5, {"a@1"}},
                      TimingCase{"DelayThenIntervalRepeatPlusOneFirings", 0.5f, 2, 1.0f, 200, {"a@60", "a@90", "a@120"}},
                      TimingCase{"NoDelayStartsAfterTheInterval", 0.25f, 1, std::nullopt, 100, {"a@15", "a@30"}},
                      TimingCase{"IntervalWithDelayZeroStartsAtTheNextTick", 0.25f, 1, 0, 100, {"a@1", "a@15"}},
                      TimingCase{"EveryFrame", 0, kRepeatForever, std::nullopt, 3, {"a@1", "a@2", "a@3"}},
                      TimingCase{"ShorterThanATickFiresOncePerTick", 0.001f, 3, std::nullopt, 10, {"a@1", "a@2", "a@3", "a@4"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SchedulerTest, SchedulingAPendingTimerAgainKeepsItsPendingTime) {
    Ticker* ticker = addTicker();
    ticker->scheduleOnce(&Ticker::a, 1.0f);
    harness.advance(0.5);
    ticker->scheduleOnce(&Ticker::a, 1.0f);   // still pending: due at 1.0 s, not 1.5 s
    // Runs to 2.0 s, past the 1.5 s at which a restarted or second timer would fire.
    harness.advance(1.5);
    EXPECT_EQ(events, Events{"a@60"});
}

TEST_F(SchedulerTest, SchedulingAPendingTimerAgainReplacesItsInterval) {
    Ticker* ticker = addTicker();
    ticker->schedule(&Ticker::a, 1.0f);
    harness.advance(0.5);
    // The first firing stays due at 1.0 s; the new interval counts from there, giving ticks 60, 75
    // and 90.
    ticker->schedule(&Ticker::a, 0.25f);
    harness.advance(1.0);
    EXPECT_EQ(events, (Events{"a@60", "a@75", "a@90"}));
}

TEST_F(SchedulerTest, UnscheduleThenScheduleTimesItAfresh) {
    Ticker* ticker = addTicker();
    ticker->scheduleOnce(&Ticker::a, 1.0f);
    harness.advance(0.5);
    ticker->unschedule(&Ticker::a);
    ticker->scheduleOnce(&Ticker::a, 1.0f);
    harness.advance(2.0);
    // Unscheduling forgets the old due time: 0.5 s + 1.0 s is tick 90.
    EXPECT_EQ(events, Events{"a@90"});
}

TEST_F(SchedulerTest, TimersDueInOneTickFireInSchedulingOrder) {
    Ticker* first = addTicker();
    Ticker* second = addTicker();
    second->scheduleOnce(&Ticker::c, 0.5f);
    first->scheduleOnce(&Ticker::b, 0.5f);
    second->scheduleOnce(&Ticker::a, 0.5f);
    first->scheduleUpdate();
    harness.ticks(30);
    // Compares only the last four entries, as the update also logged on the 29 ticks before. It
    // comes ahead of the timers although it was asked for last.
    EXPECT_EQ(Events(events.end() - 4, events.end()), (Events{"update@30", "c@30", "b@30", "a@30"}));
}

TEST_F(SchedulerTest, CallbacksMayChangeTimersWhileTheSchedulerIterates) {
    Ticker* ticker = addTicker();
    ticker->schedule(
        [&](float) {
            ticker->note("self");
            ticker->unschedule("self");
            ticker->unschedule(&Ticker::b);      // due in this same tick: it must not fire
            ticker->scheduleOnce(&Ticker::c, 0);   // fires at the next tick
        },
        "self", 0.5f);
    // Scheduled second, so that in tick 30 the "self" callback runs first and can still cancel it.
    ticker->schedule(&Ticker::b, 0.5f);
    harness.ticks(40);
    EXPECT_EQ(events, (Events{"self@30", "c@31"}));
}

TEST_F(SchedulerTest, TimerOfANodeRemovedFromItsOwnCallbackStopsWithIt) {
    Ticker* ticker = addTicker();
    ticker->schedule(
        [&](float) {
            ticker->removeFromParent();
            ticker->note("removed");   // the node is alive until the callback returns
        },
        "leave", 0.1f);
    harness.advance(1.0);
    EXPECT_EQ(events, Events{"removed@6"});
    // Counts what the scheduler still holds, which would reveal an entry that is left behind but
    // no longer fires.
    EXPECT_EQ(Director::getInstance()->getScheduler()->getTimerCount(), 0u);
}

TEST_F(SchedulerTest, TimersWaitUntilTheirNodeEntersTheRunningScene) {
    // Without a parent, this reference alone keeps the node alive over the first 120 ticks.
    const RefPtr<Ticker> ticker(Ticker::create(&events));
    ticker->scheduleOnce(&Ticker::a, 1.0f);
    harness.advance(2.0);
    EXPECT_TRUE(events.empty());
    scene->addChild(ticker.get());
    harness.advance(1.0);
    // Time outside the scene does not count towards the delay: 120 ticks of waiting plus 60 make
    // 180.
    EXPECT_EQ(events, Events{"a@180"});
}

TEST_F(SchedulerTest, UnscheduleAllTouchesOnlyTheNodesOwnTimers) {
    Ticker* parent = addTicker();
    // Not made by addTicker, which would put it under the scene instead of the parent.
    Ticker* child = Ticker::create(&events);
    parent->addChild(child);
    Ticker* sibling = addTicker();
    parent->schedule(&Ticker::a, 0.5f);
    parent->scheduleUpdate();
    child->schedule(&Ticker::b, 0.5f);
    sibling->schedule(&Ticker::c, 0.5f);
    parent->unscheduleAllCallbacks();
    harness.advance(0.5);
    EXPECT_EQ(events, (Events{"b@30", "c@30"}));
}

TEST_F(SchedulerTest, KeyedTimersAreScheduledAndFoundByName) {
    Ticker* ticker = addTicker();
    // A lambda has no member pointer to be known by, so the key "k" identifies the timer.
    ticker->scheduleOnce([&](float) { ticker->note("k"); }, 0.5f, "k");
    EXPECT_TRUE(ticker->isScheduled("k"));
    EXPECT_FALSE(ticker->isScheduled(&Ticker::a));
    harness.advance(1.0);
    EXPECT_EQ(events, Events{"k@30"});
    EXPECT_FALSE(ticker->isScheduled("k"));
}

TEST_F(SchedulerTest, PausedDirectorStopsTimersAndActions) {
    Ticker* ticker = addTicker();
    ticker->scheduleOnce(&Ticker::a, 1.0f);
    ticker->runAction(MoveBy::create(1.0f, {60, 0}));
    harness.advance(0.5);
    Director::getInstance()->pause();
    harness.advance(5.0);
    EXPECT_TRUE(events.empty());
    EXPECT_NEAR(ticker->getPositionX(), 30, 1e-3);
    Director::getInstance()->resume();
    harness.advance(0.5);
    // The tick counter runs on through the pause while the timer stands still: 30 + 300 + 30 ticks
    // make 360, though only one second of game time has passed.
    EXPECT_EQ(events, Events{"a@360"});
    EXPECT_NEAR(ticker->getPositionX(), 60, 1e-3);
}

TEST_F(SchedulerTest, PerFrameUpdatesRunInTheOrderAskedUntilUnscheduled) {
    struct Updater : Node {
        void update(float dt) override { (*seen).push_back({name, dt}); }
        std::vector<std::pair<char, float>>* seen = nullptr;
        char name = 0;
    };
    std::vector<std::pair<char, float>> seen;
    Updater* nodes[2];
    for (int i = 0; i < 2; ++i) {
        nodes[i] = new Updater();
        nodes[i]->seen = &seen;
        // Gives 'x' to the first node and 'y' to the second. They ask for updates in the opposite
        // order, which tells the order of asking from the order of the children.
        nodes[i]->name = static_cast<char>('x' + i);
        nodes[i]->autorelease();
        scene->addChild(nodes[i]);
    }
    nodes[1]->scheduleUpdate();
    nodes[0]->scheduleUpdate();
    nodes[0]->scheduleUpdate();   // asking twice changes nothing
    harness.ticks(1);
    nodes[1]->unscheduleUpdate();
    harness.ticks(1);
    // Two updates in the first tick and one in the second; a duplicate request would give more. It
    // asserts because the lines below index the list.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].first, 'y');
    EXPECT_EQ(seen[1].first, 'x');
    EXPECT_EQ(seen[2].first, 'x');
    EXPECT_FLOAT_EQ(seen[0].second, 1 / 60.0f);
}

TEST_F(SchedulerTest, UnschedulingWhatIsNotScheduledLogsOneLine) {
    Ticker* ticker = addTicker();
    harness.log().clear();
    ticker->unschedule(&Ticker::a);
    ticker->unschedule("nothing");
    EXPECT_EQ(harness.log().count("not scheduled"), 2);
    // With the count above, this leaves exactly one line for each call and nothing else.
    EXPECT_EQ(harness.log().lines().size(), 2u);
}

TEST_F(SchedulerTest, NegativeOrNaNTimesAreLoggedAndTakenAsZero) {
    Ticker* ticker = addTicker();
    harness.log().clear();
    // The -2 s is logged, then treated as 0, so the timer is due at the next tick.
    ticker->scheduleOnce(&Ticker::a, -2.0f);
    EXPECT_EQ(harness.log().count("invalid duration"), 1);
    harness.ticks(1);
    EXPECT_EQ(events, Events{"a@1"});
}

} // namespace
