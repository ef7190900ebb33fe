/*
 * Plays weighted random events against the game and checks its state after every tick. `run`
 * starts the game and draws one event at a time; the events send touches, keys or host calls and
 * pass time through `tick`, which advances the game and runs the checks. The first check to fail
 * sets `failed_`, which stops both the tick loop and the event loop. Events go into the script
 * through `record`, which first writes the ticks gathered since the last line as a wait. Events
 * and points are drawn from one seeded generator, so adding, removing or reordering a draw changes
 * what a seed plays.
 */
#include "Monkey.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <thread>

#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Host.h"
#include "engine/Menu.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/Transition.h"
#include "kit/HostCallbacks.h"
#include "kit/SplashActivity.h"
#include "levels/LevelScene.h"
#include "menus/LevelScreen.h"
#include "menus/MainScreen.h"

using engine::Vec2;

namespace {

constexpr float kCanvasWidth = 1024;
constexpr float kCanvasHeight = 768;
constexpr int kTicksPerSecond = 60;
// 900 ticks in a row, which is longer than the longest single wait of 12 s.
constexpr int kMaxInputOffTicks = 15 * kTicksPerSecond;
constexpr int kLevelSoundGraceTicks = 2 * kTicksPerSecond;
constexpr double kLongestWait = 12.0;
// After the first return to the map, later returns may hold this much more: the pictures of the
// levels played since stay cached until something needs the room.
constexpr size_t kLiveObjectMargin = 5000;
constexpr long kMemoryMarginKiB = 128 * 1024;
// The harness's records of log lines, host calls and sounds grow with every event.
constexpr uint64_t kForgetEvery = 200;

// What each event is, by weight.
enum class Event { Tap, PressMoveRelease, Drag, SecondFinger, BackKey, LeaveAndReturn, Callback, Wait };
struct EventWeight {
    Event event;
    int weight;
};
// The weights add up to 100, so each one reads as a percentage; `playOneEvent` sums them itself
// and works with any total.
constexpr EventWeight kEventWeights[] = {
    {Event::Tap, 34},          {Event::PressMoveRelease, 10}, {Event::Drag, 14}, {Event::SecondFinger, 5},
    {Event::BackKey, 8},       {Event::LeaveAndReturn, 4},    {Event::Callback, 5}, {Event::Wait, 20},
};

// The banner-scale text the host may send: good numbers, edges and junk.
constexpr const char* kScaleTexts[] = {"50", "0", "99", "100", "-1", "abc", "", "12.5", "99999999999999999999", " 7"};
// `hostCallback` draws an index below 4 and branches on these names, so a new name needs changes
// there too.
constexpr const char* kCallbackNames[] = {"ScaleMyView", "isAdColonyAdAvailable", "AdColonyVideoShown",
                                          "saveShareCallback"};

engine::EventDispatcher& dispatcher() { return *engine::Director::getInstance()->getEventDispatcher(); }

// The second field of statm is the resident size in pages, counted here as 4 KiB each: 25600 pages
// give 102400 KiB. If the file cannot be read, the result is 0.
long residentKiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * 4;
}

// A null layer fails all four casts and so counts as no screen.
bool isGameScreen(const engine::Node* layer) {
    return dynamic_cast<const MainScreen*>(layer) || dynamic_cast<const LevelScreen*>(layer) ||
           dynamic_cast<const SplashActivity*>(layer) || dynamic_cast<const LevelScene*>(layer);
}

bool isQuietScreen(const engine::Node* layer) {
    return dynamic_cast<const MainScreen*>(layer) || dynamic_cast<const LevelScreen*>(layer);
}

// A node can be visible itself and still be hidden by a parent, so the whole chain is walked.
bool shownFromRoot(const engine::Node* node) {
    for (; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

bool answersTouches(const engine::Node* node) {
    // A menu item is decided here by its enabled state alone; a disabled one does not get a second
    // chance as a sprite below.
    if (auto* item = dynamic_cast<const engine::MenuItem*>(node)) return item->isEnabled();
    return dynamic_cast<const engine::Sprite*>(node) || dynamic_cast<const engine::SkeletonAnimation*>(node);
}

// Things a finger can land on: smaller than the screen and with their middle on it.
void collectTargets(engine::Node* node, std::vector<Vec2>& out) {
    for (engine::Node* child : node->getChildren()) {
        // Skips the whole subtree, since nothing under a hidden node can show.
        if (!child->isVisible()) continue;
        if (answersTouches(child) && shownFromRoot(child)) {
            const engine::Rect box = child->getBoundingBox();
            // Half the canvas is 393216 square units, so a 600 by 700 picture (420000) is left
            // out, which keeps backgrounds from being targets.
            const bool small = box.size.width * box.size.height < kCanvasWidth * kCanvasHeight / 2;
            const Vec2 centre = centreOf(child);
            const bool onScreen = centre.x >= 0 && centre.x <= kCanvasWidth && centre.y >= 0 && centre.y <= kCanvasHeight;
            if (small && onScreen) out.push_back(centre);
        }
        // Goes down even when the child itself was turned away, so a button on a full-screen
        // picture is still found.
        collectTargets(child, out);
    }
}

// The pattern may use floating-point conversions only, at most five; arguments it does not use are
// ignored. Text beyond 159 characters is cut off.
std::string format(const char* pattern, double a, double b = 0, double c = 0, double d = 0, double e = 0) {
    char line[160];
    std::snprintf(line, sizeof line, pattern, a, b, c, d, e);
    return line;
}

} // namespace

Monkey::Monkey(const MonkeyOptions& options)
    : options_(options), random_(options.seed), game_(options.seed), script_(options.scriptPath) {}

// The loop raises `eventNumber_` before it looks at `failed_`: a failure in event 7 leaves the
// loop with 8, and the decrement restores 7 for `failedEvent`.
bool Monkey::run() {
    game_.startGame();
    record("# monkey seed " + std::to_string(options_.seed));
    for (eventNumber_ = 1; eventNumber_ <= options_.events && !failed_; ++eventNumber_) {
        playOneEvent();
        if (eventNumber_ % kForgetEvery == 0) forgetRecords();
        // The first test also keeps a `progressEvery` of 0 from reaching the modulo.
        if (options_.progressEvery && eventNumber_ % options_.progressEvery == 0) {
            std::printf("monkey seed %" PRIu64 ": %" PRIu64 " events, %.0f s of play, %d returns to the map, %zu live objects\n",
                        options_.seed, eventNumber_, static_cast<double>(figures_.ticks) / kTicksPerSecond,
                        figures_.mapReturns, engine::Ref::liveCount());
            std::fflush(stdout);
        }
    }
    // Done before the result is looked at, so a failed run also gets its last wait and its quit
    // line.
    closeScript();
    if (failed_) {
        --eventNumber_;
        return false;
    }
    eventNumber_ = options_.events;
    return true;
}

void Monkey::playOneEvent() {
    int total = 0;
    for (const EventWeight& row : kEventWeights) total += row.weight;
    // Walks the table, taking off each weight passed. A pick of 50 becomes 16 after Tap and 6
    // after PressMoveRelease, which is below 14 and gives Drag.
    int pick = below(total);
    Event event = Event::Wait;
    for (const EventWeight& row : kEventWeights) {
        if (pick < row.weight) {
            event = row.event;
            break;
        }
        pick -= row.weight;
    }
    switch (event) {
    case Event::Tap: tapSomewhere(); break;
    case Event::PressMoveRelease: pressMoveRelease(); break;
    case Event::Drag: dragSomewhere(); break;
    case Event::SecondFinger: secondFinger(); break;
    case Event::BackKey:
        record("key back");
        dispatcher().handleKeyReleased(engine::KeyCode::Back);
        tick();
        break;
    case Event::LeaveAndReturn: leaveAndComeBack(); break;
    case Event::Callback: hostCallback(); break;
    case Event::Wait: waitAWhile(); break;
    }
}

// ---- events ----

void Monkey::tapSomewhere() {
    const Vec2 at = below(2) == 0 ? pointOnSomethingThatAnswers() : anyPoint();
    // As the desktop host taps: the release comes a tick after the press.
    record(format("tap %.1f %.1f", at.x, at.y));
    press(at);
    tick();
    release(at);
    tick();
}

void Monkey::pressMoveRelease() {
    const Vec2 from = below(2) == 0 ? pointOnSomethingThatAnswers() : anyPoint();
    record(format("press %.1f %.1f", from.x, from.y));
    press(from);
    tick();
    const int moves = 1 + below(6);
    Vec2 at = from;
    for (int i = 0; i < moves; ++i) {
        // Each move starts from the last point, so up to six of them can wander off the canvas.
        // Braces evaluate left to right, so x always takes the first draw; in a parenthesised call
        // the order would be up to the compiler.
        at = {at.x + uniform(-80, 80), at.y + uniform(-80, 80)};
        record(format("move %.1f %.1f", at.x, at.y));
        move(at);
        tick(1 + below(10));
    }
    record(format("release %.1f %.1f", at.x, at.y));
    release(at);
    tick();
}

void Monkey::dragSomewhere() {
    const Vec2 from = below(2) == 0 ? pointOnSomethingThatAnswers() : anyPoint();
    const Vec2 to = anyPoint();
    const int steps = 1 + below(90);
    // Six decimals are enough to get the tick count back by rounding: one tick is written as
    // 0.016667, and 60 times that is 1.00002.
    record(format("drag %.1f %.1f %.1f %.1f %.6f", from.x, from.y, to.x, to.y, static_cast<double>(steps) / kTicksPerSecond));
    press(from);
    for (int i = 1; i <= steps; ++i) {
        tick();
        // Runs from 1/steps to exactly 1, so the last move lands on `to` and the release follows
        // in the same tick.
        const float f = static_cast<float>(i) / static_cast<float>(steps);
        move(from + (to - from) * f);
    }
    release(to);
    tick();
}

// A second finger down while the first one holds: the script has one finger, so the replay
// shows it as a comment.
void Monkey::secondFinger() {
    const Vec2 first = anyPoint();
    const Vec2 second = below(2) == 0 ? pointOnSomethingThatAnswers() : anyPoint();
    record(format("# second finger: first at %.1f %.1f, second at %.1f %.1f", first.x, first.y, second.x, second.y));
    // Calls the dispatcher directly because `press`, `move` and `release` speak for finger 0 only.
    dispatcher().handleTouchBegan(0, engine::convertToUI(first));
    tick();
    dispatcher().handleTouchBegan(1, engine::convertToUI(second));
    tick(1 + below(5));
    dispatcher().handleTouchMoved(1, engine::convertToUI(second + Vec2{20, -20}));
    dispatcher().handleTouchMoved(0, engine::convertToUI(first + Vec2{-20, 20}));
    tick();
    // Either finger may lift first. Both are lifted in each branch, so no touch stays down into
    // the next event.
    if (below(2) == 0) {
        dispatcher().handleTouchEnded(0, engine::convertToUI(first));
        dispatcher().handleTouchEnded(1, engine::convertToUI(second));
    } else {
        dispatcher().handleTouchEnded(1, engine::convertToUI(second));
        dispatcher().handleTouchEnded(0, engine::convertToUI(first));
    }
    tick();
}

void Monkey::leaveAndComeBack() {
    record("background");
    game_.background();
    // Set before the ticks, so `checkInput` does not count input that is off while the app is
    // away; cleared before the last tick, which is checked as usual.
    inBackground_ = true;
    tick(1 + below(2 * kTicksPerSecond));
    record("foreground");
    game_.foreground();
    inBackground_ = false;
    tick();
}

void Monkey::hostCallback() {
    const std::string name = kCallbackNames[below(4)];
    // Only ScaleMyView takes text, and one time in eight it goes without and passes null. The draw
    // is skipped for the other names.
    const bool withText = name == "ScaleMyView" && below(8) != 0;
    const std::string text = withText ? kScaleTexts[below(static_cast<int>(std::size(kScaleTexts)))] : "";
    record("callback " + name + (withText ? " " + text : ""));
    // The call comes from a thread of its own, which also fetches its own environment. Joining
    // before the next tick keeps the captured locals alive for the call and the game still while
    // it runs.
    std::thread caller([&] {
        JNIEnv* env = engine::hostEnvironment();
        if (name == "ScaleMyView") {
            _jstring value;
            value.utf8 = text;
            Java_com_brimvale_vantor_jni_AndroidJNI_ScaleMyView(env, nullptr, withText ? &value : nullptr);
        } else if (name == "isAdColonyAdAvailable") {
            Java_com_brimvale_vantor_jni_AndroidJNI_isAdColonyAdAvailable(env, nullptr);
        } else if (name == "AdColonyVideoShown") {
            Java_com_brimvale_vantor_jni_AndroidJNI_AdColonyVideoShown(env, nullptr);
        } else {
            Java_com_brimvale_vantor_jni_AndroidJNI_saveShareCallback(env, nullptr);
        }
    });
    caller.join();
    tick();
}

// Mostly short, now and then long enough for a finish, a fade and a level's own leave.
void Monkey::waitAWhile() {
    // One wait in four lasts 1 to 12 s, the others less than 1 s.
    const double seconds = below(4) == 0 ? uniform(1, static_cast<float>(kLongestWait)) : uniform(0, 1);
    waitSeconds(seconds);
}

// ---- ticks and checks ----

void Monkey::waitSeconds(double seconds) {
    // Short waits still take one tick, so the checks run: 0.003 s is 0.18 ticks and would round to
    // 0.
    const int count = std::max(1, static_cast<int>(std::lround(seconds * kTicksPerSecond)));
    tick(count);
}

void Monkey::tick(int count) {
    // Added in full before the loop, so the script's wait covers the whole count even if a check
    // stops the loop early; `figures_.ticks` counts only the ticks played.
    pendingTicks_ += static_cast<uint64_t>(count);
    for (int i = 0; i < count && !failed_; ++i) {
        // With 600, ticks 0, 600, 1200 and so on are drawn; 0 turns drawing off and keeps the
        // modulo from dividing by zero.
        const bool draw = options_.drawOneIn > 0 && figures_.ticks % static_cast<uint64_t>(options_.drawOneIn) == 0;
        if (draw) game_.drawNextFrames(1);
        game_.ticks(1);
        ++figures_.ticks;
        checkAfterTick();
    }
}

bool Monkey::checkAfterTick() {
    // Stops at the first failing check, so the later ones do not update their counters in that
    // tick.
    return checkScreen() && checkInput() && checkLevelSounds() && checkBoundsOnMapReturn();
}

bool Monkey::checkScreen() {
    engine::Scene* scene = game_.runningScene();
    if (!scene) return fail("no scene is running");
    // While a transition runs, the transition is itself the running scene, so there is no single
    // screen to judge yet.
    if (dynamic_cast<engine::TransitionScene*>(scene)) return true;
    const engine::Node* layer = GameHarness::runningLayer();
    if (!isGameScreen(layer)) return fail("the running scene holds no screen of the game");
    return true;
}

bool Monkey::checkInput() {
    if (inBackground_ || dispatcher().isEnabled()) {
        inputOffTicks_ = 0;
        return true;
    }
    // Fails on the 901st tick in a row; a single tick with input on starts the count again.
    if (++inputOffTicks_ > kMaxInputOffTicks) return fail("input has been off for more than 15 s");
    return true;
}

bool Monkey::checkLevelSounds() {
    const engine::Node* layer = GameHarness::runningLayer();
    if (dynamic_cast<engine::TransitionScene*>(game_.runningScene()) || !isQuietScreen(layer)) {
        quietScreenTicks_ = 0;
        return true;
    }
    // The first 120 ticks on the map or the title pass unchecked, giving a level's loops time to
    // stop. Sounds that play once are allowed at any time.
    if (++quietScreenTicks_ <= kLevelSoundGraceTicks) return true;
    for (const engine::PlayingEffect& effect : game_.audio().getPlayingEffects()) {
        if (effect.loop) return fail("the looped sound " + effect.file + " still plays on the map or the title");
    }
    return true;
}

bool Monkey::checkBoundsOnMapReturn() {
    const engine::Node* layer = GameHarness::runningLayer();
    const bool mapRunning = dynamic_cast<const LevelScreen*>(layer) && !dynamic_cast<engine::TransitionScene*>(game_.runningScene());
    // True on the first tick of a map that was not running before, or that replaced another map.
    // `lastLayer_` is only compared, never followed, so it may outlive its node.
    const bool returned = mapRunning && (!mapWasRunning_ || layer != lastLayer_);
    mapWasRunning_ = mapRunning;
    lastLayer_ = layer;
    if (!returned) return true;

    const size_t live = engine::Ref::liveCount();
    const long kib = residentKiB();
    // The first arrival at the map is counted too and becomes the baseline, so it cannot fail
    // itself.
    if (++figures_.mapReturns == 1) {
        figures_.firstReturnLive = figures_.maxReturnLive = live;
        figures_.firstReturnKiB = figures_.maxReturnKiB = kib;
        return true;
    }
    figures_.maxReturnLive = std::max(figures_.maxReturnLive, live);
    figures_.maxReturnKiB = std::max(figures_.maxReturnKiB, kib);
    // With 3000 objects on the first return, 8000 still pass and 8001 fail. The maxima are updated
    // beforehand, so the figures include the value that failed.
    if (live > figures_.firstReturnLive + kLiveObjectMargin) {
        return fail("the map holds " + std::to_string(live) + " live objects, against " +
                    std::to_string(figures_.firstReturnLive) + " on the first return");
    }
    if (options_.checkMemory && kib > figures_.firstReturnKiB + kMemoryMarginKiB) {
        return fail("the process holds " + std::to_string(kib / 1024) + " MB on the map, against " +
                    std::to_string(figures_.firstReturnKiB / 1024) + " MB on the first return");
    }
    return true;
}

bool Monkey::fail(const std::string& what) {
    // Keeps the first reason only. Returning false lets a check report and leave in one statement.
    if (!failed_) failure_ = what;
    failed_ = true;
    return false;
}

void Monkey::forgetRecords() {
    game_.log().clear();
    game_.audio().clearHistory();
    game_.host().clear();
}

// ---- touches and numbers ----

void Monkey::press(Vec2 at) { dispatcher().handleTouchBegan(0, engine::convertToUI(at)); }
void Monkey::move(Vec2 at) { dispatcher().handleTouchMoved(0, engine::convertToUI(at)); }
void Monkey::release(Vec2 at) { dispatcher().handleTouchEnded(0, engine::convertToUI(at)); }

Vec2 Monkey::anyPoint() { return {uniform(0, kCanvasWidth), uniform(0, kCanvasHeight)}; }

Vec2 Monkey::pointOnSomethingThatAnswers() {
    engine::Scene* scene = game_.runningScene();
    if (!scene) return anyPoint();
    std::vector<Vec2> targets;
    // Collected anew for each draw, because the nodes on screen change between events; points
    // rather than nodes are kept, so nothing collected can dangle.
    collectTargets(scene, targets);
    if (targets.empty()) return anyPoint();
    return targets[static_cast<size_t>(below(static_cast<int>(targets.size())))];
}

float Monkey::uniform(float from, float to) { return std::uniform_real_distribution<float>(from, to)(random_); }

// Gives 0 to count - 1. The count must be at least 1, which is why an empty target list is handled
// before the draw.
int Monkey::below(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }

void Monkey::record(const std::string& line) {
    // The wait belongs before the new line, since its ticks passed before this event.
    flushWait();
    script_ << line << '\n';
}

// Consecutive ticks are one wait line of the script.
void Monkey::flushWait() {
    // With no ticks waiting, no line is written; 90 waiting ticks become "wait 1.500000".
    if (pendingTicks_ == 0) return;
    script_ << format("wait %.6f", static_cast<double>(pendingTicks_) / kTicksPerSecond) << '\n';
    pendingTicks_ = 0;
}

void Monkey::closeScript() {
    flushWait();
    script_ << "quit\n";
    script_.flush();
}
