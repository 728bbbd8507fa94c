#include <gtest/gtest.h>

#include <fstream>

#include "engine/store/Preferences.h"
#include "tests/support/Play.h"

namespace sl::test {
namespace {

TEST(EnginePreferences, SurviveARestartOfTheEngine) {
    TempDir dir;
    PlayOptions o;
    o.dataDir = dir.path() / "files";
    {
        Play play(o);
        play.engine().preferences().setInt("vibrate", 1);
        play.engine().preferences().setFloat("slider", 2.5f);
        play.engine().preferences().setString("lang", "zh");
    }
    Play again(o);
    auto& prefs = again.engine().preferences();
    EXPECT_EQ(prefs.getInt("vibrate"), 1);
    EXPECT_EQ(prefs.getFloat("slider"), 2.5f);
    EXPECT_EQ(prefs.getString("lang"), "zh");
    // Beside the data folder, not in it: clearing the data folder keeps preferences.
    EXPECT_EQ(prefs.file().parent_path(), dir.path());
}

TEST(EnginePreferences, ATornFileStartsEmptyAndIsKeptAside) {
    TempDir dir;
    PlayOptions o;
    o.dataDir = dir.path() / "files";
    {
        Play play(o);
        play.engine().preferences().setInt("Gold", 120);
    }
    auto file = dir.path() / "preferences.json";
    ASSERT_TRUE(std::filesystem::exists(file));
    {
        std::ofstream torn(file, std::ios::trunc);
        torn << "{\"Gold\": 12";
    }
    Play again(o);
    EXPECT_FALSE(again.engine().preferences().hasKey("Gold"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "preferences.json.corrupt"));
    EXPECT_FALSE(again.log().errors().empty());
    again.engine().preferences().setInt("Gold", 5);
    EXPECT_EQ(Preferences(file).getInt("Gold"), 5);
}

}  // namespace
}  // namespace sl::test
