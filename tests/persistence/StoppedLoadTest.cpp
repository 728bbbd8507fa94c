#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/persistence/StoreFixture.h"

namespace {

// Loading ends at the first line that is not a record. A new key can only be read back if it
// lands before that line; one that cannot is still written, but the call says it will be lost.
class StoppedLoad : public StoreFixture {};

TEST_F(StoppedLoad, ANewKeyBeforeTheStopLoadsAgainOneAfterItIsReportedAsNotDurable) {
    // File 0 has room for one more record.
    std::vector<std::pair<std::string, std::string>> full;
    for (int i = 0; i < KeyValueStore::maxLinePerFile - 1; ++i)
        full.push_back({Numbered("k", i), "v"});
    sl::test::writeAll(folder / "data_0_file.json", Lines(full));
    sl::test::writeAll(folder / "data_1_file.json",
                       Lines({{"b", "1"}}) + "\n" + Lines({{"c", "2"}}));
    ListFiles({"data_0_file.json", "data_1_file.json"});
    sl::LogCapture log;
    KeyValueStore& s = Open();
    std::string error;
    EXPECT_TRUE(s.SetInt("early", 5, &error)) << error;  // file 0 has room: before the stop
    EXPECT_EQ(s.Find("early")->filePath, DataPath("data_0_file.json"));

    // File 0 is full now: the next new key can only go to file 1, after the empty line.
    EXPECT_FALSE(s.SetInt("late", 7, &error));
    EXPECT_NE(error.find("will not load at the next start"), std::string::npos) << error;
    EXPECT_EQ(s.GetInt("late"), 7);  // kept for this run
    EXPECT_NE(sl::test::readAll(folder / "data_1_file.json").find("\"late\""), std::string::npos);

    KeyValueStore& again = Open();
    EXPECT_EQ(again.GetInt("early"), 5);
    EXPECT_FALSE(again.HasKey("late"));
    EXPECT_FALSE(again.HasKey("c"));
}

}  // namespace
