/*
 * Checks reading and writing of plist files, and the file lookup beneath them. The plist tests
 * write small documents into a temporary folder, make it the only search path and read them back
 * by bare name through FileUtils, which returns an empty container and logs when a file cannot be
 * used. The later tests exercise FileUtils directly: search order, the record of missing files,
 * the writable folder and reads of a folder. FileUtils is one shared instance, so search paths set
 * for a test are emptied again afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "LogCapture.h"
#include "TempDir.h"
#include "engine/FileUtils.h"
#include "files/Plist.h"

using namespace engine;

namespace {

// Wraps a body in the XML header and plist root, so a case spells out only the part it is about.
std::string plist(const std::string& body) { return "<?xml version=\"1.0\"?>\n<plist version=\"1.0\">" + body + "</plist>"; }

class PlistTest : public ::testing::Test {
protected:
    void SetUp() override { FileUtils::getInstance()->setSearchPaths({dir.path()}); }
    void TearDown() override { FileUtils::getInstance()->setSearchPaths({}); }
    TempDir dir;
    // Captures from before SetUp until the test object goes, so a test that counts lines more than
    // once has to clear it in between.
    LogCapture log;
};

TEST_F(PlistTest, ReadsEveryValueType) {
    // Some values are here for their edges: a lone space must survive as text, 4294967296 is 2^32
    // and needs more than 32 bits, and the base64 text is broken by line ends and indentation that
    // the reader has to skip.
    dir.write("all.plist", plist(R"(
<dict>
  <key>name</key><string>Tom &amp; Jerry</string>
  <key>blank</key><string> </string>
  <key>empty</key><string/>
  <key>count</key><integer>-42</integer>
  <key>big</key><integer>4294967296</integer>
  <key>ratio</key><real>0.25</real>
  <key>exp</key><real>1e3</real>
  <key>yes</key><true/>
  <key>no</key><false/>
  <key>bytes</key><data>
    SGVs
    bG8=
  </data>
  <key>when</key><date>2020-01-02T03:04:05Z</date>
  <key>list</key><array><integer>1</integer><string>two</string><dict/></array>
  <key>nested</key><dict><key>inner</key><real>2</real></dict>
</dict>)"));
    const ValueMap map = FileUtils::getInstance()->getValueMapFromFile("all.plist");
    EXPECT_EQ(map.at("name").asString(), "Tom & Jerry");
    EXPECT_EQ(map.at("blank").asString(), " ");
    // The type is checked because an empty element must still give a string value, not a value of
    // no type.
    EXPECT_EQ(map.at("empty").getType(), Value::Type::String);
    EXPECT_EQ(map.at("count").asInt(), -42);
    EXPECT_EQ(map.at("big").asInt64(), 4294967296);
    EXPECT_DOUBLE_EQ(map.at("ratio").asDouble(), 0.25);
    EXPECT_DOUBLE_EQ(map.at("exp").asDouble(), 1000);
    EXPECT_EQ(map.at("yes"), Value(true));
    EXPECT_EQ(map.at("no"), Value(false));
    EXPECT_EQ(map.at("bytes"), Value(std::vector<uint8_t>{'H', 'e', 'l', 'l', 'o'}));
    // A date comes through as its text, unparsed.
    EXPECT_EQ(map.at("when").asString(), "2020-01-02T03:04:05Z");
    const ValueVector& list = map.at("list").asValueVector();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[1].asString(), "two");
    EXPECT_EQ(list[2].getType(), Value::Type::Dictionary);
    EXPECT_DOUBLE_EQ(map.at("nested").asValueMap().at("inner").asDouble(), 2);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(PlistTest, ArrayRootReadsAsVector) {
    dir.write("list.plist", plist("<array><string>a</string><integer>2</integer></array>"));
    const ValueVector list = FileUtils::getInstance()->getValueVectorFromFile("list.plist");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].asString(), "a");
    // The same file is well formed but has an array at its root, so asking for a map gives an
    // empty one.
    EXPECT_TRUE(FileUtils::getInstance()->getValueMapFromFile("list.plist").empty());
}

struct BadFile {
    const char* what;
    std::string contents;
};

TEST_F(PlistTest, MissingOrMalformedFileGivesEmptyResultAndOneLogLine) {
    // Several cases guard against a lenient parse. A number reader that stops at the first odd
    // character would take 12abc as 12, and SGVsb leaves one base64 character after a full group
    // of four: six bits, too few for a byte. In the nested case the fault lies two containers down
    // and still empties the whole result.
    const BadFile cases[] = {
        {"empty file", ""},
        {"not XML", "hello"},
        {"truncated", "<plist><dict><key>a</key><string>b</string>"},
        {"no plist root", "<dict><key>a</key><string>b</string></dict>"},
        {"empty plist", plist("")},
        {"key without value", plist("<dict><key>a</key></dict>")},
        {"value without key", plist("<dict><string>a</string></dict>")},
        {"unknown element", plist("<dict><key>a</key><number>1</number></dict>")},
        {"bad integer", plist("<dict><key>a</key><integer>12abc</integer></dict>")},
        {"empty integer", plist("<dict><key>a</key><integer></integer></dict>")},
        {"bad real", plist("<dict><key>a</key><real>x</real></dict>")},
        {"bad base64", plist("<dict><key>a</key><data>SGV*</data></dict>")},
        {"truncated base64", plist("<dict><key>a</key><data>SGVsb</data></dict>")},
        {"nested fault", plist("<dict><key>a</key><array><dict><key>b</key></dict></array></dict>")},
    };
    for (const BadFile& bad : cases) {
        SCOPED_TRACE(bad.what);
        dir.write("bad.plist", bad.contents);
        // The capture is shared by all the cases, so without this the count of one line would fail
        // from the second case on.
        log.clear();
        EXPECT_TRUE(FileUtils::getInstance()->getValueMapFromFile("bad.plist").empty());
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].message.find("bad.plist"), std::string::npos);
    }
    log.clear();
    EXPECT_TRUE(FileUtils::getInstance()->getValueMapFromFile("absent.plist").empty());
    EXPECT_EQ(log.count("absent.plist"), 1);
}

TEST_F(PlistTest, WrittenMapReadsBackEqual) {
    // The values are picked to be hard to write back: text that needs escaping, bytes at both ends
    // of the range, and 0.1, which has no exact binary form, so its text must carry enough digits
    // to give the same double again.
    ValueMap map{{"s", Value("a<b>&c")},
                 {"i", Value(7)},
                 {"r", Value(0.1)},
                 {"b", Value(true)},
                 {"d", Value(std::vector<uint8_t>{0, 255, 7})},
                 {"a", Value(ValueVector{Value(1), Value(ValueMap{{"k", Value("v")}})})}};
    ASSERT_TRUE(FileUtils::getInstance()->writeValueMapToFile(map, dir.file("out.plist")));
    EXPECT_EQ(FileUtils::getInstance()->getValueMapFromFile(dir.file("out.plist")), map);
}

TEST(FileUtils, BareNamesResolveThroughSearchPathsInOrder) {
    TempDir first, second;
    second.write("a.txt", "second");
    second.write("b.txt", "b");
    first.write("a.txt", "first");
    FileUtils& files = *FileUtils::getInstance();
    // The second folder is passed without its closing slash; the lookup of b.txt below shows that
    // the join supplies it.
    files.setSearchPaths({first.path(), second.path().substr(0, second.path().size() - 1)});
    files.clearMissingFiles();
    EXPECT_EQ(files.getStringFromFile("a.txt"), "first");
    EXPECT_EQ(files.fullPathForFilename("b.txt"), second.file("b.txt"));
    EXPECT_TRUE(files.isFileExist("b.txt"));
    EXPECT_FALSE(files.isFileExist("c.txt"));
    // Asking whether c.txt exists did not record it as missing. Only fullPathForFilename does, and
    // two failed lookups leave a single entry.
    EXPECT_TRUE(files.getMissingFiles().empty());
    EXPECT_EQ(files.fullPathForFilename("c.txt"), "");
    files.fullPathForFilename("c.txt");
    EXPECT_EQ(files.getMissingFiles(), std::vector<std::string>{"c.txt"});
    // A full path is returned as it is, without a search.
    EXPECT_EQ(files.fullPathForFilename(first.file("a.txt")), first.file("a.txt"));
    files.setSearchPaths({});
    files.clearMissingFiles();
}

TEST(FileUtils, WritableFolderIsCreatedOnDemand) {
    TempDir root;
    FileUtils& files = *FileUtils::getInstance();
    // Neither level of the folder exists yet, and the path is set without a closing slash; it is
    // read back with one, so a file name can be appended directly.
    files.setWritablePath(root.file("deep/er"));
    const std::string path = files.getWritablePath();
    EXPECT_EQ(path, root.file("deep/er/"));
    std::vector<uint8_t> none;
    EXPECT_FALSE(files.getContents(path + "nothing", none));
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

// A folder opens like a file but cannot be read: every read reports it, none throws.
TEST(FileUtils, AFolderReadsAsAFailureNotAnException) {
    TempDir root;
    // Starts with old text to show that a failed read empties it instead of leaving earlier
    // contents behind.
    std::string text = "old";
    std::string error;
    EXPECT_FALSE(FileUtils::readFile(root.path(), text, error));
    EXPECT_EQ(error, "is a folder");
    EXPECT_TRUE(text.empty());
    EXPECT_FALSE(FileUtils::readFile(root.file("absent"), text, error));
    EXPECT_FALSE(error.empty());
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(FileUtils::getInstance()->getContents(root.path(), bytes));

    Value value;
    // The plist reader hands on the reason given by the file read beneath it.
    EXPECT_FALSE(readPlistFile(root.path(), value, error));
    EXPECT_EQ(error, "is a folder");
    LogCapture log;
    EXPECT_TRUE(FileUtils::getInstance()->getValueMapFromFile(root.path()).empty());
    EXPECT_EQ(log.lines().size(), 1u);

    root.write("a.txt", "abc");
    ASSERT_TRUE(FileUtils::readFile(root.file("a.txt"), text, error));
    EXPECT_EQ(text, "abc");
}

} // namespace
