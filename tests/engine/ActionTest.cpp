/*
 * Runs engine actions on nodes against a simulated clock of 60 ticks a second and checks on which
 * tick things happen and where the node ends up. A test builds an action, hands it to a node with
 * runAction, moves time on through the harness with ticks or advance, then reads the node or the
 * event log. Probes and recorded callbacks write into that one log as "name@tick", so a single
 * comparison covers both order and timing. Inside a tick the number is that tick's own; between
 * ticks it is the one about to run, so a stop made after 60 ticks reads 61. The parameterised
 * fixtures reuse the same base and take their cases from tables of functions, and the last tests
 * feed in bad input.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "engine/ActionEase.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scene.h"

using namespace engine;

namespace {

// An action of the game's kind: records its start, updates and stop.
class Probe : public ActionInterval {
public:
    // The list is borrowed, not copied: a probe still running when the harness goes down writes
    // its stop through this pointer, so the list has to live longer than the probe. The probe is
    // autoreleased, so the caller owns nothing and must hand it to an action or a node.
    static Probe* create(float duration, std::vector<std::string>* events, const std::string& name) {
        auto* probe = new Probe();
        probe->initWithDuration(duration);
        probe->events_ = events;
        probe->name_ = name;
        probe->autorelease();
        return probe;
    }
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        events_->push_back(name_ + ":start@" + std::to_string(GameHarness::currentTick()));
    }
    // Updates leave no entry in the list, so the expected logs hold starts and stops only, however
    // many ticks the probe runs.
    void update(float t) override { lastT = t; }
    void stop() override {
        events_->push_back(name_ + ":stop@" + std::to_string(GameHarness::currentTick()));
        ActionInterval::stop();
    }
    float lastT = -1;

private:
    // Null until create() fills it in. Start and stop use it unchecked, so a probe has to be made
    // through create().
    std::vector<std::string>* events_ = nullptr;
    std::string name_;
};

// Members are built in the order they are declared and destroyed in reverse, and both directions
// matter here.
class ActionTest : public ::testing::Test {
protected:
    Node* addNode() {
        Node* node = Node::create();
        scene->addChild(node);
        return node;
    }
    // The tick is read when the callback fires, not when the action is built. The closure holds
    // the fixture's this pointer, so it may run only while the fixture's list is alive.
    CallFunc* record(const std::string& name) {
        return CallFunc::create([this, name] { events.push_back(name + "@" + std::to_string(GameHarness::currentTick())); });
    }

    std::vector<std::string> events;   // outlives the harness, whose reset still stops actions
    GameHarness harness;
    // Its initialiser uses harness, so it has to stay declared after it.
    Scene* scene = harness.runScene();
};

// The first delay takes 60 ticks and the second 120, while the callback between them takes none:
// 60 + 120 = 180. Tick 179 must still find the sequence running and tick 180 must remove it, which
// pins the end from both sides.
TEST_F(ActionTest, SequenceFiresItsInstantStepOnFrame60AndEndsOnFrame180) {
    Node* node = addNode();
    node->runAction(Sequence::create(DelayTime::create(1.0f), record("step"), DelayTime::create(2.0f)));
    harness.ticks(179);
    EXPECT_EQ(events, std::vector<std::string>{"step@60"});
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    harness.ticks(1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// The first tick already counts a full 1/60 s towards the delay. If it only started the action,
// the callback would come on tick 61.
TEST_F(ActionTest, DelayStartedBeforeTheFirstTickEndsOnTick60) {
    Node* node = addNode();
    node->runAction(Sequence::create(DelayTime::create(1.0f), record("end")));
    harness.ticks(60);
    EXPECT_EQ(events, std::vector<std::string>{"end@60"});
}

// All five entries carry tick 1, and a:stop stands before b:start: a step is closed before its
// successor may touch the target, even when neither takes any time.
TEST_F(ActionTest, ZeroLengthStepsRunInOneTickEachStoppedBeforeTheNextStarts) {
    Node* node = addNode();
    node->runAction(Sequence::create(Probe::create(0, &events, "a"), Probe::create(0, &events, "b"), record("c")));
    harness.ticks(1);
    EXPECT_EQ(events, (std::vector<std::string>{"a:start@1", "a:stop@1", "b:start@1", "b:stop@1", "c@1"}));
}

TEST_F(ActionTest, LeftoverTimeCarriesIntoTheNextStep) {
    // 0.25 s steps do not fall on 1/60 s frames; the sequence still ends on the frame that reaches 1.0 s.
    Node* node = addNode();
    // Each delay is 15 ticks, and four of them make 60. A step that started a tick late, or
    // dropped time its predecessor had not used, would push the callback past tick 60.
    node->runAction(Sequence::create(DelayTime::create(0.25f), DelayTime::create(0.25f), DelayTime::create(0.25f),
                                     DelayTime::create(0.25f), record("end")));
    harness.ticks(60);
    EXPECT_EQ(events, std::vector<std::string>{"end@60"});
}

// Stopping from outside reaches the step running inside, however deep.
struct NestedCase {
    // Becomes the last part of the test's name, so it must be unique in its table and made of
    // letters and digits.
    const char* name;
    // A function rather than a finished action, because the table is built when the tests are
    // registered, before a fixture and its harness exist.
    std::function<Action*(FiniteTimeAction* probe)> wrap;
};
// GoogleTest finds this through the argument's type and prints the name in its messages; without
// it a case shows up as raw bytes.
void PrintTo(const NestedCase& c, std::ostream* os) { *os << c.name; }

// ActionTest already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface. TestWithParam would bring in a second Test base.
class StopFromOutside : public ActionTest, public ::testing::WithParamInterface<NestedCase> {};

// The probe lasts 2 s and is stopped after 60 ticks, so it is halfway through when the outer
// action goes. The whole log is compared, so a second stop would fail as surely as a missing one.
TEST_P(StopFromOutside, StopsTheRunningInnerStep) {
    Node* node = addNode();
    node->runAction(GetParam().wrap(Probe::create(2.0f, &events, "p")));
    harness.advance(1.0);
    node->stopAllActions();
    EXPECT_EQ(events, (std::vector<std::string>{"p:start@1", "p:stop@61"}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// In the Spawn case the 0.5 s delay is over by tick 30, so the stop has to reach the one part
// still running. RepeatForever puts the probe three levels down, under a Sequence and a Spawn. The
// cast in the Ease case holds because the test passes in a Probe, which is an ActionInterval.
INSTANTIATE_TEST_SUITE_P(
    Composites, StopFromOutside,
    ::testing::Values(
        NestedCase{"Sequence", [](FiniteTimeAction* p) { return Sequence::create(p, DelayTime::create(1)); }},
        NestedCase{"Spawn", [](FiniteTimeAction* p) { return Spawn::create(p, DelayTime::create(0.5f)); }},
        NestedCase{"Repeat", [](FiniteTimeAction* p) { return Repeat::create(Sequence::create(p), 3); }},
        NestedCase{"RepeatForever",
                   [](FiniteTimeAction* p) { return RepeatForever::create(Sequence::create(Spawn::create(p))); }},
        NestedCase{"Ease", [](FiniteTimeAction* p) { return EaseSineIn::create(static_cast<ActionInterval*>(p)); }}),
    [](const auto& info) { return std::string(info.param.name); });

// After stopAction the node should have nothing left for stopAllActions to find. A sequence still
// listed there would stop the probe again and add a second entry.
TEST_F(ActionTest, StoppingOneActionStopsItsInnerStepOnce) {
    Node* node = addNode();
    Action* sequence = node->runAction(Sequence::create(Probe::create(1.0f, &events, "p")));
    harness.ticks(10);
    node->stopAction(sequence);
    node->stopAllActions();
    EXPECT_EQ(events, (std::vector<std::string>{"p:start@1", "p:stop@11"}));
}

// The body would last 1 s, yet the log stays empty: with a count of zero the probe is neither
// started nor stopped, and the repeat is gone after one tick.
TEST_F(ActionTest, RepeatOfCountZeroEndsAtOnce) {
    Node* node = addNode();
    node->runAction(Repeat::create(Probe::create(1.0f, &events, "p"), 0));
    harness.ticks(1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(events.empty());
}

// A pass is 30 ticks, and the callback at its end adds none, so passes end on 30, 60 and 90. The
// repeat itself ends on the tick of its third pass, not one later.
TEST_F(ActionTest, RepeatRunsItsBodyNTimes) {
    Node* node = addNode();
    node->runAction(Repeat::create(Sequence::create(DelayTime::create(0.5f), record("pass")), 3));
    harness.ticks(90);
    EXPECT_EQ(events, (std::vector<std::string>{"pass@30", "pass@60", "pass@90"}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// 4294967295 is the largest 32-bit unsigned value. Read as a signed int it would be -1 and could
// end the repeat at once; held in a float it would round to 4294967296, which the comparison in
// double would catch.
TEST_F(ActionTest, RepeatCountsAboveTwoBillionAsIntegers) {
    Repeat* repeat = Repeat::create(DelayTime::create(1.0f), 4294967295u);
    EXPECT_DOUBLE_EQ(repeat->getDurationSeconds(), 4294967295.0);
    Node* node = addNode();
    node->runAction(repeat);
    harness.advance(3.0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

// A body without length uses up no time, so a loop that runs while time is left would spin inside
// one tick. One pass per tick gives 10 after 10 ticks, and the counted repeat still has 999990 to
// go, so both actions are still listed.
TEST_F(ActionTest, ZeroLengthBodiesRunAtMostOncePerTick) {
    Node* node = addNode();
    int forever = 0;
    int repeated = 0;
    node->runAction(RepeatForever::create(CallFunc::create([&] { ++forever; })));
    node->runAction(Repeat::create(CallFunc::create([&] { ++repeated; }), 1000000));
    harness.ticks(10);
    EXPECT_EQ(forever, 10);
    EXPECT_EQ(repeated, 10);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
}

TEST_F(ActionTest, RepeatForeverCountsAsBusy) {
    Node* node = addNode();
    node->runAction(RepeatForever::create(DelayTime::create(0.5f)));
    harness.advance(5.0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

// The relative moves must add up: if each wrote its own start plus progress, the 1 s move would
// wipe out the y of 50 that the shorter one left at tick 30. The absolute moves both write the
// position on the last tick, and the one added later writes last.
TEST_F(ActionTest, MovesStackAndTheLaterActionWinsAConflict) {
    Node* stacked = addNode();
    stacked->runAction(MoveBy::create(1.0f, {100, 0}));
    stacked->runAction(MoveBy::create(0.5f, {0, 50}));
    Node* conflicting = addNode();
    conflicting->runAction(MoveTo::create(1.0f, {100, 0}));
    conflicting->runAction(MoveTo::create(1.0f, {0, 100}));
    harness.advance(1.0);
    EXPECT_EQ(stacked->getPosition(), Vec2(100, 50));
    EXPECT_EQ(conflicting->getPosition(), Vec2(0, 100));
}

// One jump peaks at half time, so a height of -40 from y = 20 gives -20 there. The second jump
// ends on fractions that binary floats cannot hold exactly, after three arcs, and is still
// compared with EXPECT_EQ.
TEST_F(ActionTest, JumpWithNegativeHeightDipsAndLandsExactlyOnTarget) {
    Node* node = addNode();
    node->setPosition(10, 20);
    node->runAction(JumpBy::create(1.0f, {90, 0}, -40, 1));
    harness.advance(0.5);
    EXPECT_NEAR(node->getPositionY(), 20 - 40, 0.01);
    harness.advance(0.5);
    EXPECT_EQ(node->getPosition(), Vec2(100, 20));

    Node* to = addNode();
    to->runAction(JumpTo::create(0.7f, {33.3f, -7.1f}, 25, 3));
    harness.advance(0.7);
    EXPECT_EQ(to->getPosition(), Vec2(33.3f, -7.1f));
}

// The first point in the braces is the end point and the other two are the controls. BezierBy
// counts it from the start, (5, 5) + (100, 0) = (105, 5), while BezierTo takes it as the position
// itself.
TEST_F(ActionTest, BezierEndsOnItsEndPoint) {
    Node* node = addNode();
    node->setPosition(5, 5);
    node->runAction(BezierBy::create(1.0f, {{100, 0}, {0, 80}, {100, 80}}));
    harness.advance(1.0);
    EXPECT_EQ(node->getPosition(), Vec2(105, 5));
    node->runAction(BezierTo::create(0.5f, {{-3, 4}, {0, 80}, {100, 80}}));
    harness.advance(0.5);
    EXPECT_EQ(node->getPosition(), Vec2(-3, 4));
}

struct RotateCase {
    float from;
    float to;
    // Expected angle at half time, valid up to whole turns.
    float halfway;
};
void PrintTo(const RotateCase& c, std::ostream* os) { *os << c.from << " to " << c.to; }

class RotateToTest : public ActionTest, public ::testing::WithParamInterface<RotateCase> {};

// std::remainder brings the difference into -180 to 180, so 360 passes for a halfway angle of 0.
// The end is compared without it: a turn from 350 to 10 passes through 360 but must read 10
// afterwards, not 370.
TEST_P(RotateToTest, TurnsTheShorterWayAndEndsOnTheAngle) {
    const RotateCase c = GetParam();
    Node* node = addNode();
    node->setRotation(c.from);
    node->runAction(RotateTo::create(1.0f, c.to));
    harness.advance(0.5);
    EXPECT_NEAR(std::remainder(node->getRotation() - c.halfway, 360.0f), 0, 0.01);
    harness.advance(0.5);
    EXPECT_EQ(node->getRotation(), c.to);
}

// The first two cases cross zero in opposite directions. From 720, two full turns, the way to 90
// is a quarter turn forward. From -90 to 180 the shorter way is backwards to -180, the same
// direction as 180, which puts halfway at -135.
INSTANTIATE_TEST_SUITE_P(Angles, RotateToTest,
                         ::testing::Values(RotateCase{350, 10, 0}, RotateCase{10, 350, 0}, RotateCase{0, 90, 45},
                                           RotateCase{720, 90, 45}, RotateCase{-90, 180, -135}));

// From a start where start + (end - start) rounds away from end, the To kinds still land on it.
struct LandingCase {
    const char* name;
    std::function<Action*()> make;
    // Picks the property the action changes, so that positions and scales can share one comparison
    // as a Vec2.
    std::function<Vec2(const Node&)> read;
    Vec2 end;
};
void PrintTo(const LandingCase& c, std::ostream* os) { *os << c.name; }

class ToActionLandingTest : public ActionTest, public ::testing::WithParamInterface<LandingCase> {};

// 2.5 s outlasts the longest case, the eased sequence of 2.3 + 0.1 s. The shorter cases are over
// long before, so this also shows that the value stays put once the action has ended.
TEST_P(ToActionLandingTest, EndsExactlyOnItsEndValue) {
    const LandingCase& c = GetParam();
    Node* node = addNode();
    node->setPosition(1, 3);
    node->setScale(3);
    node->runAction(c.make());
    harness.advance(2.5);
    EXPECT_EQ(c.read(*node), c.end);
}

const auto position = [](const Node& n) { return n.getPosition(); };
// Both axes go into the Vec2, so a ScaleTo with different x and y is checked on each.
const auto scale = [](const Node& n) { return Vec2(n.getScaleX(), n.getScaleY()); };

INSTANTIATE_TEST_SUITE_P(
    Kinds, ToActionLandingTest,
    ::testing::Values(
        LandingCase{"MoveTo", [] { return MoveTo::create(0.5f, {-7.1f, 0.9f}); }, position, {-7.1f, 0.9f}},
        LandingCase{"JumpTo", [] { return JumpTo::create(0.5f, {-7.1f, 0.9f}, 30, 2); }, position, {-7.1f, 0.9f}},
        LandingCase{"BezierTo", [] { return BezierTo::create(0.5f, {{-7.1f, 0.9f}, {0, 50}, {20, 50}}); }, position,
                    {-7.1f, 0.9f}},
        LandingCase{"ScaleTo", [] { return ScaleTo::create(0.5f, 0.9f); }, scale, {0.9f, 0.9f}},
        LandingCase{"ScaleToXY", [] { return ScaleTo::create(0.5f, 0.9f, -7.1f); }, scale, {0.9f, -7.1f}},
        LandingCase{"EasedScaleTo", [] { return EaseBackOut::create(ScaleTo::create(0.5f, 0.9f)); }, scale,
                    {0.9f, 0.9f}},
        // The steps' float time falls a rounding step short of the long first move.
        LandingCase{"EasedSequence",
                    [] {
                        return EaseSineInOut::create(
                            Sequence::create(MoveTo::create(2.3f, {3.3f, 1}), MoveTo::create(0.1f, {-7.1f, 0.9f})));
                    },
                    position, {-7.1f, 0.9f}}),
    [](const auto& info) { return std::string(info.param.name); });

// 30 + 400 stays 430. Unlike RotateTo, a relative turn neither takes the shorter way nor wraps at
// 360.
TEST_F(ActionTest, RotateByAddsToTheStartAngle) {
    Node* node = addNode();
    node->setRotation(30);
    node->runAction(RotateBy::create(1.0f, 400));
    harness.advance(1.0);
    EXPECT_FLOAT_EQ(node->getRotation(), 430);
}

TEST_F(ActionTest, ScaleStartsFromTheValueAtStartAndZeroDurationSetsAtOnce) {
    Node* node = addNode();
    node->setScale(2, 3);
    node->runAction(ScaleBy::create(1.0f, 2.0f));
    harness.advance(0.5);
    EXPECT_FLOAT_EQ(node->getScaleX(), 3);
    EXPECT_FLOAT_EQ(node->getScaleY(), 4.5f);
    harness.advance(0.5);
    EXPECT_FLOAT_EQ(node->getScaleX(), 4);
    EXPECT_FLOAT_EQ(node->getScaleY(), 6);

    node->runAction(ScaleTo::create(0, 0.5f, -1));
    harness.ticks(1);
    EXPECT_FLOAT_EQ(node->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(node->getScaleY(), -1);
}

// Each fade starts where the last one ended: 100 to 200, then down to 0, then up towards 255.
// Halfway up is 127.5, so the tolerance of 1 accepts rounding either way.
TEST_F(ActionTest, FadesStartFromTheCurrentOpacity) {
    Node* node = addNode();
    node->setOpacity(100);
    node->runAction(FadeTo::create(1.0f, 200));
    harness.advance(0.5);
    EXPECT_EQ(node->getOpacity(), 150);
    harness.advance(0.5);
    EXPECT_EQ(node->getOpacity(), 200);
    node->runAction(FadeOut::create(0.5f));
    harness.advance(0.5);
    EXPECT_EQ(node->getOpacity(), 0);
    node->runAction(FadeIn::create(0.5f));
    harness.advance(0.25);
    EXPECT_NEAR(node->getOpacity(), 128, 1);
}

// One channel rises, one stays and one falls. The falling blue, 200 to 0, would go wrong if the
// difference were kept in an unsigned byte.
TEST_F(ActionTest, TintMovesTheColourAcross) {
    Node* node = addNode();
    node->setColor({0, 100, 200});
    node->runAction(TintTo::create(1.0f, 200, 100, 0));
    harness.advance(0.5);
    EXPECT_EQ(node->getColor(), (Color3B{100, 100, 100}));
    harness.advance(0.5);
    EXPECT_EQ(node->getColor(), (Color3B{200, 100, 0}));
}

// All three steps run within a single tick. The callback writes to a local variable by reference,
// so that tick has to run before the test body returns.
TEST_F(ActionTest, InstantActionsActOnTheirStep) {
    Node* node = addNode();
    Node* seen = nullptr;
    node->runAction(Sequence::create(Hide::create(), Place::create({7, 8}), CallFuncN::create([&](Node* n) { seen = n; })));
    harness.ticks(1);
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->getPosition(), Vec2(7, 8));
    EXPECT_EQ(seen, node);
    node->runAction(Show::create());
    harness.ticks(1);
    EXPECT_TRUE(node->isVisible());
}

// Every ease lands exactly at t = 1; the back eases pass the ends on the way.
struct EaseCase {
    const char* name;
    std::function<ActionInterval*(ActionInterval*)> make;
};
void PrintTo(const EaseCase& c, std::ostream* os) { *os << c.name; }

class EaseTest : public ActionTest, public ::testing::WithParamInterface<EaseCase> {};

// The expected value is start plus offset in the same float arithmetic, not a rounded decimal. The
// count of zero shows that the ease ends together with its inner action, on tick 54.
TEST_P(EaseTest, LandsExactlyOnTheEnd) {
    Node* node = addNode();
    node->setPosition(10, 10);
    node->runAction(GetParam().make(MoveBy::create(0.9f, {123.4f, -56.7f})));
    harness.advance(0.9);
    EXPECT_EQ(node->getPosition(), Vec2(10 + 123.4f, 10 - 56.7f));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, EaseTest,
    ::testing::Values(EaseCase{"BackIn", [](ActionInterval* a) { return EaseBackIn::create(a); }},
                      EaseCase{"BackOut", [](ActionInterval* a) { return EaseBackOut::create(a); }},
                      EaseCase{"BackInOut", [](ActionInterval* a) { return EaseBackInOut::create(a); }},
                      EaseCase{"SineIn", [](ActionInterval* a) { return EaseSineIn::create(a); }},
                      EaseCase{"SineOut", [](ActionInterval* a) { return EaseSineOut::create(a); }},
                      EaseCase{"SineInOut", [](ActionInterval* a) { return EaseSineInOut::create(a); }},
                      EaseCase{"In", [](ActionInterval* a) { return EaseIn::create(a, 2.5f); }},
                      EaseCase{"Out", [](ActionInterval* a) { return EaseOut::create(a, 3); }},
                      EaseCase{"InOut", [](ActionInterval* a) { return EaseInOut::create(a, 2); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The samples fall at 0.2, 0.8 and 1.0 s: EaseBackIn first pulls back below its start, EaseBackOut
// overshoots near its end, and both must still finish on the plain end value. An inner action that
// clamped its progress to 0..1 would fail the first two checks.
TEST_F(ActionTest, BackEasesExtrapolateTheInnerActionPastItsEnds) {
    Node* in = addNode();
    in->runAction(EaseBackIn::create(MoveBy::create(1.0f, {100, 0})));
    Node* out = addNode();
    out->runAction(EaseBackOut::create(ScaleTo::create(1.0f, 2.0f)));
    harness.advance(0.2);
    EXPECT_LT(in->getPositionX(), 0);
    harness.advance(0.6);
    EXPECT_GT(out->getScaleX(), 2.0f);
    harness.advance(0.2);
    EXPECT_EQ(in->getPositionX(), 100);
    EXPECT_EQ(out->getScaleX(), 2.0f);
}

// Progress below 0 has to reach the first step and progress above 1 the last. The first move
// therefore goes to negative x, and the last scale, running from 1.1 down to 1.0, is carried below
// 1.0.
TEST_F(ActionTest, BackEasesExtrapolateTheEdgeStepsOfASequence) {
    Node* in = addNode();
    in->runAction(EaseBackIn::create(Sequence::create(MoveBy::create(0.5f, {100, 0}), MoveBy::create(0.5f, {0, 100}))));
    Node* out = addNode();   // a tap bounce: up to 1.1 and back, dipping below 1 before it settles
    out->runAction(EaseBackOut::create(Sequence::create(ScaleTo::create(0.2f, 1.1f), ScaleTo::create(0.2f, 1.0f))));
    harness.advance(0.2);
    EXPECT_LT(in->getPositionX(), 0);
    float lowest = out->getScaleX();
    // The bounce lasts 24 ticks, and 12 have passed. The dip is over by the last one, so the
    // lowest scale is gathered tick by tick; a single reading at the end would see only 1.0.
    for (int i = 0; i < 12; ++i) {
        harness.ticks(1);
        lowest = std::min(lowest, out->getScaleX());
    }
    EXPECT_LT(lowest, 0.99f);
    EXPECT_EQ(out->getScaleX(), 1.0f);
    harness.advance(0.6);
    EXPECT_EQ(in->getPosition(), Vec2(100, 100));
}

// Only the number of callbacks is checked, not their tick, since the ease shifts when the inner
// steps are reached. The instant step must fire once, neither skipped nor repeated.
TEST_F(ActionTest, EasedSequenceStillRunsEveryStep) {
    Node* node = addNode();
    node->runAction(EaseSineInOut::create(Sequence::create(DelayTime::create(0.5f), record("mid"), MoveBy::create(0.5f, {10, 0}))));
    harness.advance(1.0);
    EXPECT_EQ(events.size(), 1u);
    EXPECT_EQ(node->getPosition(), Vec2(10, 0));
}

// The move is over at tick 30, but the next step waits for the delay and comes on 60. The finished
// part must leave the node at (10, 0) in the meantime.
TEST_F(ActionTest, SpawnLastsAsLongAsItsLongestPart) {
    Node* node = addNode();
    node->runAction(Sequence::create(Spawn::create(MoveBy::create(0.5f, {10, 0}), DelayTime::create(1.0f)), record("end")));
    harness.ticks(60);
    EXPECT_EQ(events, std::vector<std::string>{"end@60"});
    EXPECT_EQ(node->getPosition(), Vec2(10, 0));
}

TEST_F(ActionTest, ActionsOfANodeOutsideTheRunningSceneWaitUntilItEnters) {
    // No parent holds this node during the first 120 ticks, so the RefPtr has to keep it alive.
    const RefPtr<Node> node(Node::create());
    node->runAction(Sequence::create(DelayTime::create(1.0f), record("end")));
    harness.advance(2.0);
    EXPECT_TRUE(events.empty());
    scene->addChild(node.get());
    harness.advance(1.0);
    // 120 ticks outside the scene count for nothing, and the 60 after entering give 180. Had time
    // run on unseen, the callback would have fired soon after addChild.
    EXPECT_EQ(events, std::vector<std::string>{"end@180"});
}

TEST_F(ActionTest, TagsFindAndStopActions) {
    Node* node = addNode();
    Action* tagged = DelayTime::create(5);
    tagged->setTag(7);
    node->runAction(tagged);
    node->runAction(DelayTime::create(5));
    EXPECT_EQ(node->getActionByTag(7), tagged);
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

// The callback changes the node's list of actions while that list is being run. It must cancel the
// rest of its own sequence as well as the other one, whose callback would otherwise come on tick
// 6, well within the 30 run here.
TEST_F(ActionTest, CallbackMayStopEveryActionOfItsTarget) {
    Node* node = addNode();
    node->runAction(Sequence::create(CallFunc::create([node] { node->stopAllActions(); }), record("never")));
    node->runAction(Sequence::create(DelayTime::create(0.1f), record("other")));
    harness.advance(0.5);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// Removal takes away the parent's hold on the node and stops the very action whose closure is
// executing. Node and closure must both last until it returns, as the lines after removeFromParent
// still use them. The second tick gives a wrongly surviving sequence the chance to record "never".
TEST_F(ActionTest, NodeRemovedInsideItsOwnCallbackLivesUntilTheCallbackReturns) {
    Node* node = addNode();
    node->runAction(Sequence::create(CallFunc::create([node, this] {
                                         node->removeFromParent();
                                         node->setTag(3);   // still alive here
                                         events.push_back("removed");
                                     }),
                                     record("never")));
    harness.ticks(2);
    EXPECT_EQ(events, std::vector<std::string>{"removed"});
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

// ---- Bad input ----

struct BadDuration {
    const char* name;
    float value;
};
void PrintTo(const BadDuration& c, std::ostream* os) { *os << c.name; }

class BadDurationTest : public ActionTest, public ::testing::WithParamInterface<BadDuration> {};

// The log is cleared before the delay is created and counted before the first tick, so the message
// has to come from building or starting the action. NaN gets its own case because it compares
// false with everything, so a plain test for less than zero lets it through.
TEST_P(BadDurationTest, IsLoggedOnceAndTakenAsZero) {
    Node* node = addNode();
    harness.log().clear();
    node->runAction(Sequence::create(DelayTime::create(GetParam().value), record("end")));
    EXPECT_EQ(harness.log().count("invalid duration"), 1);
    harness.ticks(1);
    EXPECT_EQ(events, std::vector<std::string>{"end@1"});
}

INSTANTIATE_TEST_SUITE_P(Values, BadDurationTest,
                         ::testing::Values(BadDuration{"Negative", -1.0f}, BadDuration{"NaN", std::nanf("")}),
                         [](const auto& info) { return std::string(info.param.name); });

// Five calls get a null and five lines are expected, one for each. A null between two real steps
// is different: it is logged, yet the steps around it still run in the same tick.
TEST_F(ActionTest, NullActionsAreLoggedAndSkipped) {
    Node* node = addNode();
    harness.log().clear();
    EXPECT_EQ(node->runAction(nullptr), nullptr);
    EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    EXPECT_EQ(EaseIn::create(nullptr, 2), nullptr);
    node->stopAction(nullptr);
    EXPECT_EQ(harness.log().lines().size(), 5u);

    harness.log().clear();
    node->runAction(Sequence::create(record("a"), nullptr, record("b")));
    EXPECT_EQ(harness.log().count("null action"), 1);
    harness.ticks(1);
    EXPECT_EQ(events, (std::vector<std::string>{"a@1", "b@1"}));
}

// A null in last place is the list terminator of the variadic style, so it must not be logged,
// unlike a null in the middle.
TEST_F(ActionTest, TrailingNullEndsTheListQuietly) {
    Node* node = addNode();
    harness.log().clear();
    node->runAction(Sequence::create(record("a"), record("b"), nullptr));
    EXPECT_TRUE(harness.log().lines().empty());
    harness.ticks(1);
    EXPECT_EQ(events.size(), 2u);
}

// The second runAction goes to another node and must leave the first run alone: the manager still
// counts one action, not two.
TEST_F(ActionTest, RunningOneActionTwiceIsLogged) {
    Node* node = addNode();
    Action* delay = DelayTime::create(1);
    node->runAction(delay);
    harness.log().clear();
    addNode()->runAction(delay);
    EXPECT_EQ(harness.log().count("already running"), 1);
    EXPECT_EQ(Director::getInstance()->getActionManager()->getActionCount(), 1u);
}

} // namespace
