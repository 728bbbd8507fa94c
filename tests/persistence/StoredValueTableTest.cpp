// Stored files holding what the game did not write: each row, the file as found, what it reads
// as and the one line the log must show for it (or none).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "engine/core/Log.h"
#include "tests/persistence/FaultyFiles.h"
#include "tests/persistence/StoreFixture.h"

namespace {

int Count(const sl::LogCapture& log, const std::string& fragment) {
    int n = 0;
    for (const sl::LogLine& line : log.lines())
        if (line.text.find(fragment) != std::string::npos) ++n;
    return n;
}

TEST_F(StoreFixture, StoredSelectionsThatAreNoNumberAreNamedOnce) {
    const struct {
        const char* stored;
        int reads;
        const char* says;  // empty: nothing is logged
    } cases[] = {
        {"abc", 0, "key-value store: \"akMuzzle List\" holds \"abc\", not a whole number"},
        {"99999999999", 0, "\"akMuzzle List\" holds \"99999999999\", not a whole number that fits"},
        {"-3", -3, ""},
        {"", 0, "\"akMuzzle List\" holds \"\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        sl::test::writeAll(folder / "data_0_file.json", Lines({{"akMuzzle List", c.stored}}));
        ListFiles({"data_0_file.json"});
        sl::LogCapture log;
        KeyValueStore& s = Open();
        EXPECT_EQ(s.GetInt("akMuzzle List", 7), c.reads);
        EXPECT_EQ(s.GetInt("akMuzzle List", 7), c.reads);
        if (*c.says) {
            EXPECT_EQ(Count(log, c.says), 1) << "once, however often it is read";
        } else {
            EXPECT_TRUE(log.errors().empty());
        }
    }
}

TEST_F(StoreFixture, PreferenceFloatsThatAreNotFiniteReadAsAbsent) {
    const struct {
        const char* file;
        float reads;
    } cases[] = {
        {R"({"slider": 1e999})", -1},
        {R"({"slider": -1e999})", -1},
        {R"({"slider": 1e300})", -1},
        {R"({"slider": 2.5})", 2.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        sl::test::writeAll(prefsFile, c.file);
        EXPECT_EQ(sl::Preferences(prefsFile).getFloat("slider", -1), c.reads);
    }
}

// A data file whose write failed (a full disk) is written again with the next change of any
// file and by the retry, once the disk takes writes again; a retry that fails says so once.
TEST_F(StoreFixture, AFailedWriteLandsOnceTheDiskTakesWritesAgain) {
    const struct {
        const char* name;
        bool byRetry;  // else: by a change of another file
    } cases[] = {{"by the retry", true}, {"with a change of another file", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directory(folder);
        std::filesystem::remove(prefsFile);
        // File 0 full, so a new key starts file 1.
        std::vector<std::pair<std::string, std::string>> full;
        for (int i = 0; i < KeyValueStore::maxLinePerFile; ++i)
            full.push_back({Numbered("k", i), "0"});
        sl::test::writeAll(folder / "data_0_file.json", Lines(full));
        ListFiles({"data_0_file.json"});
        FaultyFiles files;
        {
            KeyValueStore& s = Open(files);
            ASSERT_TRUE(s.SetInt("akMuzzle List", 1));
            files.failWrites = true;
            sl::LogCapture log;
            EXPECT_FALSE(s.SetInt("k0", 2)) << "the screen shows it; the disk has not got it";
            EXPECT_TRUE(s.HasFailedWrites());
            EXPECT_FALSE(s.RetryFailedWrites());
            EXPECT_FALSE(s.RetryFailedWrites());
            EXPECT_EQ(Count(log, "it keeps trying"), 1);
            files.failWrites = false;
            if (c.byRetry)
                EXPECT_TRUE(s.RetryFailedWrites());
            else
                EXPECT_TRUE(s.SetInt("akMuzzle List", 2));
            EXPECT_FALSE(s.HasFailedWrites());
            EXPECT_TRUE(log.contains("on disk now"));
        }
        EXPECT_EQ(Open().GetInt("k0"), 2) << "after a restart the change is there";
    }
}

}  // namespace
