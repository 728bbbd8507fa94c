#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/persistence/StoreFixture.h"

namespace {

// Loading ends at the first line that is not a record. The file holding it is kept aside and
// the store goes on from a clean copy of what was loaded, so a new key lands where the next
// load reads it, wherever it goes.
class StoppedLoad : public StoreFixture {};

TEST_F(StoppedLoad, NewKeysBeforeAndAfterTheStopLoadAgain) {
    // File 0 has room for one more record.
    std::vector<std::pair<std::string, std::string>> full;
    for (int i = 0; i < KeyValueStore::maxLinePerFile - 1; ++i)
        full.push_back({Numbered("k", i), "v"});
    sl::test::writeAll(folder / "data_0_file.json", Lines(full));
    const std::string stopped = Lines({{"b", "1"}}) + "\n" + Lines({{"c", "2"}});
    sl::test::writeAll(folder / "data_1_file.json", stopped);
    ListFiles({"data_0_file.json", "data_1_file.json"});
    sl::LogCapture log;
    KeyValueStore& s = Open();
    EXPECT_EQ(sl::test::readAll(folder / "data_1_file.json.corrupt"), stopped);
    std::string error;
    EXPECT_TRUE(s.SetInt("early", 5, &error)) << error;  // file 0 has room: before the stop
    EXPECT_EQ(s.Find("early")->filePath, DataPath("data_0_file.json"));

    // File 0 is full now: the next new key goes to file 1, where the empty line was.
    EXPECT_TRUE(s.SetInt("late", 7, &error)) << error;
    EXPECT_EQ(s.Find("late")->filePath, DataPath("data_1_file.json"));

    KeyValueStore& again = Open();
    EXPECT_EQ(again.GetInt("early"), 5);
    EXPECT_EQ(again.GetInt("late"), 7);
    EXPECT_EQ(again.GetInt("b"), 1);
    EXPECT_FALSE(again.HasKey("c")) << "what was after the stop stays in the copy kept aside";
}

}  // namespace
