/*
 * Checks that preferences reach the disk, survive a restart and a damaged file, and are not
 * written more often than needed. A Play stands for one run of the engine; giving two of them the
 * same dataDir makes a restart. To see what is really on disk, tests open a second Preferences on
 * the same file instead of asking the live one.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/store/Preferences.h"
#include "engine/ui/Widgets.h"
#include "tests/support/Play.h"

namespace sl::test {
namespace {

TEST(EnginePreferences, SurviveARestartOfTheEngine) {
    TempDir dir;
    PlayOptions o;
    o.dataDir = dir.path() / "files";
    {
        // No frame runs after the values are set, so they must be on disk by the time this Play
        // has been destroyed.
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
    // Makes sure the file damaged below is the one the engine wrote, not a new file under a wrong
    // name.
    ASSERT_TRUE(std::filesystem::exists(file));
    {
        std::ofstream torn(file, std::ios::trunc);
        // Cut off inside the number and without the closing brace. A reader that accepted it would
        // report 12 gold instead of 120, so the whole file has to be refused.
        torn << "{\"Gold\": 12";
    }
    Play again(o);
    EXPECT_FALSE(again.engine().preferences().hasKey("Gold"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "preferences.json.corrupt"));
    EXPECT_FALSE(again.log().errors().empty());
    // After the bad file is set aside, the store must go on working: the new value is written at
    // the end of the frame.
    again.engine().preferences().setInt("Gold", 5);
    again.frames(1);
    EXPECT_EQ(Preferences(file).getInt("Gold"), 5);
}

TEST(EnginePreferences, ChangesOfAFrameAreWrittenOnceAtItsEnd) {
    Play play;
    Preferences& prefs = play.engine().preferences();
    const auto file = prefs.file();
    // Lets any write still due from the start happen first, so that it is not counted below.
    play.frames(1);
    const int before = prefs.writes();
    prefs.setInt("vibrate", 1);
    prefs.setFloat("slider", 2.5f);
    prefs.setString("lang", "zh");
    EXPECT_FALSE(Preferences(file).hasKey("vibrate")) << "written before the frame ended";
    play.frames(1);
    EXPECT_EQ(prefs.writes(), before + 1);
    Preferences onDisk(file);
    EXPECT_EQ(onDisk.getInt("vibrate"), 1);
    EXPECT_EQ(onDisk.getFloat("slider"), 2.5f);
    EXPECT_EQ(onDisk.getString("lang"), "zh");
    // Setting the value it already has must not mark the store as changed, so the write count
    // stays where it was.
    prefs.setInt("vibrate", 1);
    play.frames(1);
    EXPECT_EQ(prefs.writes(), before + 1) << "an unchanged value writes nothing";
}

// Dragging the slow-motion slider changes the factor in every frame the knob moves; the file
// is written at most once a second meanwhile, and holds the last value when the drag is over.
TEST(EnginePreferences, ADraggedSliderWritesAtMostOnceASecond) {
    Play play;
    play.load("ak47");
    play.tap("Controls/Options Button");
    play.advance(0.5);
    Preferences& prefs = play.engine().preferences();
    const int before = prefs.writes();
    // The fallback of 1 is used when the slider has not been stored yet.
    const float start = prefs.getFloat("slider", 1);
    play.press("Controls/Canvas new/Menu Panel/Slider UI");
    play.move(1.5f, 0, 64);  // one second
    play.release();
    const float dragged =
        play.component<Slider>("Controls/Canvas new/Menu Panel/Slider UI").value();
    EXPECT_GT(dragged, start) << "the drag moved the knob";
    // Writing in each of the 64 frames would give up to 64 writes. At one a second, a drag of one
    // second leaves room for two at most.
    EXPECT_LE(prefs.writes() - before, 2);
    // The last value may still be held back by the limit when the knob is let go; another second
    // gives it time to reach the file.
    play.advance(1);
    EXPECT_EQ(Preferences(prefs.file()).getFloat("slider"), dragged);
}

}  // namespace
}  // namespace sl::test
