/*
 * Checks the script parser, and the runner that plays parsed commands at 60 ticks a second. Parser
 * tests look at the error text or at the commands produced. Runner tests parse a script, move the
 * commands into a `ScriptRunner` and tick it against a `Recorder`, which takes the game's place
 * and notes the calls it gets with their tick numbers; the notes are then compared with a timeline
 * worked out by hand. The loops cap the tick count, so a runner that never finishes cannot hang a
 * test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Script.h"

namespace {

struct BadLine {
    const char* source;
    const char* error;
};

TEST(Script, MalformedLinesNameTheirLine) {
    const BadLine cases[] = {
        {"tap 1", "line 1: tap wants X Y"},
        {"wait 1\nwait -2", "line 2: wait wants a number of seconds, at most a day"},
        {"wait 1e39", "line 1: wait wants a number of seconds, at most a day"},
        {"wait 1e300", "line 1: wait wants a number of seconds, at most a day"},
        {"wait 86400.5", "line 1: wait wants a number of seconds, at most a day"},
        {"wait 1 2", "line 1: wait wants a number of seconds, at most a day"},
        {"# fine\n\ndrag 1 2 3 4", "line 3: drag wants X1 Y1 X2 Y2 S, S at most a day"},
        {"drag 1 2 3 4 1e39", "line 1: drag wants X1 Y1 X2 Y2 S, S at most a day"},
        {"drag 1 2 3 4 -1", "line 1: drag wants X1 Y1 X2 Y2 S, S at most a day"},
        {"tap 1e39 2", "line 1: tap wants X Y"},
        {"key home", "line 1: key wants \"back\""},
        {"shot frame.jpg", "line 1: shot wants one FILE.png"},
        {"callback Launch", "line 1: callback wants one of ScaleMyView, isAdColonyAdAvailable, AdColonyVideoShown, saveShareCallback"},
        {"quit now", "line 1: quit takes no arguments"},
        {"jump 3 4", "line 1: unknown command \"jump\""},
        {"tap 1 nan", "line 1: tap wants X Y"},
    };
    for (const BadLine& c : cases) {
        std::vector<ScriptCommand> commands;
        // Fresh for each row, so a message left by the row before cannot satisfy the comparison.
        std::string error;
        EXPECT_FALSE(parseScript(c.source, commands, error)) << c.source;
        EXPECT_EQ(error, c.error) << c.source;
    }
}

TEST(Script, CallbackKeepsItsTextAsWritten) {
    std::vector<ScriptCommand> commands;
    std::string error;
    // The two blanks before 89 and the trailing comment are dropped, while the blank inside "89 x"
    // stays. The parser does not judge whether the text is a number.
    ASSERT_TRUE(parseScript("callback ScaleMyView  89 x # note\ncallback saveShareCallback", commands, error));
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_TRUE(commands[0].hasText);
    EXPECT_EQ(commands[0].text, "89 x");
    EXPECT_FALSE(commands[1].hasText);
}

// Records what the runner does, tick by tick.
struct Recorder : ScriptTarget {
    int tick = 0;
    std::vector<std::string> events;
    // The loops raise `tick` after the runner's turn, so what happens in the first turn is noted
    // as tick 0.
    void note(const std::string& what) { events.push_back(std::to_string(tick) + " " + what); }
    // The casts cut off the fraction, so a coordinate that came out just under 10 would be noted
    // as 9.
    void press(float x, float y) override { note("press " + std::to_string(int(x)) + "," + std::to_string(int(y))); }
    void move(float x, float y) override { note("move " + std::to_string(int(x)) + "," + std::to_string(int(y))); }
    void release(float x, float y) override { note("release " + std::to_string(int(x)) + "," + std::to_string(int(y))); }
    void keyBack() override { note("back"); }
    void background() override { note("background"); }
    void foreground() override { note("foreground"); }
    void callback(const std::string& name, const std::string*) override { note(name); }
    void shot(const std::string& file) override { note(file); }
    // Knows the one name "thing", at 40,50; any other name plays the part of a node that is not
    // there.
    bool nodeCentre(const std::string& name, float& x, float& y) override {
        if (name != "thing") return false;
        x = 40;
        y = 50;
        return true;
    }
};

TEST(Script, EachCommandWaitsForTheOneBefore) {
    std::vector<ScriptCommand> commands;
    std::string error;
    ASSERT_TRUE(parseScript("wait 0.5\ntap 10 20\nkey back\ndrag 0 0 30 0 0.05\nshot a.png\nquit\nbackground",
                            commands, error));
    ScriptRunner runner(std::move(commands));
    Recorder recorder;
    for (; recorder.tick < 100 && !runner.finished(); ++recorder.tick) runner.tick(recorder);
    // The wait takes ticks 0 to 29, so the press falls on 30. The release takes tick 31, the back
    // key and the drag's press share 32, and the drag's 0.05 s become three moves, the last in the
    // same tick as the release.
    const std::vector<std::string> expected = {
        "30 press 10,20", "31 release 10,20", "32 back", "32 press 0,0", "33 move 10,0",
        "34 move 20,0",   "35 move 30,0",     "35 release 30,0", "36 a.png",
    };
    EXPECT_EQ(recorder.events, expected);
    EXPECT_TRUE(runner.finished());
}

// Asked before each tick, the runner names every tick that saves a shot; beyond those only the
// tick of a tap on a node that is there, which could have been skipped.
TEST(Script, AShotIsForeseenOneTickAhead) {
    std::vector<ScriptCommand> commands;
    std::string error;
    ASSERT_TRUE(parseScript("shot a.png\nwait 0.05\nshot b.png\ntap 1 2\nshot c.png\ndrag 0 0 3 0 0.05\nkey back\n"
                            "shot d.png\nwait 0\ntapnode nothing\nshot e.png\nwait 0.05\ntapnode thing\nshot f.png\nwait 0.05\n"
                            "quit\nshot g.png",
                            commands, error));
    ScriptRunner runner(std::move(commands));
    Recorder recorder;
    std::vector<std::string> foreseen;
    for (; recorder.tick < 100 && !runner.finished(); ++recorder.tick) {
        // Asked before the turn, while `tick` still holds the number that turn's events will
        // carry.
        if (runner.shotMayComeNext()) foreseen.push_back(std::to_string(recorder.tick));
        runner.tick(recorder);
    }
    std::vector<std::string> shots;
    for (const std::string& event : recorder.events) {
        if (event.find(".png") != std::string::npos) shots.push_back(event.substr(0, event.find(' ')));
    }
    // Shots d and e both fall on tick 9, because neither a wait of 0 nor a skipped node uses up a
    // tick. Shot g stands after `quit` and is not taken.
    EXPECT_EQ(shots, (std::vector<std::string>{"0", "3", "5", "9", "9", "14"}));
    // Tick 9 is named once for its two shots. Tick 12 is the tap on "thing": had the node been
    // missing, shot f would have come in that same tick instead of on 14.
    EXPECT_EQ(foreseen, (std::vector<std::string>{"0", "3", "5", "9", "12", "14"}));
}

TEST(Script, ATapOnANamedNodeTapsWhereItIsAndSkipsANodeThatIsNotThere) {
    std::vector<ScriptCommand> commands;
    std::string error;
    ASSERT_TRUE(parseScript("tapnode nothing\ntapnode thing\nkey back", commands, error));
    ScriptRunner runner(std::move(commands));
    Recorder recorder;
    for (; recorder.tick < 10 && !runner.finished(); ++recorder.tick) runner.tick(recorder);
    // The missing node costs no tick, so the press on "thing" still lands on tick 0.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"0 press 40,50", "1 release 40,50", "2 back"}));

    EXPECT_FALSE(parseScript("tapnode", commands, error));
    EXPECT_EQ(error, "line 1: tapnode wants one NAME");
}

// S seconds last round(S x 60) ticks, however the number is written.
TEST(Script, DurationsLastTheirRoundedTicks) {
    // For example, 0.009 s is 0.54 ticks and rounds up to 1. The 86400 row shows that exactly one
    // day is accepted; the loop below gives up after 20 ticks, long before that wait ends, so it
    // expects no events.
    const struct {
        const char* source;
        std::vector<std::string> events;
    } cases[] = {
        {"wait 0.1\nkey back", {"6 back"}},
        {"wait 0.05\nkey back", {"3 back"}},
        {"wait 0.009\nkey back", {"1 back"}},
        {"wait 0\nkey back", {"0 back"}},
        {"wait 86400\nquit", {}},
        {"drag 0 0 60 0 0.1", {"0 press 0,0", "1 move 10,0", "2 move 20,0", "3 move 30,0", "4 move 40,0",
                               "5 move 50,0", "6 move 60,0", "6 release 60,0"}},
    };
    for (const auto& c : cases) {
        std::vector<ScriptCommand> commands;
        std::string error;
        ASSERT_TRUE(parseScript(c.source, commands, error)) << c.source << ": " << error;
        ScriptRunner runner(std::move(commands));
        Recorder recorder;
        for (; recorder.tick < 20 && !runner.finished(); ++recorder.tick) runner.tick(recorder);
        EXPECT_EQ(recorder.events, c.events) << c.source;
    }
}

} // namespace
