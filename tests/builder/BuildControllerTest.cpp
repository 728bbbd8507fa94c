// Build mode's states on a real gun scene: the build button, category buttons, the label and
// the canvas parameters, and the gun's input gate.
#include <gtest/gtest.h>

#include "gun/Shot.h"
#include "tests/builder/BuilderPlay.h"

namespace sl::test {
namespace {

TEST(BuildController, TheBuildButtonEntersBuildingAndTheFinishButtonLeavesIt) {
    BuilderPlay play("sar");
    EXPECT_EQ(play.label(), "");
    play.openBuild();
    EXPECT_TRUE(play.controller().isBuilding);
    EXPECT_EQ(play.label(), "FINISH");
    EXPECT_EQ(play.canvasInt(), 3);
    play.finish();
    EXPECT_FALSE(play.controller().isBuilding);
    EXPECT_EQ(play.label(), "");
    EXPECT_EQ(play.canvasInt(), 0);
}

// The same button both opens and closes a list. Pressing it while its own list is open acts like
// BACK, which also drops any variant that was previewed but not equipped.
TEST(BuildController, ACategoryPressedTwiceOpensItsListThenReturnsToBuilding) {
    BuilderPlay play("ak47");
    play.openBuild();
    play.category("Stock List");
    EXPECT_TRUE(play.controller().isItemsShowing);
    EXPECT_FALSE(play.controller().isBuilding);
    EXPECT_EQ(play.label(), "BACK");
    EXPECT_EQ(play.canvasInt(), 4);
    EXPECT_EQ(play.itemShow("Stock List"), 1);
    // A drag of -250 units is one tile to the left, so the second stock comes to the centre. The
    // second advanced below gives the list time to settle and the preview to appear.
    play.slowDrag(BuilderPlay::tile("Stock List", "Standard"), -250);  // preview the next stock
    play.advance(1);
    EXPECT_TRUE(play.shown("pivot/recoil/fixed stock"));
    play.category("Stock List");
    EXPECT_TRUE(play.controller().isBuilding);
    EXPECT_FALSE(play.controller().isItemsShowing);
    EXPECT_EQ(play.label(), "FINISH");
    EXPECT_EQ(play.itemShow("Stock List"), 2);
    EXPECT_TRUE(play.shown("pivot/recoil/stock"));  // the preview is undone
    EXPECT_FALSE(play.shown("pivot/recoil/fixed stock"));
}

TEST(BuildController, AnotherCategoryHidesTheOpenListAndKeepsBack) {
    BuilderPlay play("glock");
    play.openBuild();
    play.category("Muzzle List");
    play.category("Optic List");
    EXPECT_EQ(play.itemShow("Muzzle List"), 2);
    EXPECT_EQ(play.itemShow("Optic List"), 1);
    EXPECT_EQ(play.label(), "BACK");
    // lastAnimator has to follow the newest list, or BACK would slide out one that is already
    // hidden.
    EXPECT_EQ(play.controller().lastAnimator,
              &play.component<StateMachine>(BuilderPlay::list("Optic List")));
    play.finish();  // reads "BACK": back to building
    EXPECT_TRUE(play.controller().isBuilding);
    EXPECT_EQ(play.itemShow("Optic List"), 2);
}

TEST(BuildController, TheGunDoesNotFireWhileBuilding) {
    BuilderPlay play("sar");
    auto& shot = play.component<Shot>("sar parts");
    // Without this wait the gun could hold its fire because of its start-up, and the checks below
    // would pass for the wrong reason.
    play.advance(1.5);  // the gun is ready after its start-up
    // countt goes down when the gun fires, so an unchanged value after holding the trigger means
    // no shot.
    int before = shot.countt;
    play.openBuild();
    play.hold("sar parts/pivot/recoil/trigger", 0.3);
    EXPECT_EQ(shot.countt, before);
    play.category("Muzzle List");
    play.hold("sar parts/pivot/recoil/trigger", 0.3);
    EXPECT_EQ(shot.countt, before);
    // Two presses are needed: the first reads BACK and closes the list, the second reads FINISH
    // and leaves build mode. The last hold then proves that the trigger does fire once the gate is
    // open.
    play.finish();
    play.finish();
    play.hold("sar parts/pivot/recoil/trigger", 0.3);
    EXPECT_LT(shot.countt, before);
}

TEST(BuildController, EscapeActsAsTheBuildButtonInDeveloperMode) {
    PlayOptions dev;
    dev.devMode = true;
    BuilderPlay play("sar", dev);
    play.key(Key::Escape);
    EXPECT_TRUE(play.controller().isBuilding);
    play.key(Key::Escape);
    EXPECT_FALSE(play.controller().isBuilding);
    // controller() reads the one static instance, so the checks on the first play are done before
    // this second scene loads. Default options leave Escape without effect on build mode.
    BuilderPlay plain("sar");
    plain.key(Key::Escape);
    EXPECT_FALSE(plain.controller().isBuilding);
}

}  // namespace
}  // namespace sl::test
