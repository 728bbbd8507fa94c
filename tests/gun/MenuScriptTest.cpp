// The options menu: opening it blocks firing and the magazine handling, closing releases both.
#include <gtest/gtest.h>

#include "engine/anim/StateMachine.h"
#include "gun/MenuScript.h"
#include "gun/Reload.h"
#include "gun/Shot.h"
#include "tests/gun/GunControlsFixture.h"

using namespace controls_test;

namespace {

// Taps on the options and close buttons drive the menu, and the tests read its own switch, the
// canvas's CanvasInt and the busy flags on Shot and Reload. A magazine change sets and clears
// those same two flags, so the menu and a change can each release what the other still holds. Both
// overlaps are played through: a menu closed during a change, and a change that finishes under an
// open menu. The last case loads an altered scene and writes CanvasInt directly to make the menu's
// items move.
class MenuScriptTest : public ::testing::Test {
  protected:
    void SetUp() override { load(play, fixture()); }
    Shot& shot() { return play.component<Shot>("fx parts"); }
    Reload& reload() { return play.component<Reload>("fx parts"); }
    MenuScript& menu() { return play.component<MenuScript>("Canvas/Canvas new"); }
    int canvasInt() {
        return play.component<sl::StateMachine>("Canvas/Canvas new").getInteger("CanvasInt");
    }
    sl::test::Play play;
};

TEST_F(MenuScriptTest, OpeningSetsEveryGateAndClosingClearsThem) {
    EXPECT_FALSE(menu().isOn);
    play.tap("Canvas/Options Button");
    EXPECT_TRUE(menu().isOn);
    EXPECT_EQ(canvasInt(), 1);
    EXPECT_TRUE(shot().isOptions);
    EXPECT_TRUE(reload().isReloading);
    play.tap("Canvas/Close Button");
    EXPECT_FALSE(menu().isOn);
    EXPECT_EQ(canvasInt(), 0);
    EXPECT_FALSE(shot().isOptions);
    EXPECT_FALSE(reload().isReloading);
}

TEST_F(MenuScriptTest, OpenMenuBlocksTheTriggerAndTheMagazine) {
    play.advance(1);  // past the cadence timer's start
    play.tap("Canvas/Options Button");
    // Both ways to fire are held, the button on the canvas and the trigger on the gun, since each
    // takes its own input.
    play.hold("Canvas/Fire Button", 0.5);
    play.hold("fx parts/pivot/trigger", 0.5);
    EXPECT_EQ(play.audio().count("fire"), 0);
    EXPECT_EQ(shot().countt, 10);
    play.tap("fx parts/pivot/magazine");
    // A change plays its "magazine out" sound in the frame it starts, so a short wait is enough to
    // show that none began.
    play.advance(0.1);
    EXPECT_EQ(play.audio().count("magazine out"), 0);

    play.tap("Canvas/Close Button");
    // The same button now fires, which shows that the silence above came from the menu and not
    // from a gun that could not fire.
    play.hold("Canvas/Fire Button", 0.05);
    EXPECT_GE(play.audio().count("fire"), 1);
    EXPECT_LT(shot().countt, 10);
}

TEST_F(MenuScriptTest, ClosingReleasesAMagazineChangeStillRunning) {
    // Closing the menu clears the busy flags unconditionally, also those a change still holds.
    play.tap("fx parts/pivot/magazine");
    EXPECT_TRUE(reload().isReloading);
    // The change has already set both flags. They are plain on/off values, not counts, so a single
    // close clears them for the menu and the change alike.
    play.tap("Canvas/Options Button");
    play.tap("Canvas/Close Button");
    EXPECT_FALSE(reload().isReloading);
    EXPECT_FALSE(shot().isOptions);
    EXPECT_TRUE(shot().magOut);  // the change itself runs on
}

TEST_F(MenuScriptTest, TheGateHoldsWhenAChangeClearsTheBusyFlagUnderTheMenu) {
    play.advance(1);
    play.tap("fx parts/pivot/magazine");
    play.tap("Canvas/Options Button");
    play.advance(1.5);  // the change has cleared the busy flag at 1.3 s
    // With this flag already down, the silent trigger below must be held back by something other
    // than isOptions.
    ASSERT_FALSE(shot().isOptions);
    play.hold("fx parts/pivot/trigger", 0.5);
    EXPECT_EQ(play.audio().count("fire"), 0);
    play.tap("fx parts/pivot/rate_of_fire");
    EXPECT_EQ(play.audio().count("lever"), 0) << "the lever ignores taps under the menu";
    EXPECT_EQ(shot().modeOfFire, 3);
    // Only the lever on the gun is held back; the canvas button steps the mode from 3 to 2 with
    // the menu open.
    play.tap("Canvas/Fire Mode Button");
    EXPECT_EQ(shot().modeOfFire, 2) << "the button still works";
}

TEST(MenuScriptItems, FollowTheirMarkersWhileCanvasIntReads3) {
    sl::test::Play play;
    json scene = fixture();
    scene["objects"].push_back({{"name", "marker"}, {"position", {2, 1}}});
    scene["objects"].push_back({{"name", "badge"}, {"position", {0, 0}}});
    // Pairs the badge with the marker it has to follow.
    component(scene, "Canvas/Canvas new", "MenuScript")["items"] =
        json::array({{{"itemPos", {{"ref", "marker"}}}, {"UiButton", {{"ref", "badge"}}}}});
    load(play, scene);
    auto& badge = play.object("badge").transform();
    // CanvasInt is not 3 yet, so the badge has to stay at its own place while frames pass.
    play.frames(2);
    EXPECT_EQ(badge.position(), (sl::Vec3{0, 0, 0}));
    play.component<sl::StateMachine>("Canvas/Canvas new").setInteger("CanvasInt", 3);
    // One frame is enough for the badge to take over the marker's position.
    play.frames(1);
    EXPECT_EQ(badge.position(), (sl::Vec3{2, 1, 0}));
}

}  // namespace
