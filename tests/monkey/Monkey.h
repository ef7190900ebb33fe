#pragma once

// A seeded stream of what a child and a phone do to the game: taps anywhere and on things that
// answer, presses, moves and drags, a second finger, the back key, the app leaving and coming
// back, the host's callbacks from a thread of its own, and waits long enough for timers, fades
// and finishes. After every event it checks what must always hold, and it writes each event as
// a line of a desktop-host script, so a failure can be played again in `bedtime --script`.

#include <cstdint>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "GameHarness.h"

struct MonkeyOptions {
    uint64_t events = 10000;
    uint64_t seed = 1;
    int drawOneIn = 600;           // ticks drawn: one in this many (drawing is the slow part)
    bool checkMemory = true;       // the process's size; meaningless under AddressSanitizer
    uint64_t progressEvery = 0;    // 0: no progress lines
    std::string scriptPath;        // where the events are written as a desktop-host script
};

class Monkey {
public:
    explicit Monkey(const MonkeyOptions& options);

    // True when every event passed every check. On a failure, `failure()` says what, and the
    // script file plays the events up to it.
    bool run();
    const std::string& failure() const { return failure_; }
    uint64_t failedEvent() const { return eventNumber_; }

    // What the run saw, for the progress lines and the closing figures.
    struct Figures {
        uint64_t ticks = 0;
        int mapReturns = 0;
        size_t firstReturnLive = 0;
        size_t maxReturnLive = 0;
        long firstReturnKiB = 0;
        long maxReturnKiB = 0;
    };
    const Figures& figures() const { return figures_; }

private:
    void playOneEvent();
    void tapSomewhere();
    void pressMoveRelease();
    void dragSomewhere();
    void secondFinger();
    void leaveAndComeBack();
    void hostCallback();
    void waitAWhile();

    void tick(int count = 1);
    void waitSeconds(double seconds);
    engine::Vec2 anyPoint();
    engine::Vec2 pointOnSomethingThatAnswers();
    void press(engine::Vec2 at);
    void move(engine::Vec2 at);
    void release(engine::Vec2 at);

    bool checkAfterTick();
    bool checkScreen();
    bool checkInput();
    bool checkLevelSounds();
    bool checkBoundsOnMapReturn();
    bool fail(const std::string& what);
    void forgetRecords();

    void record(const std::string& line);
    void flushWait();
    void closeScript();
    float uniform(float from, float to);
    int below(int count);

    MonkeyOptions options_;
    std::mt19937_64 random_;
    GameHarness game_;
    std::ofstream script_;
    uint64_t pendingTicks_ = 0;
    std::string failure_;
    uint64_t eventNumber_ = 0;
    bool failed_ = false;
    bool inBackground_ = false;
    int inputOffTicks_ = 0;
    int quietScreenTicks_ = 0;        // ticks since the map or the title started running
    const engine::Node* lastLayer_ = nullptr;
    bool mapWasRunning_ = false;
    Figures figures_;
};
