#include "persistence/DataFiles.h"

#include <gtest/gtest.h>

#include "engine/store/AtomicFile.h"
#include "tests/engine/store/TestFolders.h"

namespace {

// A removed data file is a durable change the browser's copy must follow; removing a file
// that is not there changes nothing.
TEST(DataFiles, RemovingAFileTellsTheDurableChangeHook) {
    sl::test::TempFolder folder;
    std::string file = (folder.path() / "a.json").string();
    int changes = 0;
    sl::setAfterDurableChange([&] { ++changes; });
    std::string error;
    DataFiles& disk = DataFiles::Disk();
    EXPECT_TRUE(disk.Write(file, "{}", &error)) << error;
    EXPECT_TRUE(disk.Remove(file, &error)) << error;
    EXPECT_TRUE(disk.Remove(file, &error)) << error;
    sl::setAfterDurableChange(nullptr);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(disk.Status(file), DataFiles::Kind::Missing);
}

}  // namespace
