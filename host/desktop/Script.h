#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Ticks.h"

// One line of a timed input script. Coordinates are design units of the 1024 x 768 canvas with
// y up; times are written in seconds and kept as whole ticks of the host's clock.
struct ScriptCommand {
    enum class Kind {
        Wait, Tap, TapNode, Press, Move, Release, Drag, KeyBack, Background, Foreground, Callback, Shot, Quit
    };
    Kind kind = Kind::Wait;
    int line = 0;
    float x = 0, y = 0;     // tap, press, move, release; drag start
    float x2 = 0, y2 = 0;   // drag end
    int64_t ticks = 0;      // wait, drag: round(seconds x 60)
    std::string name;       // callback name, shot file, node name
    std::string text;       // callback text
    bool hasText = false;
};

// The four host callbacks a script may send.
bool isScriptCallbackName(const std::string& name);

// Parses the whole script before anything runs, so a bad line changes nothing.
// False with "line N: ..." in `error` at the first malformed line.
bool parseScript(const std::string& source, std::vector<ScriptCommand>& commands, std::string& error);

// What a script does to the game; the host implements it.
class ScriptTarget {
public:
    virtual ~ScriptTarget() = default;
    virtual void press(float x, float y) = 0;
    virtual void move(float x, float y) = 0;
    virtual void release(float x, float y) = 0;
    virtual void keyBack() = 0;
    virtual void background() = 0;
    virtual void foreground() = 0;
    virtual void callback(const std::string& name, const std::string* text) = 0;
    virtual void shot(const std::string& file) = 0;
    // The centre of the running scene's first node of that name, in design units; false when
    // there is none.
    virtual bool nodeCentre(const std::string& name, float& x, float& y) = 0;
};

// Plays commands against ticks: each command waits for the one before. A tap presses on one
// tick and releases on the next; a drag moves a little every tick for its duration. A tap on a
// named node taps where the node is at that moment, and is skipped when no such node shows.
class ScriptRunner {
public:
    explicit ScriptRunner(std::vector<ScriptCommand> commands) : commands_(std::move(commands)) {}

    // Call once per tick of the host's clock, before the game's tick.
    void tick(ScriptTarget& target);
    bool finished() const { return quit_ || (next_ >= commands_.size() && !busy()); }
    // True when the next tick() may save a shot, which holds the frame drawn before it: the one
    // frame a host that draws only for its shots must draw. A tap on a named node may find no
    // node and go on at once, so a shot behind it counts too.
    bool shotMayComeNext() const;

private:
    bool busy() const { return waitLeft_ > 0 || releasePending_ || dragging_; }
    bool continueBusy(ScriptTarget& target);
    bool start(const ScriptCommand& command, ScriptTarget& target);

    std::vector<ScriptCommand> commands_;
    size_t next_ = 0;
    int64_t waitLeft_ = 0;
    bool releasePending_ = false;
    float releaseX_ = 0, releaseY_ = 0;
    bool dragging_ = false;
    int64_t dragElapsed_ = 0;
    const ScriptCommand* drag_ = nullptr;
    bool quit_ = false;
};
