/*
 * Checks the stored settings from typed reads and writes in memory to the plist file in the
 * writable folder and back. The store is one object for the whole process, so the fixture points
 * it at a temporary folder and reloads before a test body runs. The bodies then damage, delete or
 * replace the file between calls to see what a reload or a flush makes of it. The last test kills
 * forked writers at random moments and uses one number repeated under several keys to tell a whole
 * file from a mixed one.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

#include "LogCapture.h"
#include "TempDir.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"

using namespace engine;

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::getInstance()->setWritablePath(dir.path());
        // The singleton outlives each test, so the body must start from what the new folder holds
        // and not from values an earlier test set.
        store().reload();
    }
    static UserDefault& store() { return *UserDefault::getInstance(); }
    std::string storeFile() const { return dir.file("UserDefault.plist"); }

    TempDir dir;
    LogCapture log;
};

TEST_F(UserDefaultTest, AbsentKeysGiveTheirDefaults) {
    EXPECT_FALSE(store().getBoolForKey("nothing"));
    EXPECT_EQ(store().getIntegerForKey("nothing"), 0);
    EXPECT_EQ(store().getFloatForKey("nothing"), 0.0f);
    EXPECT_EQ(store().getStringForKey("nothing"), "");
    EXPECT_TRUE(store().getBoolForKey("nothing", true));
    EXPECT_EQ(store().getIntegerForKey("nothing", 5), 5);
    EXPECT_FALSE(store().hasKey("nothing"));
}

TEST_F(UserDefaultTest, FlushedValuesSurviveAReload) {
    store().setBoolForKey("IsLocalAppLanguage", true);
    store().setIntegerForKey("MyMultiLanguageID", 13);
    store().setFloatForKey("Scale_Ratio", 0.75f);
    // The ampersand and angle brackets have to be escaped in the XML and restored on reading, so
    // an exact match checks both directions.
    store().setStringForKey("SpineResetData", "a & <b>");
    store().flush();
    // The temporary file becomes the store by a rename, so none may remain once flush returns.
    EXPECT_FALSE(std::filesystem::exists(storeFile() + ".tmp"));

    store().setIntegerForKey("MyMultiLanguageID", 99);   // not flushed: lost
    store().reload();
    EXPECT_TRUE(store().getBoolForKey("IsLocalAppLanguage"));
    EXPECT_EQ(store().getIntegerForKey("MyMultiLanguageID"), 13);
    EXPECT_FLOAT_EQ(store().getFloatForKey("Scale_Ratio"), 0.75f);
    EXPECT_EQ(store().getStringForKey("SpineResetData"), "a & <b>");
    EXPECT_TRUE(log.lines().empty());
}

// A stopped program's last write: nothing when every change was already written, or when a
// value was set to what it already was.
TEST_F(UserDefaultTest, FlushIfChangedWritesOnlyUnsavedValues) {
    store().flushIfChanged();
    EXPECT_FALSE(std::filesystem::exists(storeFile()));   // nothing read, nothing changed

    store().setIntegerForKey("MyMultiLanguageID", 13);
    store().flushIfChanged();
    ASSERT_TRUE(std::filesystem::exists(storeFile()));

    // Deleting the file makes a write visible: had either call below written anything, the file
    // would be back.
    std::filesystem::remove(storeFile());
    store().flushIfChanged();
    store().setIntegerForKey("MyMultiLanguageID", 13);
    store().flushIfChanged();
    EXPECT_FALSE(std::filesystem::exists(storeFile()));

    // A plain flush must also mark the values as saved, or the flushIfChanged after the deletion
    // would write the file again.
    store().setIntegerForKey("MyMultiLanguageID", 14);
    store().flush();
    std::filesystem::remove(storeFile());
    store().flushIfChanged();
    EXPECT_FALSE(std::filesystem::exists(storeFile()));

    store().setFloatForKey("MyMultiLanguageID", 14);   // the same number, another type
    store().flushIfChanged();
    // The file was deleted above, so 14 comes back only if the change of type counted as a change
    // and was written; otherwise the read would give 0.
    store().reload();
    EXPECT_FLOAT_EQ(store().getFloatForKey("MyMultiLanguageID"), 14);
}

TEST_F(UserDefaultTest, ANewWritableFolderIsANewStore) {
    store().setIntegerForKey("k", 1);
    store().flush();
    TempDir other;
    FileUtils::getInstance()->setWritablePath(other.path());
    // No reload is called: the store has to notice the changed folder by itself, here and on the
    // way back. The earlier flush is what lets the 1 be found again.
    EXPECT_FALSE(store().hasKey("k"));
    FileUtils::getInstance()->setWritablePath(dir.path());
    EXPECT_EQ(store().getIntegerForKey("k"), 1);
}

TEST_F(UserDefaultTest, CrashBeforeTheRenameLeavesTheOldStoreReadable) {
    store().setIntegerForKey("MyMultiLanguageID", 7);
    store().flush();
    const std::string saved = readFile(storeFile());
    // A flush that died after writing part of its temporary file.
    dir.write("UserDefault.plist.tmp", saved.substr(0, saved.size() / 2));

    store().reload();
    EXPECT_EQ(store().getIntegerForKey("MyMultiLanguageID"), 7);
    EXPECT_TRUE(log.lines().empty());
    // The stale half-written temporary file is still there, so this flush must overwrite it and
    // complete its rename all the same.
    store().setIntegerForKey("MyMultiLanguageID", 8);
    store().flush();
    store().reload();
    EXPECT_EQ(store().getIntegerForKey("MyMultiLanguageID"), 8);
}

TEST_F(UserDefaultTest, UnreadableStoreIsKeptAsideAndTheGameStartsEmpty) {
    const std::string corrupt = "<plist><dict><key>MyMultiLanguageID</key><integer>1";
    dir.write("UserDefault.plist", corrupt);
    // The first name for a set-aside file is already taken, so the corrupt store must go to the
    // next one, ending in .1, and leave the older copy untouched.
    dir.write("UserDefault.plist.unreadable", "an older one");
    store().reload();
    EXPECT_FALSE(store().hasKey("MyMultiLanguageID"));
    EXPECT_EQ(log.count("UserDefault.plist"), 1);
    EXPECT_EQ(readFile(dir.file("UserDefault.plist.unreadable")), "an older one");
    EXPECT_EQ(readFile(dir.file("UserDefault.plist.unreadable.1")), corrupt);
    // The file is moved and not copied, which frees the path for the flush below.
    EXPECT_FALSE(std::filesystem::exists(storeFile()));

    store().setBoolForKey("IsLocalAppLanguage", true);
    store().flush();
    store().reload();
    EXPECT_TRUE(store().getBoolForKey("IsLocalAppLanguage"));
}

TEST_F(UserDefaultTest, StoreWithoutADictionaryIsUnreadableToo) {
    // This parses as XML, but its root is an array, so there are no keys to take from it.
    dir.write("UserDefault.plist", "<plist><array/></plist>");
    store().reload();
    EXPECT_TRUE(store().values().empty());
    EXPECT_TRUE(std::filesystem::exists(dir.file("UserDefault.plist.unreadable")));
}

// A folder where the store belongs is left as it is, and the game goes on as with no store.
TEST_F(UserDefaultTest, StoreThatIsAFolderStartsEmptyAndIsLeftAlone) {
    std::filesystem::create_directory(storeFile());
    store().reload();
    EXPECT_TRUE(store().values().empty());
    EXPECT_EQ(log.count("UserDefault.plist"), 1);

    store().setIntegerForKey("SpineResetData", 1000);
    store().flush();
    // The flush cannot replace a folder, yet the value stays usable in memory; no reload comes
    // between, as it would drop it.
    EXPECT_EQ(store().getIntegerForKey("SpineResetData"), 1000);
    EXPECT_TRUE(std::filesystem::is_directory(storeFile()));
    EXPECT_FALSE(std::filesystem::exists(storeFile() + ".unreadable"));
}

// A stored real read as an integer or float gives the end of the range, never an overflow.
// One number that does not fit costs nothing else: the file is read, the other keys kept.
TEST_F(UserDefaultTest, StoredNumbersBeyondTheirRangeSaturate) {
    // 1e300 is a valid double and is too large only when asked for as an int or float, while the
    // two integers, near 1e23, do not fit even 64 bits.
    dir.write("UserDefault.plist", "<plist><dict><key>SpineResetData</key><real>1e300</real>"
                                   "<key>Scale_Ratio</key><real>-1e300</real>"
                                   "<key>level_three_check</key><integer>99999999999999999999999</integer>"
                                   "<key>below</key><integer>-99999999999999999999999</integer>"
                                   "<key>language</key><string>fr</string></dict></plist>");
    store().reload();
    EXPECT_EQ(store().getIntegerForKey("SpineResetData"), std::numeric_limits<int>::max());
    // The lowest finite float is expected, not minus infinity.
    EXPECT_EQ(store().getFloatForKey("Scale_Ratio"), -std::numeric_limits<float>::max());
    EXPECT_EQ(store().getIntegerForKey("level_three_check"), std::numeric_limits<int>::max());
    EXPECT_EQ(store().getIntegerForKey("below"), std::numeric_limits<int>::min());
    EXPECT_EQ(store().getStringForKey("language"), "fr");
    EXPECT_FALSE(std::filesystem::exists(dir.file("UserDefault.plist.unreadable")));
    EXPECT_EQ(log.count("out of range"), 2);
}

} // namespace

namespace {

constexpr int kKillRounds = 300;
constexpr int kKeysPerGeneration = 8;

// A writer that never stops: each flush stores one generation number under every key.
[[noreturn]] void writeGenerationsForever(int first) {
    UserDefault& settings = *UserDefault::getInstance();
    for (int generation = first;; ++generation) {
        for (int k = 0; k < kKeysPerGeneration; ++k) {
            settings.setIntegerForKey(("key" + std::to_string(k)).c_str(), generation);
        }
        // The padding runs from 4096 to 4607 characters, so file lengths vary between generations:
        // 511 gives 4607 and 512 drops back to 4096.
        settings.setStringForKey("padding", std::string(4096 + generation % 512, 'x'));
        settings.flush();
    }
}

// The generation every key holds, or -1 when the file is unreadable or the keys disagree.
int storedGeneration(UserDefault& settings) {
    settings.reload();
    // The two defaults differ on purpose: with key0 missing this gives -1, and any other missing
    // key gives -2, which matches neither -1 nor a real generation. A lost key therefore counts as
    // a disagreement.
    const int generation = settings.getIntegerForKey("key0", -1);
    for (int k = 1; k < kKeysPerGeneration; ++k) {
        if (settings.getIntegerForKey(("key" + std::to_string(k)).c_str(), -2) != generation) return -1;
    }
    return generation;
}

} // namespace

// The app can be killed at any moment, a flush included: the file left behind always reads and
// holds one whole generation, never a mix and never nothing.
TEST_F(UserDefaultTest, AKillDuringAFlushLeavesTheOldOrTheNewValues) {
    store().setIntegerForKey("key0", 0);
    for (int k = 0; k < kKeysPerGeneration; ++k) store().setIntegerForKey(("key" + std::to_string(k)).c_str(), 0);
    // Generation 0 must be on disk before the first kill, or a child that dies before its first
    // flush would leave no file and the round would fail.
    store().flush();

    std::mt19937 random(12345);
    std::uniform_int_distribution<int> microseconds(0, 3000);
    int last = 0;
    for (int round = 0; round < kKillRounds; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child never returns from this call, so it cannot run the rest of the test. Starting
        // at last + 1 makes whatever it stores newer than what was there.
        if (child == 0) writeGenerationsForever(last + 1);
        usleep(static_cast<useconds_t>(microseconds(random)));
        kill(child, SIGKILL);
        int status = 0;
        // The child must be gone before the file is read, or its flush could still be moving files
        // underneath; the wait also reaps it.
        waitpid(child, &status, 0);

        const int generation = storedGeneration(store());
        // Equal is allowed, for a child killed before its first flush finished. With last at 5, a
        // kill while 8 is being flushed must leave 7 or 8.
        ASSERT_GE(generation, last) << "round " << round << ": the stored settings were lost or mixed";
        ASSERT_FALSE(std::filesystem::exists(dir.file("UserDefault.plist.unreadable"))) << "round " << round;
        last = generation;
    }
    // Without this check the test would pass even if every child died too early to write anything.
    EXPECT_GT(last, 0) << "no flush finished between the kills";
}
