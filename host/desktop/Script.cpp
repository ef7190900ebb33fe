/*
 * Reads a text script of input events and plays it tick by tick. parseScript turns the lines into
 * commands with their numbers already checked, and stops at the first bad one. ScriptRunner::tick
 * first lets continueBusy carry on a wait, a held tap or a drag left by an earlier command. When
 * none of these uses up the tick, it starts commands in order until one needs further ticks.
 */
#include "Script.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>
#include <string_view>

namespace {

// The error text for "callback" in parseLine lists these names again, so a change here has to be
// made there too.
constexpr std::string_view kCallbackNames[] = {
    "ScaleMyView",
    "isAdColonyAdAvailable",
    "AdColonyVideoShown",
    "saveShareCallback",
};

bool parseNumber(const std::string& word, double& out) {
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    // from_chars also accepts "inf" and "nan", which are no use as places or times, hence the last
    // test.
    return ec == std::errc() && end == word.data() + word.size() && std::isfinite(out);
}

bool parseFloats(const std::vector<std::string>& words, size_t count, float* out) {
    // The verb is words[0], so `count` numbers make count + 1 words; more or fewer are refused.
    if (words.size() != count + 1) return false;
    for (size_t i = 0; i < count; ++i) {
        double value = 0;
        // The range is checked while the value is still a double, because casting one that is too
        // large for a float is undefined.
        if (!parseNumber(words[i + 1], value) || std::fabs(value) > std::numeric_limits<float>::max()) return false;
        out[i] = static_cast<float>(value);
    }
    return true;
}

// The last word as a duration, kept in ticks.
bool parseDuration(const std::vector<std::string>& words, int64_t& ticks) {
    double seconds = 0;
    return parseNumber(words.back(), seconds) && durationTicks(seconds, ticks);
}

bool endsWith(const std::string& s, std::string_view suffix) {
    // The size must be greater, not equal, so a bare ".png" does not pass as a file name.
    return s.size() > suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// False with a reason when the words do not make a command.
bool parseLine(const std::vector<std::string>& words, const std::string& rest, ScriptCommand& c, std::string& why) {
    using Kind = ScriptCommand::Kind;
    // There is at least one word, since parseScript passes over lines that have none.
    const std::string& verb = words[0];
    float v[5] = {};
    const auto point = [&](Kind kind) {
        if (!parseFloats(words, 2, v)) {
            why = verb + " wants X Y";
            return false;
        }
        c.kind = kind;
        c.x = v[0];
        c.y = v[1];
        return true;
    };
    const auto bare = [&](Kind kind) {
        if (words.size() != 1) {
            why = verb + " takes no arguments";
            return false;
        }
        c.kind = kind;
        return true;
    };

    if (verb == "wait") {
        if (words.size() != 2 || !parseDuration(words, c.ticks)) {
            why = "wait wants a number of seconds, at most a day";
            return false;
        }
        c.kind = Kind::Wait;
        return true;
    }
    if (verb == "tap") return point(Kind::Tap);
    if (verb == "tapnode") {
        if (words.size() != 2) {
            why = "tapnode wants one NAME";
            return false;
        }
        c.kind = Kind::TapNode;
        c.name = words[1];
        return true;
    }
    if (verb == "press") return point(Kind::Press);
    if (verb == "move") return point(Kind::Move);
    if (verb == "release") return point(Kind::Release);
    if (verb == "drag") {
        // The fifth number is read twice: parseFloats checks it along with the others, and
        // parseDuration reads it again as a double for the ticks. v[4] itself is not used.
        if (!parseFloats(words, 5, v) || !parseDuration(words, c.ticks)) {
            why = "drag wants X1 Y1 X2 Y2 S, S at most a day";
            return false;
        }
        c.kind = Kind::Drag;
        c.x = v[0];
        c.y = v[1];
        c.x2 = v[2];
        c.y2 = v[3];
        return true;
    }
    if (verb == "key") {
        if (words.size() != 2 || words[1] != "back") {
            why = "key wants \"back\"";
            return false;
        }
        c.kind = Kind::KeyBack;
        return true;
    }
    if (verb == "background") return bare(Kind::Background);
    if (verb == "foreground") return bare(Kind::Foreground);
    if (verb == "quit") return bare(Kind::Quit);
    if (verb == "shot") {
        if (words.size() != 2 || !endsWith(words[1], ".png")) {
            why = "shot wants one FILE.png";
            return false;
        }
        c.kind = Kind::Shot;
        c.name = words[1];
        return true;
    }
    if (verb == "callback") {
        if (words.size() < 2 || !isScriptCallbackName(words[1])) {
            why = "callback wants one of ScaleMyView, isAdColonyAdAvailable, AdColonyVideoShown, saveShareCallback";
            return false;
        }
        c.kind = Kind::Callback;
        c.name = words[1];
        c.hasText = words.size() > 2;
        c.text = rest;
        return true;
    }
    why = "unknown command \"" + verb + "\"";
    return false;
}

} // namespace

bool isScriptCallbackName(const std::string& name) {
    for (std::string_view known : kCallbackNames) {
        if (name == known) return true;
    }
    return false;
}

bool parseScript(const std::string& source, std::vector<ScriptCommand>& commands, std::string& error) {
    std::istringstream in(source);
    std::string raw;
    int lineNumber = 0;
    while (std::getline(in, raw)) {
        // Counted before empty lines are passed over, so that messages give the line's place in
        // the script as written.
        ++lineNumber;
        // A '#' starts a comment anywhere, even inside callback text. Without one, find gives npos
        // and substr takes the whole line.
        const std::string line = raw.substr(0, raw.find('#'));
        std::istringstream words(line);
        std::vector<std::string> parts;
        for (std::string w; words >> w;) parts.push_back(w);
        if (parts.empty()) continue;

        // The callback text is the rest of the line after the name, as written.
        std::string rest;
        if (parts.size() > 2) {
            const size_t at = line.find(parts[1]) + parts[1].size();
            // With more than two words there is something after the name, so the search finds it:
            // "callback saveShareCallback  ok now" leaves "ok now".
            rest = line.substr(line.find_first_not_of(" \t", at));
            // Drops blanks at the end, among them the '\r' that getline leaves on lines ending in
            // "\r\n".
            rest.erase(rest.find_last_not_of(" \t\r") + 1);
        }
        ScriptCommand command;
        command.line = lineNumber;
        std::string why;
        if (!parseLine(parts, rest, command, why)) {
            error = "line " + std::to_string(lineNumber) + ": " + why;
            return false;
        }
        // Commands are added to the caller's list as they are read, so after a failure it still
        // holds those from the lines before.
        commands.push_back(std::move(command));
    }
    return true;
}

// True when this tick is used up; false lets tick go on to the next command at once.
bool ScriptRunner::continueBusy(ScriptTarget& target) {
    // The tick that brings the count to zero is free for the next command. A wait of 3 started on
    // tick 10 holds ticks 11 and 12, and the next command starts on tick 13.
    if (waitLeft_ > 0 && --waitLeft_ > 0) return true;
    // A tap is let go one tick after its press, so the target sees the two in separate ticks. The
    // release takes up its whole tick, and the next command starts on the one after.
    if (releasePending_) {
        target.release(releaseX_, releaseY_);
        releasePending_ = false;
        return true;
    }
    if (dragging_) {
        ++dragElapsed_;
        // The test is >= so that a drag of 0 ticks ends on its first step instead of dividing by
        // zero. A drag of 4 ticks from x 0 to 100 moves to 25, 50, 75 and 100, and is released in
        // the same tick as the last move.
        const bool done = dragElapsed_ >= drag_->ticks;
        const double t = done ? 1.0 : static_cast<double>(dragElapsed_) / static_cast<double>(drag_->ticks);
        const float x = drag_->x + static_cast<float>(t) * (drag_->x2 - drag_->x);
        const float y = drag_->y + static_cast<float>(t) * (drag_->y2 - drag_->y);
        target.move(x, y);
        if (!done) return true;
        target.release(x, y);
        dragging_ = false;
        return true;
    }
    return false;
}

// True when the command keeps the runner busy past this tick.
bool ScriptRunner::start(const ScriptCommand& c, ScriptTarget& target) {
    using Kind = ScriptCommand::Kind;
    switch (c.kind) {
    case Kind::Wait:
        waitLeft_ = c.ticks;
        // A wait of 0 ticks does not end the tick.
        return c.ticks > 0;
    case Kind::Tap:
        target.press(c.x, c.y);
        releasePending_ = true;
        releaseX_ = c.x;
        releaseY_ = c.y;
        return true;
    case Kind::TapNode: {
        float x = 0, y = 0;
        // When nodeCentre gives no place, nothing is pressed and the script goes on with the next
        // command in the same tick.
        if (!target.nodeCentre(c.name, x, y)) return false;
        target.press(x, y);
        releasePending_ = true;
        releaseX_ = x;
        releaseY_ = y;
        return true;
    }
    case Kind::Press: target.press(c.x, c.y); return false;
    case Kind::Move: target.move(c.x, c.y); return false;
    case Kind::Release: target.release(c.x, c.y); return false;
    case Kind::Drag:
        target.press(c.x, c.y);
        dragging_ = true;
        dragElapsed_ = 0;
        // Points at the command itself, so the command list must not change or move until the drag
        // is over.
        drag_ = &c;
        return true;
    case Kind::KeyBack: target.keyBack(); return false;
    case Kind::Background: target.background(); return false;
    case Kind::Foreground: target.foreground(); return false;
    // A null pointer tells the target that the script gave no text after the name.
    case Kind::Callback: target.callback(c.name, c.hasText ? &c.text : nullptr); return false;
    case Kind::Shot: target.shot(c.name); return false;
    // Returning true ends the tick's loop, and quit_ makes later ticks do nothing, so commands
    // after "quit" are not run.
    case Kind::Quit: quit_ = true; return true;
    }
    return false;
}

// Looks ahead without playing anything: false means the next tick cannot reach a shot. True is
// only a chance, as the answer leans that way when in doubt.
bool ScriptRunner::shotMayComeNext() const {
    using Kind = ScriptCommand::Kind;
    // A wait with 1 tick left does not count as busy, because the next tick brings it to zero and
    // goes on to the commands.
    if (quit_ || waitLeft_ > 1 || releasePending_ || dragging_) return false;
    for (size_t i = next_; i < commands_.size(); ++i) {
        const ScriptCommand& c = commands_[i];
        if (c.kind == Kind::Shot) return true;
        // TapNode is left out on purpose of the kinds that end a tick: if its node gives no place,
        // the same tick runs on and may reach a shot.
        const bool waits = (c.kind == Kind::Wait && c.ticks > 0) || c.kind == Kind::Tap || c.kind == Kind::Drag ||
                           c.kind == Kind::Quit;
        if (waits) return false;
    }
    return false;
}

void ScriptRunner::tick(ScriptTarget& target) {
    if (quit_) return;
    if (continueBusy(target)) return;
    while (next_ < commands_.size()) {
        // next_ moves on before the command starts, so one that stays busy is not started again.
        // Commands that need no further ticks run together in one tick, in script order.
        if (start(commands_[next_++], target)) return;
    }
}
