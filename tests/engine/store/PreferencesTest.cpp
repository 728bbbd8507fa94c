/*
 * Checks the preference store through its file: values are set in one store, and a second store
 * opened on the same path shows what reached the disk. Changes collect in memory until flush(),
 * save(), an end of frame or the store's destruction writes them, and the tests tell these routes
 * apart with pending() and writes(). Time is passed in by the caller of flushAtEndOfFrame(), so
 * the one-second spacing is tested without sleeping. Damaged, unreadable and read-only files are
 * covered as well, with LogCapture counting what the store reports.
 */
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
    // Must stay below `folder`: members are initialised in the order they are declared, and this
    // one uses the folder's path.
    std::filesystem::path file = folder.path() / "preferences.json";
};

TEST_F(PreferencesTest, ValuesAndTypesSurviveARestart) {
    {
        // The inner scope is the restart: leaving it destroys the store, which writes what is
        // pending, before the next store loads the file.
        Preferences prefs(file);
        prefs.setInt("Gold", -42);
        prefs.setInt("min", std::numeric_limits<int>::min());
        prefs.setFloat("slider", 0.1f);
        prefs.setFloat("whole", 2.0f);  // must stay a float, not turn into an int
        // Quotes, a line break and a backslash all need escaping in JSON, and the Chinese text is
        // not ASCII.
        prefs.setString("lang", "zh \"中文\"\n\\");
        prefs.setString("empty", "");
    }
    Preferences prefs(file);
    EXPECT_EQ(prefs.getInt("Gold"), -42);
    EXPECT_EQ(prefs.getInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(prefs.getFloat("slider"), 0.1f);
    EXPECT_EQ(prefs.getFloat("whole", 7), 2.0f);
    // Getting the default 7 rather than 2 shows that the file kept the value as a float.
    EXPECT_EQ(prefs.getInt("whole", 7), 7);
    EXPECT_EQ(prefs.getString("lang"), "zh \"中文\"\n\\");
    EXPECT_TRUE(prefs.hasKey("empty"));
    // A stored empty string counts as present, so the default "d" must not be returned.
    EXPECT_EQ(prefs.getString("empty", "d"), "");
}

TEST_F(PreferencesTest, KeyOfAnotherTypeReadsAsDefault) {
    Preferences prefs(file);
    prefs.setInt("i", 3);
    prefs.setFloat("f", 1.5f);
    prefs.setString("s", "12");
    // Getters do not convert between types: the int 3 is not read as 3.0f, nor the string "12" as
    // 12.
    EXPECT_EQ(prefs.getFloat("i", -1), -1);
    EXPECT_EQ(prefs.getString("i", "d"), "d");
    EXPECT_EQ(prefs.getInt("f", -1), -1);
    EXPECT_EQ(prefs.getInt("s", -1), -1);
    EXPECT_EQ(prefs.getInt("absent", 5), 5);
    prefs.setString("i", "now text");  // a set replaces the type too
    EXPECT_EQ(prefs.getInt("i", -1), -1);
    EXPECT_EQ(prefs.getString("i"), "now text");
}

TEST_F(PreferencesTest, DeletesSurviveARestart) {
    {
        Preferences prefs(file);
        prefs.setInt("a", 1);
        prefs.setInt("b", 2);
        prefs.deleteKey("a");
        // Deleting a key that does not exist is allowed and must not disturb the others.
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
    // 4294967296 is 2 to the 32nd and would become 0 if cut to 32 bits; 3000000000 would become
    // -1294967296. The default of 1 differs from both, so a silent cut would be noticed.
    test::writeAll(file, R"({"big":4294967296,"neg":-4294967296,"u":3000000000})");
    Preferences prefs(file);
    EXPECT_EQ(prefs.getInt("big", 1), 1);
    EXPECT_EQ(prefs.getInt("neg", 1), 1);
    EXPECT_EQ(prefs.getInt("u", 1), 1);
}

// A damaged file is kept aside, reported, and never silently replaced; nor is an older copy.
TEST_F(PreferencesTest, CorruptFileIsKeptAsideAndStoreStartsEmpty) {
    // Well-formed JSON, yet nested far beyond Preferences::kMaxDepth, so the store must treat it
    // as damaged.
    const std::string deep = "{\"x\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
    // The cases run in this order on one path, and each leaves a copy behind, so the expected
    // suffix counts up from ".corrupt" to ".corrupt.4". The binary content is built with its
    // length, 10, because it starts with a zero byte that would otherwise end the string at once.
    struct Case {
        const char* name;
        std::string content;
        const char* aside;
    } cases[] = {
        {"torn", R"({"Gold":10,"lang":"z)", ".corrupt"},
        {"not an object", "[1,2]", ".corrupt.1"},
        {"binary", std::string("\x00\xff garbage", 10), ".corrupt.2"},
        {"empty", "", ".corrupt.3"},
        {"nested 100,000 deep", deep, ".corrupt.4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::writeAll(file, c.content);
        // Must exist before the store, which reads the file and reports the damage while it is
        // being constructed.
        LogCapture log;
        Preferences prefs(file);
        EXPECT_FALSE(prefs.hasKey("Gold"));
        ASSERT_EQ(log.errors().size(), 1u);
        EXPECT_NE(log.errors()[0].find(file.string()), std::string::npos) << log.errors()[0];
        EXPECT_NE(log.errors()[0].find(c.aside), std::string::npos) << log.errors()[0];
        EXPECT_EQ(test::readAll(file.string() + c.aside), c.content);

        // With the damaged file set aside, the store may write to the original path again, and
        // doing so must leave the copy alone.
        EXPECT_TRUE(prefs.setInt("Gold", 1));
        EXPECT_TRUE(prefs.flush());
        EXPECT_EQ(Preferences(file).getInt("Gold"), 1);
        EXPECT_EQ(test::readAll(file.string() + c.aside), c.content);
    }
    // Every copy is still there, each with what it held.
    for (const Case& c : cases) EXPECT_EQ(test::readAll(file.string() + c.aside), c.content);
}

TEST_F(PreferencesTest, NestingUpToTheLimitLoads) {
    // The brackets add depth - 1 levels to the object's own. With a limit of 3 the file would be
    // {"x":[[]],"Gold":3}, exactly 3 levels deep.
    const int depth = Preferences::kMaxDepth;  // the file's own object is the first level
    test::writeAll(file, "{\"x\":" + std::string(depth - 1, '[') + std::string(depth - 1, ']') +
                             ",\"Gold\":3}");
    LogCapture log;
    Preferences prefs(file);
    EXPECT_EQ(log.errors(), std::vector<std::string>{});
    EXPECT_EQ(prefs.getInt("Gold"), 3);
    prefs.setInt("Gold", 4);
    EXPECT_TRUE(prefs.flush());
    EXPECT_EQ(Preferences(file).getInt("Gold"), 4);
}

TEST_F(PreferencesTest, UnreadableFileIsNeverWrittenOver) {
    // A folder at the file's path makes reading fail even for root, which permission bits would
    // not stop.
    std::filesystem::create_directory(file);  // exists, cannot be read as a file
    LogCapture log;
    Preferences prefs(file);
    EXPECT_FALSE(prefs.setInt("a", 4)) << "a change that can never be written says so";
    EXPECT_EQ(prefs.getInt("a"), 4);  // still usable in memory
    EXPECT_FALSE(prefs.flush());
    std::string error;
    // save() hands the reason to its caller, and the text must name the file.
    EXPECT_FALSE(prefs.save(&error));
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    EXPECT_TRUE(std::filesystem::is_directory(file));
    // Two errors in all, although a set, a flush and a save were each refused.
    EXPECT_EQ(log.errors().size(), 2u);
}

TEST_F(PreferencesTest, ChangesWaitForTheFlushAndUnchangedValuesWriteNothing) {
    Preferences prefs(file);
    prefs.setInt("a", 1);
    prefs.setFloat("f", 0.5f);
    prefs.setString("s", "x");
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(prefs.flush());
    EXPECT_EQ(prefs.writes(), 1) << "three changes, one write";
    EXPECT_EQ(Preferences(file).getString("s"), "x");

    // Setting a value equal to the stored one, or deleting an absent key, leaves nothing pending,
    // so the flush below succeeds without touching the file.
    prefs.setInt("a", 1);
    prefs.setFloat("f", 0.5f);
    prefs.setString("s", "x");
    prefs.deleteKey("never there");
    EXPECT_FALSE(prefs.pending());
    EXPECT_TRUE(prefs.flush());
    EXPECT_EQ(prefs.writes(), 1) << "the same values again";

    // "a" held the int 1. The float 1.0f compares equal as a number, but the type changes too, so
    // it has to be written.
    prefs.setFloat("a", 1.0f);  // an equal number of another kind is a change
    EXPECT_TRUE(prefs.pending());
    EXPECT_TRUE(prefs.flush());
    EXPECT_EQ(prefs.writes(), 2);
    EXPECT_EQ(Preferences(file).getFloat("a", 7), 1.0f);
    EXPECT_EQ(Preferences(file).getInt("a", 7), 7);
}

TEST_F(PreferencesTest, NonFiniteFloatsReadAsAbsentAtOnce) {
    Preferences prefs(file);
    prefs.setFloat("f", std::numeric_limits<float>::quiet_NaN());
    // JSON has no way to write NaN. The value reads as absent before the flush too, so the running
    // program sees what a restart would show.
    EXPECT_EQ(prefs.getFloat("f", 3), 3);
    prefs.flush();
    EXPECT_EQ(Preferences(file).getFloat("f", 3), 3);
    // NaN is not equal even to itself, so a plain comparison would take every such set for a
    // change and keep the store writing.
    prefs.setFloat("f", std::numeric_limits<float>::quiet_NaN());
    EXPECT_FALSE(prefs.pending());
}

// Ends of frames write at once after a quiet second, then at most once a second while changes
// keep coming; the last change is written all the same.
TEST_F(PreferencesTest, EndsOfFramesWriteAtMostOnceASecond) {
    Preferences prefs(file);
    // 1/64 is exact in binary, so frame 64 falls at exactly 1.0 and frame 128 at exactly 2.0, with
    // no rounding to move a write to a neighbouring frame.
    const double frame = 1.0 / 64;
    int frames = 0;
    for (; frames < 128; ++frames) {  // two seconds of changes in every frame
        prefs.setInt("n", frames);
        prefs.flushAtEndOfFrame(frames * frame);
        if (frames == 0) {
            EXPECT_EQ(prefs.writes(), 1) << "the first change goes at once";
        }
    }
    // The writes came at frame 0 and at frame 64, one second later. The values 65 to 127 are still
    // waiting, which is why the file holds 64.
    EXPECT_EQ(prefs.writes(), 2);
    EXPECT_EQ(Preferences(file).getInt("n"), 64);
    // No more changes are made. Frame 128, at 2.0 seconds, writes the waiting 127, and the frames
    // after it find nothing to do.
    for (; frames < 192; ++frames) prefs.flushAtEndOfFrame(frames * frame);
    EXPECT_EQ(prefs.writes(), 3);
    EXPECT_EQ(Preferences(file).getInt("n"), 127);
    EXPECT_FALSE(prefs.pending());
}

TEST_F(PreferencesTest, AStoreGoneOutOfScopeWritesWhatIsPending) {
    // The temporary store is destroyed at the end of this statement, and that is what writes the
    // value.
    Preferences(file).setInt("a", 1);
    EXPECT_EQ(Preferences(file).getInt("a"), 1);
}

TEST_F(PreferencesTest, FailedWriteIsReportedAndRetried) {
    test::SmallTmpfs fs(64 * 1024);
    if (!fs.mounted()) GTEST_SKIP() << fs.whyNot();
    auto onTmpfs = fs.path() / "preferences.json";
    Preferences prefs(onTmpfs);
    prefs.setInt("a", 1);
    // Puts "a" on disk while the mount is still writable, so the later checks have an old file to
    // compare with.
    ASSERT_TRUE(prefs.flush());
    ASSERT_TRUE(fs.setReadOnly(true));
    {
        LogCapture log;
        EXPECT_TRUE(prefs.setInt("b", 2)) << "nothing has failed yet";
        prefs.flushAtEndOfFrame(10);
        ASSERT_EQ(log.errors().size(), 1u);
        EXPECT_NE(log.errors()[0].find("Read-only"), std::string::npos) << log.errors()[0];
        EXPECT_FALSE(prefs.setInt("b", 3)) << "a store whose last write failed says so";
        // A full second after the attempt at 10, so the store does try again here. This moves the
        // next permitted attempt to 12.
        prefs.flushAtEndOfFrame(11);
        EXPECT_EQ(log.errors().size(), 1u) << "a retry that fails again says nothing new";
    }
    EXPECT_EQ(prefs.getInt("b"), 3);
    // The second store sees only the file, which still has its old content; the 3 lives in the
    // first store's memory.
    EXPECT_FALSE(Preferences(onTmpfs).hasKey("b"));
    ASSERT_TRUE(fs.setReadOnly(false));
    {
        LogCapture log;
        // The mount is writable again, but only half a second has passed since the attempt at 11.
        prefs.flushAtEndOfFrame(11.5);
        EXPECT_TRUE(prefs.pending()) << "no second try within the second";
        prefs.flushAtEndOfFrame(12);
        EXPECT_FALSE(prefs.pending()) << "tried again a second later";
        EXPECT_TRUE(log.contains("written again"));
    }
    // After a write that worked, a set reports success again.
    EXPECT_TRUE(prefs.setInt("c", 3));
    EXPECT_TRUE(prefs.flush());
    Preferences reloaded(onTmpfs);
    EXPECT_EQ(reloaded.getInt("a"), 1);
    EXPECT_EQ(reloaded.getInt("b"), 3);
    EXPECT_EQ(reloaded.getInt("c"), 3);
}

// Written behind, a frame's values are on their way until something waits for them; whatever
// writes next waits first, so an older picture never lands over a newer one, and nothing is
// lost when the store goes.
TEST_F(PreferencesTest, WritesBehindTheFramesLandInOrder) {
    {
        Preferences prefs(file);
        prefs.setWriteBehind(true);
        prefs.setInt("Gold", 25);
        // The times 0, 5 and 10 in this test lie more than a second apart, so the spacing rule
        // never holds a write back.
        prefs.flushAtEndOfFrame(0);
        EXPECT_TRUE(prefs.pending()) << "on its way";
        prefs.setInt("Gold", 50);
        // Waits for the write of 25 and then writes 50, which makes two. If the order were not
        // kept, 25 could land last and stay in the file.
        EXPECT_TRUE(prefs.flush());
        EXPECT_FALSE(prefs.pending());
        EXPECT_EQ(prefs.writes(), 2);
        EXPECT_EQ(Preferences(file).getInt("Gold"), 50);

        prefs.setInt("Gold", 75);
        prefs.flushAtEndOfFrame(5);
        prefs.setInt("Gold", 100);
        std::string error;
        // save() waits in the same way: 75 is the third write and 100 the fourth.
        EXPECT_TRUE(prefs.save(&error)) << error;
        EXPECT_EQ(Preferences(file).getInt("Gold"), 100);
        EXPECT_EQ(prefs.writes(), 4);

        prefs.setInt("Gold", 125);
        // Nothing waits for this write before the scope ends, so the destructor has to.
        prefs.flushAtEndOfFrame(10);
    }
    EXPECT_EQ(Preferences(file).getInt("Gold"), 125) << "the store waited for it as it went";
    EXPECT_EQ(test::fileNames(folder.path()), std::vector<std::string>{"preferences.json"});
}

TEST_F(PreferencesTest, AFailedWriteBehindIsToldAndRetried) {
    test::SmallTmpfs fs(64 * 1024);
    if (!fs.mounted()) GTEST_SKIP() << fs.whyNot();
    auto onTmpfs = fs.path() / "preferences.json";
    Preferences prefs(onTmpfs);
    prefs.setWriteBehind(true);
    prefs.setInt("a", 1);
    ASSERT_TRUE(prefs.flush());
    ASSERT_TRUE(fs.setReadOnly(true));
    {
        LogCapture log;
        prefs.setInt("b", 2);
        // Starts a write that is bound to fail. The store learns of it only when something waits,
        // which the flush below does.
        prefs.flushAtEndOfFrame(10);
        EXPECT_EQ(log.errors().size(), 0u) << "not known yet";
        EXPECT_FALSE(prefs.flush()) << "the write behind failed, and so does this one";
        ASSERT_EQ(log.errors().size(), 1u) << "said once";
        EXPECT_NE(log.errors()[0].find("Read-only"), std::string::npos) << log.errors()[0];
        EXPECT_TRUE(prefs.pending());
        EXPECT_FALSE(prefs.setInt("b", 3)) << "a store whose last write failed says so";
    }
    ASSERT_TRUE(fs.setReadOnly(false));
    {
        LogCapture log;
        prefs.flushAtEndOfFrame(11);
        // Waits for whatever the frame set going, so the outcome is known before pending() and the
        // log are checked.
        EXPECT_TRUE(prefs.flush());
        EXPECT_FALSE(prefs.pending());
        EXPECT_TRUE(log.contains("written again"));
    }
    // The value set after the failure is the one that lands, not the 2 whose write failed.
    EXPECT_EQ(Preferences(onTmpfs).getInt("b"), 3);
}

}  // namespace
}  // namespace sl
