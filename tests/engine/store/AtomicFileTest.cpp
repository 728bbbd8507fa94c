/*
 * Runs the file writers and the reader on real folders, then inspects the disk: what the target
 * holds, which names lie beside it and what the error text says. Faults that need a mount of their
 * own, such as a full disk or a read-only file system, are made on a small tmpfs. The fault cases
 * share one parameterised body, which writes the old content, arranges the fault and only then
 * tries the write. The durable-change hook stays set from one write to the next, so the tests that
 * set it also clear it.
 */
#include "engine/store/AtomicFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>

#include "tests/engine/store/TestFolders.h"

namespace sl {
namespace {
using test::fileNames;
using test::readAll;

TEST(AtomicFile, ReplacesContentAndLeavesOnlyTheTarget) {
    test::TempFolder folder;
    auto target = folder.path() / "data.json";
    std::string error;
    ASSERT_TRUE(writeFileAtomic(target, "first\n", &error)) << error;
    // The length goes from 6 bytes to 300000 and then to none, so bytes kept from an earlier,
    // longer version would show up as a tail.
    ASSERT_TRUE(writeFileAtomic(target, std::string(300000, 'x'), &error)) << error;
    EXPECT_EQ(readAll(target), std::string(300000, 'x'));
    ASSERT_TRUE(writeFileAtomic(target, "", &error)) << error;
    // An empty file must read as an optional holding "", not as the empty optional that a failed
    // read gives.
    EXPECT_EQ(readFile(target, &error), std::optional<std::string>(""));
    EXPECT_EQ(fileNames(folder.path()), std::vector<std::string>{"data.json"});
}

TEST(AtomicFile, ReadsBinaryContentWhole) {
    test::TempFolder folder;
    std::string bytes;
    // 7 and 256 share no factor, so the low byte of i * 7 takes all 256 values in every 256 steps.
    // The very first byte is zero: a reader that treated the data as a C string would return
    // nothing.
    for (int i = 0; i < 200000; ++i) bytes.push_back(static_cast<char>(i * 7));
    test::writeAll(folder.path() / "b", bytes);
    std::string error;
    EXPECT_EQ(readFile(folder.path() / "b", &error), bytes);
}

TEST(AtomicFile, ReadOfMissingFileNamesFileAndReason) {
    test::TempFolder folder;
    std::string error;
    EXPECT_FALSE(readFile(folder.path() / "none", &error));
    EXPECT_NE(error.find((folder.path() / "none").string()), std::string::npos) << error;
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
}

// Each case arranges a fault on a small tmpfs whose "data.json" holds old content; the write
// must fail with the system's reason, keep the old content and leave no temporary file.
struct WriteFault {
    // Also becomes the suffix of the generated test's name, so it must be unique and hold only
    // letters, digits and underscores.
    const char* name;
    // Searched for inside the error text, so the message may carry more around it, such as the
    // path.
    const char* reason;
    std::function<bool(test::SmallTmpfs& fs)> arrange;  // false: the fault cannot be made here
    std::size_t newBytes = 16;
};

// GoogleTest finds this overload by the namespace of WriteFault and prints the case by its name;
// without it a failure would show the raw bytes of the struct.
void PrintTo(const WriteFault& c, std::ostream* os) {
    *os << c.name;
}

class AtomicFileFault : public ::testing::TestWithParam<WriteFault> {};

TEST_P(AtomicFileFault, ReportsAndKeepsOldFile) {
    const WriteFault& fault = GetParam();
    test::SmallTmpfs fs(256 * 1024);
    if (!fs.mounted()) GTEST_SKIP() << fs.whyNot();
    auto target = fs.path() / "data.json";
    // The old content has to go in before the fault is arranged: a full or read-only mount would
    // not take it afterwards.
    test::writeAll(target, "old content\n");
    if (!fault.arrange(fs)) GTEST_SKIP() << "cannot arrange " << fault.name << " here";

    std::string error;
    EXPECT_FALSE(writeFileAtomic(target, std::string(fault.newBytes, 'n'), &error));
    EXPECT_NE(error.find(fault.reason), std::string::npos) << error;
    EXPECT_NE(error.find("data.json"), std::string::npos) << error;
    // Ends the read-only case's fault. The call runs for the other cases too and must succeed on a
    // mount that was writable all along.
    ASSERT_TRUE(fs.setReadOnly(false));
    // In the TargetIsAFolder case a folder has taken the file's place, so there is no old content
    // to compare.
    if (!std::filesystem::is_directory(target)) {
        EXPECT_EQ(readAll(target), "old content\n");
    }
    // The filler is there only in the DiskFull case, where fill() made it; a temporary file under
    // another name fails the check.
    for (const std::string& name : fileNames(fs.path()))
        EXPECT_TRUE(name == "data.json" || name == "filler") << "left behind: " << name;
}

INSTANTIATE_TEST_SUITE_P(Faults, AtomicFileFault,
                         ::testing::Values(
                             // Root ignores permission bits; a read-only mount stops root too.
                             WriteFault{"ReadOnlyFolder", "Read-only file system",
                                        [](test::SmallTmpfs& fs) { return fs.setReadOnly(true); }},
                             WriteFault{"DiskFull", "No space left on device",
                                        [](test::SmallTmpfs& fs) {
                                            // data.json already has its space, so what finds no
                                            // room is the new content, 102400 bytes here instead
                                            // of the default 16.
                                            fs.fill();
                                            return true;
                                        },
                                        100 * 1024},
                             WriteFault{"TargetIsAFolder", "Is a directory",
                                        [](test::SmallTmpfs& fs) {
                                            // The file has to go first, since a folder cannot be
                                            // created under a name that is taken. The surrounding
                                            // folder stays writable, so the fault lies in the
                                            // target alone.
                                            std::filesystem::remove(fs.path() / "data.json");
                                            std::filesystem::create_directory(fs.path() /
                                                                              "data.json");
                                            return true;
                                        }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AtomicFile, WriteIntoMissingFolderFails) {
    test::TempFolder folder;
    std::string error;
    // The writer does not create missing parent folders; it reports them.
    EXPECT_FALSE(writeFileAtomic(folder.path() / "gone" / "data.json", "x", &error));
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
}

// The browser copies its in-memory files to lasting storage from this hook: it must run only
// once a write is complete (the target already whole, no temporary file left) and never for a
// write that failed.
TEST(AtomicFile, TellsTheDurableChangeHookAfterEachCompletedWrite) {
    test::TempFolder folder;
    auto target = folder.path() / "data.json";
    std::vector<std::vector<std::string>> seen;  // the folder's files and the target's content
    // The hook holds references to locals of this test, so it must be cleared before they go out
    // of scope.
    setAfterDurableChange([&] {
        std::vector<std::string> files = fileNames(folder.path());
        files.push_back(readAll(target));
        seen.push_back(files);
    });
    std::string error;
    EXPECT_TRUE(writeFileAtomic(target, "first", &error)) << error;
    EXPECT_TRUE(writeFileAtomic(target, "second", &error)) << error;
    // A failed write between the good ones and the clearing of the hook: if it called the hook,
    // `seen` would gain a third entry.
    EXPECT_FALSE(writeFileAtomic(folder.path() / "gone" / "data.json", "x", &error));
    setAfterDurableChange(nullptr);
    // Writing goes on working without a hook, and "third" must not appear in `seen`.
    EXPECT_TRUE(writeFileAtomic(target, "third", &error)) << error;
    using Files = std::vector<std::string>;
    // Each entry is the sorted names followed by the content, so a temporary file still present
    // when the hook ran would add a string to its entry.
    EXPECT_EQ(seen, (std::vector<Files>{{"data.json", "first"}, {"data.json", "second"}}));
}

// The write that does not wait for the disk still replaces the file whole, leaves nothing
// beside it, fails with the reason and the old content, and is no durable change to copy.
TEST(AtomicFile, WholeWriteReplacesWithoutWaitingForTheDisk) {
    test::SmallTmpfs fs(256 * 1024);
    if (!fs.mounted()) GTEST_SKIP() << fs.whyNot();
    auto target = fs.path() / "first.png";
    int durableChanges = 0;
    setAfterDurableChange([&] { ++durableChanges; });
    std::string error;
    EXPECT_TRUE(writeFileWhole(target, "old content\n", &error)) << error;
    EXPECT_TRUE(writeFileWhole(target, std::string(100000, 'n'), &error)) << error;
    EXPECT_EQ(readAll(target), std::string(100000, 'n'));
    EXPECT_EQ(fileNames(fs.path()), std::vector<std::string>{"first.png"});
    EXPECT_FALSE(writeFileWhole(fs.path() / "gone" / "first.png", "x", &error));
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
    // With the filler in place no byte is free. Even without it, 204800 new bytes would not fit
    // beside the target's 100000 in a mount of 262144.
    fs.fill();
    EXPECT_FALSE(writeFileWhole(target, std::string(200 * 1024, 'x'), &error));
    EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
    EXPECT_NE(error.find("first.png"), std::string::npos) << error;
    // Cleared before durableChanges, which the hook refers to, goes out of scope.
    setAfterDurableChange(nullptr);
    EXPECT_EQ(readAll(target), std::string(100000, 'n'));
    for (const std::string& name : fileNames(fs.path()))
        EXPECT_TRUE(name == "first.png" || name == "filler") << "left behind: " << name;
    EXPECT_EQ(durableChanges, 0);
}

// A temporary name is a dot, the target's name, a dot, two numbers joined by a dash, and ".tmp".
// The target may contain dots itself, so ".a.b.1-0.tmp" belongs to "a.b". The rejected names each
// break one part of this: no numbers, "x" in place of a number, an empty target or no leading dot.
TEST(AtomicFile, RecognisesOnlyItsOwnTemporaryNames) {
    struct Case {
        std::string name;
        // nullopt means the name is not one of the writer's temporary names.
        std::optional<std::string> target;
    };
    for (const Case& c : std::vector<Case>{
             {".data_0_file.json.123-4.tmp", "data_0_file.json"},
             {".a.b.1-0.tmp", "a.b"},
             {"data_0_file.json", std::nullopt},
             {".data_0_file.json.tmp", std::nullopt},
             {".data.x-1.tmp", std::nullopt},
             {"..1-2.tmp", std::nullopt},
             {".tmp", std::nullopt},
             {"x.1-2.tmp", std::nullopt},
         })
        EXPECT_EQ(atomicTempTarget(c.name), c.target) << c.name;
}

}  // namespace
}  // namespace sl
