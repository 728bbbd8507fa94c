#include "engine/store/Preferences.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Log.h"
#include "tests/engine/store/TestFolders.h"

namespace sl {
namespace {

class PreferencesTest : public ::testing::Test {
  protected:
    test::TempFolder folder;
    std::filesystem::path file = folder.path() / "preferences.json";
};

TEST_F(PreferencesTest, ValuesAndTypesSurviveARestart) {
    {
        Preferences prefs(file);
        prefs.setInt("Gold", -42);
        prefs.setInt("min", std::numeric_limits<int>::min());
        prefs.setFloat("slider", 0.1f);
        prefs.setFloat("whole", 2.0f);  // must stay a float, not turn into an int
        prefs.setString("lang", "zh \"中文\"\n\\");
        prefs.setString("empty", "");
    }
    Preferences prefs(file);
    EXPECT_EQ(prefs.getInt("Gold"), -42);
    EXPECT_EQ(prefs.getInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(prefs.getFloat("slider"), 0.1f);
    EXPECT_EQ(prefs.getFloat("whole", 7), 2.0f);
    EXPECT_EQ(prefs.getInt("whole", 7), 7);
    EXPECT_EQ(prefs.getString("lang"), "zh \"中文\"\n\\");
    EXPECT_TRUE(prefs.hasKey("empty"));
    EXPECT_EQ(prefs.getString("empty", "d"), "");
}

TEST_F(PreferencesTest, KeyOfAnotherTypeReadsAsDefault) {
    Preferences prefs(file);
    prefs.setInt("i", 3);
    prefs.setFloat("f", 1.5f);
    prefs.setString("s", "12");
    EXPECT_EQ(prefs.getFloat("i", -1), -1);
    EXPECT_EQ(prefs.getString("i", "d"), "d");
    EXPECT_EQ(prefs.getInt("f", -1), -1);
    EXPECT_EQ(prefs.getInt("s", -1), -1);
    EXPECT_EQ(prefs.getInt("absent", 5), 5);
    prefs.setString("i", "now text");  // a set replaces the type too
    EXPECT_EQ(prefs.getInt("i", -1), -1);
    EXPECT_EQ(prefs.getString("i"), "now text");
}

TEST_F(PreferencesTest, DeletesAreWrittenThrough) {
    {
        Preferences prefs(file);
        prefs.setInt("a", 1);
        prefs.setInt("b", 2);
        prefs.deleteKey("a");
        prefs.deleteKey("never there");
    }
    {
        Preferences prefs(file);
        EXPECT_FALSE(prefs.hasKey("a"));
        EXPECT_EQ(prefs.getInt("b"), 2);
        prefs.deleteAll();
    }
    EXPECT_FALSE(Preferences(file).hasKey("b"));
}

TEST_F(PreferencesTest, IntegersOutsideIntRangeReadAsDefault) {
    test::writeAll(file, R"({"big":4294967296,"neg":-4294967296,"u":3000000000})");
    Preferences prefs(file);
    EXPECT_EQ(prefs.getInt("big", 1), 1);
    EXPECT_EQ(prefs.getInt("neg", 1), 1);
    EXPECT_EQ(prefs.getInt("u", 1), 1);
}

// A damaged file is kept aside, reported, and never silently replaced.
TEST_F(PreferencesTest, CorruptFileIsKeptAsideAndStoreStartsEmpty) {
    for (std::string content : {std::string(R"({"Gold":10,"lang":"z)"), std::string("[1,2]"),
                                std::string("\x00\xff garbage", 10), std::string()}) {
        SCOPED_TRACE(content);
        std::filesystem::remove(file.string() + ".corrupt");
        test::writeAll(file, content);
        LogCapture log;
        Preferences prefs(file);
        EXPECT_FALSE(prefs.hasKey("Gold"));
        ASSERT_EQ(log.errors().size(), 1u);
        EXPECT_NE(log.errors()[0].find(file.string()), std::string::npos) << log.errors()[0];
        EXPECT_EQ(test::readAll(file.string() + ".corrupt"), content);

        prefs.setInt("Gold", 1);
        EXPECT_EQ(Preferences(file).getInt("Gold"), 1);
        EXPECT_EQ(test::readAll(file.string() + ".corrupt"), content);
    }
}

TEST_F(PreferencesTest, UnreadableFileIsNeverWrittenOver) {
    std::filesystem::create_directory(file);  // exists, cannot be read as a file
    LogCapture log;
    Preferences prefs(file);
    prefs.setInt("a", 4);
    EXPECT_EQ(prefs.getInt("a"), 4);  // still usable in memory
    std::string error;
    EXPECT_FALSE(prefs.save(&error));
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    EXPECT_TRUE(std::filesystem::is_directory(file));
    EXPECT_GE(log.errors().size(), 2u);
}

TEST_F(PreferencesTest, FailedWriteKeepsChangeForTheNextWrite) {
    test::SmallTmpfs fs(64 * 1024);
    if (!fs.mounted()) GTEST_SKIP() << fs.whyNot();
    auto onTmpfs = fs.path() / "preferences.json";
    Preferences prefs(onTmpfs);
    prefs.setInt("a", 1);
    ASSERT_TRUE(fs.setReadOnly(true));
    {
        LogCapture log;
        prefs.setInt("b", 2);
        ASSERT_EQ(log.errors().size(), 1u);
        EXPECT_NE(log.errors()[0].find("Read-only"), std::string::npos) << log.errors()[0];
    }
    EXPECT_EQ(prefs.getInt("b"), 2);
    EXPECT_FALSE(Preferences(onTmpfs).hasKey("b"));
    ASSERT_TRUE(fs.setReadOnly(false));
    prefs.setInt("c", 3);
    Preferences reloaded(onTmpfs);
    EXPECT_EQ(reloaded.getInt("a"), 1);
    EXPECT_EQ(reloaded.getInt("b"), 2);
    EXPECT_EQ(reloaded.getInt("c"), 3);
}

}  // namespace
}  // namespace sl
