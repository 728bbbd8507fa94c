// The store against damaged or hostile surroundings: a tampered file index, leftovers of a
// crash, writes that fail.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "persistence/KeyValueStore.h"
#include "tests/engine/store/TestFolders.h"
#include "tests/persistence/FaultyFiles.h"
#include "tests/persistence/StoreFixture.h"

namespace {
using sl::test::fileNames;
using sl::test::readAll;
using sl::test::writeAll;

// A plain substring search, so an empty fragment would match any line; the caller below puts index
// entries in quotes, which keeps the empty one meaningful.
bool Mentions(const std::vector<std::string>& lines, const std::string& fragment) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
}

// The index names full paths; a data file name in any folder is taken as the file of that name
// in the store's own folder (the folder may have moved), anything else is refused.
TEST_F(StoreFixture, IndexEntriesOutsideTheFolderAreRefused) {
    // Each of these holds a record the store must never see.
    std::filesystem::create_directories(root.path() / "other");
    std::filesystem::create_directories(folder / "sub");
    const std::string bait = Lines({{"stolen", "1"}});
    const std::vector<std::filesystem::path> outside = {
        root.path() / "other" / "data_0_file.json",
        folder / "sub" / "data_0_file.json",
        folder / "data_01_file.json",
        folder / "data_0_file.json.bak",
        folder / "prefs.json",
    };
    for (auto& p : outside) writeAll(p, bait);
    writeAll(folder / "data_2_file.json", Lines({{"good", "yes"}}));

    FilePaths index;
    for (auto& p : outside) index.filePtahs.push_back(p.string());
    const std::vector<std::string> tricks = {
        folder.string() + "/../other/data_0_file.json",
        folder.string() + "//data_0_file.json",
        folder.string() + "/./data_0_file.json",
        "data_0_file.json",
        "/etc/passwd",
        "",
    };
    for (auto& t : tricks) index.filePtahs.push_back(t);
    index.filePtahs.push_back((folder / "data_2_file.json").string());
    SetIndexText(FilePathsJson(index));

    FaultyFiles files;
    sl::LogCapture log;
    KeyValueStore& s = Open(files);
    EXPECT_FALSE(s.HasKey("stolen"));
    EXPECT_EQ(s.GetString("good"), "yes");
    EXPECT_EQ(files.reads, std::vector<std::string>{(folder / "data_2_file.json").string()});
    std::vector<std::string> lines;
    for (const sl::LogLine& line : log.lines()) lines.push_back(line.text);
    for (auto& p : outside) {
        bool dataFileName = p.filename() == "data_0_file.json";
        EXPECT_TRUE(Mentions(dataFileName ? lines : log.errors(), p.string())) << p;
    }
    for (auto& t : tricks) {
        bool dataFileName = std::filesystem::path(t).filename() == "data_0_file.json";
        EXPECT_TRUE(Mentions(dataFileName ? lines : log.errors(), "\"" + t + "\"")) << t;
    }
    EXPECT_EQ(log.errors().size(), 5u) << "data_01, .bak, prefs.json, /etc/passwd and \"\"";

    // The next file started rewrites the index with the accepted file only.
    std::string many = Lines({{"good", "yes"}});
    for (int i = 1; i < KeyValueStore::maxLinePerFile; ++i)
        many += KeyValueLine(Numbered("k", i), "v") + "\n";
    writeAll(folder / "data_2_file.json", many);
    Open().SetInt("next", 1);
    EXPECT_EQ(ListedFiles(), (std::vector<std::string>{"data_2_file.json", "data_1_file.json"}));
}

TEST_F(StoreFixture, IndexThatIsNotJsonStartsEmptyWithAnError) {
    // No JSON, a root that is no object, a string where the list belongs, and a list with a number
    // in it.
    for (std::string text :
         {"not json", "[\"a\"]", R"({"filePtahs":"x"})", R"({"filePtahs":[1]})"}) {
        SetIndexText(text);
        sl::LogCapture log;
        KeyValueStore& s = Open();
        EXPECT_TRUE(s.keyStringsForFileDict().empty()) << text;
        EXPECT_EQ(log.errors().size(), 1u) << text;
        s.SetInt("a", 1);  // usable: starts file 0 and a proper index
        EXPECT_EQ(ListedFiles(), std::vector<std::string>{"data_0_file.json"});
        // Left in place, the file would be unlisted but still occupy its name, and the next round
        // would start at data_1_file.json.
        std::filesystem::remove(folder / "data_0_file.json");
    }
}

// Loading stops at the damaged line; the file is kept aside as it was and the store goes on
// from a clean one holding what was loaded, so what is written later loads at the next start.
TEST_F(StoreFixture, InvalidJsonLineEndsLoadingAndIsReported) {
    const std::string damaged =
        Lines({{"a", "1"}}) + "{\"key\":\"b\",\"val\n" + Lines({{"c", "3"}});
    writeAll(folder / "data_0_file.json", damaged);
    writeAll(folder / "data_1_file.json", Lines({{"d", "4"}}));
    ListFiles({"data_0_file.json", "data_1_file.json"});
    sl::LogCapture log;
    KeyValueStore& s = Open();
    EXPECT_EQ(s.GetString("a"), "1");
    EXPECT_FALSE(s.HasKey("b"));
    EXPECT_FALSE(s.HasKey("c"));
    EXPECT_FALSE(s.HasKey("d"));
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("line 2 of"), std::string::npos) << log.errors()[0];
    EXPECT_TRUE(log.contains("kept the damaged")) << "the copies are named";
    EXPECT_EQ(readAll(folder / "data_0_file.json.corrupt"), damaged);
    EXPECT_EQ(readAll(folder / "data_1_file.json.corrupt"), Lines({{"d", "4"}}));
    EXPECT_EQ(readAll(folder / "data_0_file.json"), Lines({{"a", "1"}}));
    EXPECT_TRUE(s.SetString("a", "A"));
    EXPECT_TRUE(s.SetString("e", "5"));
    KeyValueStore& again = Open();
    EXPECT_EQ(again.GetString("a"), "A");
    EXPECT_EQ(again.GetString("e"), "5") << "a record written after the damage loads";
    EXPECT_FALSE(again.HasKey("d"));
}

TEST_F(StoreFixture, LeftoverTemporaryFilesAreRemovedAtLoadAndNeverRead) {
    writeAll(folder / "data_0_file.json", Lines({{"a", "old"}}));
    // This name and the next have the form that is removed: a dot, a data file name, two numbers
    // and .tmp. The two after them lack it and stay.
    writeAll(folder / ".data_0_file.json.4242-7.tmp", Lines({{"a", "torn"}}));
    writeAll(folder / ".data_12_file.json.1-0.tmp", "{\"key\":\"x");
    writeAll(folder / ".someone-else.1-0.tmp", "kept");
    writeAll(folder / "notes.tmp", "kept");
    ListFiles({"data_0_file.json"});
    KeyValueStore& s = Open();
    EXPECT_EQ(s.GetString("a"), "old");
    EXPECT_EQ(fileNames(folder),
              (std::vector<std::string>{".someone-else.1-0.tmp", "data_0_file.json", "notes.tmp"}));
}

// A failed data-file write: reported to the caller, the change kept in memory, the file as it
// was; the next write that succeeds carries every kept change.
TEST_F(StoreFixture, FailedWriteReportsKeepsChangeAndLeavesFile) {
    FaultyFiles files;
    {
        KeyValueStore& s = Open(files);
        s.SetString("a", "1");
        s.SetString("b", "2");
        const std::string before = readAll(folder / "data_0_file.json");

        files.failWrites = true;
        std::string error;
        sl::LogCapture log;
        EXPECT_FALSE(s.SetString("a", "changed", &error));
        EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
        EXPECT_EQ(log.errors().size(), 1u);
        // These two fail as well, yet memory must follow all three changes, since the next
        // successful write is made from it.
        EXPECT_FALSE(s.SetString("new", "n", &error));
        EXPECT_FALSE(s.DeleteKey("b", &error));
        EXPECT_EQ(s.GetString("a"), "changed");
        EXPECT_EQ(s.GetString("new"), "n");
        EXPECT_FALSE(s.HasKey("b"));
        EXPECT_EQ(readAll(folder / "data_0_file.json"), before);

        files.failWrites = false;
        // Setting c rewrites file 0 from memory, so it also saves the changed a, the key new and
        // the removal of b.
        EXPECT_TRUE(s.SetInt("c", 3));
    }
    KeyValueStore& s = Open();
    EXPECT_EQ(s.GetString("a"), "changed");
    EXPECT_EQ(s.GetString("new"), "n");
    EXPECT_FALSE(s.HasKey("b"));
    EXPECT_EQ(s.GetInt("c"), 3);
}

TEST_F(StoreFixture, DiskFullOnARealFileSystem) {
    sl::test::SmallTmpfs fs(128 * 1024);
    if (!fs.mounted()) GTEST_SKIP() << fs.whyNot();
    // The preferences, which hold the index, stay off the small mount, so only the data file runs
    // out of space.
    sl::Preferences tmpfsPrefs(prefsFile);
    {
        KeyValueStore s(tmpfsPrefs, fs.path().string());
        ASSERT_TRUE(s.SetString("a", "small"));
        const std::string path = (fs.path() / "data_0_file.json").string();
        const std::string before = readAll(path);
        fs.fill();
        std::string error;
        EXPECT_FALSE(s.SetString("big", std::string(64 * 1024, 'x'), &error));
        EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
        EXPECT_EQ(s.GetString("big").size(), 64u * 1024);
        EXPECT_EQ(readAll(path), before);
        EXPECT_EQ(fileNames(fs.path()), (std::vector<std::string>{"data_0_file.json", "filler"}));
        std::filesystem::remove(fs.path() / "filler");
        // With the filler gone, this rewrite has room for the 64 KiB value kept in memory as well
        // as the change to a.
        EXPECT_TRUE(s.SetString("a", "again"));
    }
    KeyValueStore s(tmpfsPrefs, fs.path().string());
    EXPECT_EQ(s.GetString("a"), "again");
    EXPECT_EQ(s.GetString("big"), std::string(64 * 1024, 'x'));
}

TEST_F(StoreFixture, ReadOnlyFolder) {
    sl::test::SmallTmpfs fs(128 * 1024);
    if (!fs.mounted()) GTEST_SKIP() << fs.whyNot();
    sl::Preferences tmpfsPrefs(prefsFile);
    KeyValueStore s(tmpfsPrefs, fs.path().string());
    ASSERT_TRUE(s.SetString("a", "1"));
    ASSERT_TRUE(s.SetString("b", "2"));
    const std::string before = readAll(fs.path() / "data_0_file.json");
    ASSERT_TRUE(fs.setReadOnly(true));
    std::string error;
    sl::LogCapture log;
    EXPECT_FALSE(s.SetString("a", "x", &error));
    EXPECT_NE(error.find("Read-only file system"), std::string::npos) << error;
    EXPECT_FALSE(s.DeleteKey("b", &error));
    // DeleteAll must report the failure too, and the data file must keep its content after all
    // three refused changes.
    EXPECT_FALSE(s.DeleteAll(&error));
    EXPECT_EQ(readAll(fs.path() / "data_0_file.json"), before);
    ASSERT_TRUE(fs.setReadOnly(false));
}

// The index is written before the first line of a new file; when that fails the record is
// still written and the index is retried with the next change.
TEST_F(StoreFixture, FailedIndexWriteIsReportedAndRetried) {
    sl::test::SmallTmpfs fs(64 * 1024);
    if (!fs.mounted()) GTEST_SKIP() << fs.whyNot();
    // The other way round from the tests above: the preferences are on the mount and the data
    // files are not, so making it read-only fails the index alone.
    auto prefsOnTmpfs = fs.path() / "preferences.json";
    {
        sl::Preferences p(prefsOnTmpfs);
        KeyValueStore s(p, folder.string());
        ASSERT_TRUE(fs.setReadOnly(true));
        std::string error;
        sl::LogCapture log;
        EXPECT_FALSE(s.SetInt("a", 1, &error));
        EXPECT_NE(error.find("file index"), std::string::npos) << error;
        EXPECT_EQ(readAll(folder / "data_0_file.json"), Lines({{"a", "1"}}));
        ASSERT_TRUE(fs.setReadOnly(false));
        // Changing a known key needs no new file, so success here depends on the retried index.
        EXPECT_TRUE(s.SetInt("a", 2, &error)) << error;
    }
    sl::Preferences p(prefsOnTmpfs);
    // A file missing from the index is not read, so finding 2 shows that the entry was saved.
    EXPECT_EQ(KeyValueStore(p, folder.string()).GetInt("a"), 2);
}

}  // namespace
