// Changes made while writes are held go to disk in one rewrite of their file, at the release.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/persistence/FaultyFiles.h"
#include "tests/persistence/StoreFixture.h"

namespace {

// Counts the data file rewrites, and fails them on demand.
class CountingFiles : public FaultyFiles {
  public:
    int writes = 0;
    bool Write(const std::string& path, std::string_view bytes, std::string* error) override {
        ++writes;
        return FaultyFiles::Write(path, bytes, error);
    }
};

TEST_F(StoreFixture, HeldChangesAreWrittenOnceAtTheRelease) {
    CountingFiles files;
    {
        KeyValueStore& s = Open(files);
        s.SetInt("sarMuzzle List", 0);
        int before = files.writes;
        s.HoldWrites();
        EXPECT_TRUE(s.SetInt("sarMuzzle List", 2));
        EXPECT_TRUE(s.SetString("sar parts", R"({"name":"sar parts"})"));
        EXPECT_EQ(files.writes, before);
        EXPECT_EQ(s.GetInt("sarMuzzle List"), 2);  // memory has them at once
        EXPECT_TRUE(s.ReleaseWrites());
        EXPECT_EQ(files.writes, before + 1);
    }
    KeyValueStore& s = Open();
    EXPECT_EQ(s.GetInt("sarMuzzle List"), 2);
    EXPECT_EQ(s.GetString("sar parts"), R"({"name":"sar parts"})");
}

TEST_F(StoreFixture, AFailedReleaseIsReportedAndTheNextChangeCarriesTheHeldOnes) {
    CountingFiles files;
    {
        KeyValueStore& s = Open(files);
        s.SetInt("a", 1);
        s.HoldWrites();
        s.SetInt("a", 2);
        s.SetInt("b", 3);
        files.failWrites = true;
        std::string error;
        sl::LogCapture log;
        EXPECT_FALSE(s.ReleaseWrites(&error));
        EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
        EXPECT_EQ(log.errors().size(), 1u);
        files.failWrites = false;
        EXPECT_TRUE(s.SetInt("c", 4));  // not held: written at once, with the others
    }
    KeyValueStore& s = Open();
    EXPECT_EQ(s.GetInt("a"), 2);
    EXPECT_EQ(s.GetInt("b"), 3);
    EXPECT_EQ(s.GetInt("c"), 4);
}

}  // namespace
