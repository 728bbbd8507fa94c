// Drills 1-3 as a player works them: the line under the title says what to do now and how far
// it has come, then that the drill is done and which drill that opened, in the player's language.
#include <gtest/gtest.h>

#include <string>

#include "engine/store/Preferences.h"
#include "tests/gun/ActionScene.h"

namespace gun_test {
namespace {

// Plays a drill scene by key and tap, and compares the goal line and its count with the gun's own
// counters. The constructor picks the language and settles the scene, so a test can act at once.
// While a drill runs the count reads as progress, such as "4/5"; once it is done the same text
// holds the number of the drill it opened, or nothing. The stored "UnlockLevel" shows whether that
// opening was recorded.
struct Drill : ActionScene {
    explicit Drill(const char* scene, const char* lang = "en")
        : ActionScene(scene, lang == std::string("en") ? english : chinese) {
        settle();
    }
    static void english(sl::test::Play& p) { p.engine().preferences().setString("lang", "en"); }
    static void chinese(sl::test::Play& p) { p.engine().preferences().setString("lang", "zh"); }
    std::string line() { return std::string(p().component<sl::Text>("Drill/Goal").shownText()); }
    std::string count() { return p().component<sl::Text>("Drill/Goal Count").text; }
    int opened() { return p().engine().preferences().getInt("UnlockLevel"); }
    void pull() {
        p().key(sl::Key::Space);
        p().advance(0.3);
    }
};

TEST(DrillGoal, DrillOneCountsTheMagazineOutThenAsksForTheReloadThatEndsIt) {
    Drill d("1");
    EXPECT_EQ(d.line(), "Rounds fired");
    EXPECT_EQ(d.count(), "0/30");
    // One second of fire should stop partway through the magazine. The exact number is not fixed,
    // so the text is checked against fired(): 9 shots would have to read "9/30".
    d.p().player().holdKey(sl::Key::Space, 1);
    const int fired = d.fired();
    ASSERT_GT(fired, 3);
    ASSERT_LT(fired, 30);
    EXPECT_EQ(d.count(), std::to_string(fired) + "/30");
    d.p().player().holdKey(sl::Key::Space, 4);
    ASSERT_EQ(d.shot().countt, 0);
    EXPECT_EQ(d.line(), "Now load it full");
    // The count starts over, since it now follows rounds loaded instead of rounds fired.
    EXPECT_EQ(d.count(), "0/30");
    EXPECT_LE(d.opened(), 1) << "not done before the reload";
    d.p().key(sl::Key::R);
    d.p().advance(3);
    EXPECT_EQ(d.line(), "Done! Unlocked drill");
    EXPECT_EQ(d.count(), "2");
    EXPECT_EQ(d.opened(), 2);
}

TEST(DrillGoal, DrillTwoCountsOnlyShotsOnSemiAutomatic) {
    Drill d("2");
    EXPECT_EQ(d.line(), "Switch to semi-automatic first") << "it starts on Auto";
    // A real shot is needed first, or the "0/5" below would prove nothing.
    d.pull();
    ASSERT_GE(d.fired(), 1);
    EXPECT_EQ(d.count(), "0/5") << "a shot on Auto counts nothing";
    // Three taps at most, so a button that never reaches mode 2 fails the assertion below instead
    // of looping for ever.
    for (int i = 0; i < 3 && d.shot().modeOfFire != 2; ++i) {
        d.p().tap("Controls/Fire Mode Button");
        d.p().advance(0.3);
    }
    ASSERT_EQ(d.shot().modeOfFire, 2);
    EXPECT_EQ(d.line(), "Single shots on semi");
    // The fifth shot is left out of the loop: it ends the drill, and the count turns from "4/5" to
    // "3", the drill opened.
    for (int shot = 1; shot <= 4; ++shot) {
        d.pull();
        EXPECT_EQ(d.count(), std::to_string(shot) + "/5");
    }
    d.pull();
    EXPECT_EQ(d.line(), "Done! Unlocked drill");
    EXPECT_EQ(d.count(), "3");
    EXPECT_EQ(d.opened(), 3);
}

TEST(DrillGoal, DrillThreeFiresTheShotgunEmptyThenLoadsItFull) {
    Drill d("3");
    EXPECT_EQ(d.line(), "Rounds fired");
    EXPECT_EQ(d.count(), "0/8");
    // After each shot the slider is tapped twice, out and back, to make the gun ready again. The
    // limit of 20 ends the loop even if the rounds never run out.
    for (int i = 0; i < 20 && d.shot().countt > 0; ++i) {
        d.pull();
        d.p().tap(d.slider());
        d.p().advance(0.6);
        d.p().tap(d.slider());
        d.p().advance(0.6);
    }
    d.pull();
    ASSERT_EQ(d.shot().countt, 0);
    EXPECT_EQ(d.line(), "Now load it full");
    for (int shell = 1; shell <= 8; ++shell) {
        d.p().tap("Controls/Reload Button");
        d.p().advance(1.1);  // a shell at a time
        // The eighth shell completes the drill, so the count then reads "4" and not "8/8".
        if (shell < 8) {
            EXPECT_EQ(d.count(), std::to_string(shell) + "/8");
        }
    }
    EXPECT_EQ(d.line(), "Done! Unlocked drill");
    EXPECT_EQ(d.count(), "4");
}

// A drill done again, its next drill already open, says only that it is done; the lines are the
// player's language.
TEST(DrillGoal, ADrillDoneAgainOpensNothingAndSpeaksThePlayersLanguage) {
    Drill d("2", "zh");
    // Drill 2 would open drill 3; with 5 already stored, the level must not drop back to 3.
    d.p().engine().preferences().setInt("UnlockLevel", 5);
    EXPECT_EQ(d.line(), "先切换到半自动");
    for (int i = 0; i < 3 && d.shot().modeOfFire != 2; ++i) {
        d.p().tap("Controls/Fire Mode Button");
        d.p().advance(0.3);
    }
    EXPECT_EQ(d.line(), "半自动单发");
    for (int shot = 0; shot < 5; ++shot) d.pull();
    EXPECT_EQ(d.line(), "完成！");
    EXPECT_EQ(d.count(), "");
    EXPECT_EQ(d.opened(), 5);
}

}  // namespace
}  // namespace gun_test
