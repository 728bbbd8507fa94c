// The host's tap notice ("wuchu") from a gun scene's ordinary controls, as a player taps them.
#include <gtest/gtest.h>

#include <functional>

#include "engine/platform/Application.h"
#include "tests/support/Play.h"

namespace {

using sl::test::Play;

// The notices are the total for the whole action, with those sent while the scene loads included.
struct Case {
    const char* name;
    std::function<void(Play&)> act;
    int notices;
};

// The case without a tap is the baseline: a notice sent during set-up would show there. The menu
// case makes two taps yet expects one notice in all, so opening the menu and pressing the toggle
// must not both send one.
TEST(TapNoticeTest, OrdinaryControlsSendTheNoticeAndSetUpSendsNone) {
    const Case cases[] = {
        {"nothing tapped", [](Play&) {}, 0},
        {"zoom", [](Play& p) { p.tap("Controls/Zoom Button"); }, 1},
        {"fire mode", [](Play& p) { p.tap("Controls/Fire Mode Button"); }, 1},
        {"reload", [](Play& p) { p.tap("Controls/Reload Button"); }, 1},
        {"trigger press", [](Play& p) { p.tap("Controls/Fire Button"); }, 1},
        {"a toggle in the open menu",
         [](Play& p) {
             p.tap("Controls/Options Button");
             // Gives the menu time to open, so that the toggle can be reached by a tap.
             p.advance(1);
             p.tap("Controls/Canvas new/Menu Panel/Smoke Toggle");
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Play play;
        play.load("ak47");
        c.act(play);
        play.advance(0.1);
        EXPECT_EQ(play.host().count("wuchu"), c.notices);
        EXPECT_TRUE(play.log().errors().empty());
    }
}

TEST(TapNoticeTest, InTestModeNoNoticeReachesTheHost) {
    Play play;
    // Set before the load so that the scene starts in test mode. The same zoom tap sends one
    // notice in the table above, so the zero here comes from the mode.
    play.engine().application().testModeOn = true;
    play.load("ak47");
    play.tap("Controls/Zoom Button");
    EXPECT_EQ(play.host().count("wuchu"), 0);
}

}  // namespace
