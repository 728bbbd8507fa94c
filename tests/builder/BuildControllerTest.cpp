// Build mode's states on a real gun scene: the build button, category buttons, the label and
// the canvas parameters, and the gun's input gate.
#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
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

TEST(BuildController, ACategoryPressedTwiceOpensItsListThenReturnsToBuilding) {
    BuilderPlay play("ak47");
    play.openBuild();
    play.category("Stock List");
    EXPECT_TRUE(play.controller().isItemsShowing);
    EXPECT_FALSE(play.controller().isBuilding);
    EXPECT_EQ(play.label(), "BACK");
    EXPECT_EQ(play.canvasInt(), 4);
    EXPECT_EQ(play.itemShow("Stock List"), 1);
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
    EXPECT_EQ(play.controller().lastAnimator,
              &play.component<StateMachine>(BuilderPlay::list("Optic List")));
    play.finish();  // reads "BACK": back to building
    EXPECT_TRUE(play.controller().isBuilding);
    EXPECT_EQ(play.itemShow("Optic List"), 2);
}

// The drills carry the same build canvas as the gun scenes, and their own title and button.
// Drill 3's shotgun starts with its chamber empty: held, it fires nothing in any mode.
TEST(BuildController, TheGunDoesNotFireWhileBuilding) {
    struct Case {
        const char* gun;
        bool firesWhenHeld;
    } cases[] = {{"sar", true}, {"1", true}, {"2", true}, {"3", false}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.gun);
        BuilderPlay play(c.gun);
        auto& shot = play.component<Shot>(std::string(c.gun) + " parts");
        std::string trigger = std::string(c.gun) + " parts/pivot/recoil/trigger";
        play.advance(1.5);  // the gun is ready after its start-up
        int before = shot.countt;
        play.openBuild();
        EXPECT_TRUE(play.controller().isBuilding);
        play.hold(trigger, 0.3);
        EXPECT_EQ(shot.countt, before);
        play.category("Muzzle List");
        EXPECT_TRUE(play.controller().isItemsShowing);
        play.hold(trigger, 0.3);
        EXPECT_EQ(shot.countt, before);
        play.finish();
        play.finish();
        EXPECT_FALSE(play.controller().isBuilding);
        if (!c.firesWhenHeld) continue;
        play.hold(trigger, 0.3);
        EXPECT_LT(shot.countt, before);
    }
}

TEST(BuildController, EveryCategoryButtonOpensItsListInTheDrillsToo) {
    for (const char* gun : {"ak47", "1", "2", "3"}) {
        SCOPED_TRACE(gun);
        BuilderPlay play(gun);
        play.openBuild();
        std::vector<std::string> lists;
        for (Transform* button : play.object("Build Controller/Categories").transform().children())
            lists.push_back(button->gameObject().name());
        ASSERT_EQ(lists.size(), 4u);
        for (std::string& list : lists) {
            list.replace(list.find(" Category"), std::string(" Category").size(), " List");
            play.category(list);
            EXPECT_EQ(SceneManager::activeSceneName(), gun) << list;
            EXPECT_EQ(play.itemShow(list), 1) << list;
        }
    }
}

// The handling controls at the bottom step aside while building and come back on leaving; one
// the gun never shows (the revolver's fire-mode button) stays hidden.
TEST(BuildController, TheLowControlsStepAsideWhileBuildingAndComeBack) {
    for (const char* gun : {"ak47", "colt"}) {
        SCOPED_TRACE(gun);
        BuilderPlay play(gun);
        bool fireMode = play.find("Controls/Fire Mode Button") != nullptr;
        EXPECT_EQ(fireMode, std::string(gun) == "ak47");
        play.openBuild();
        play.frames(1);
        for (const char* control : {"Controls/Fire Button", "Controls/Round Counter",
                                    "Controls/Fire Mode Button", "Controls/Zoom Button"})
            EXPECT_EQ(play.find(control), nullptr) << control;
        EXPECT_NE(play.find("Controls/Back Button"), nullptr);
        play.finish();
        play.frames(1);
        EXPECT_NE(play.find("Controls/Fire Button"), nullptr);
        EXPECT_NE(play.find("Controls/Zoom Button"), nullptr);
        EXPECT_EQ(play.find("Controls/Fire Mode Button") != nullptr, fireMode);
    }
}

TEST(BuildController, EscapeActsAsTheBuildButtonInDeveloperMode) {
    PlayOptions dev;
    dev.devMode = true;
    BuilderPlay play("sar", dev);
    play.key(Key::Escape);
    EXPECT_TRUE(play.controller().isBuilding);
    play.key(Key::Escape);
    EXPECT_FALSE(play.controller().isBuilding);
    BuilderPlay plain("sar");
    plain.key(Key::Escape);
    EXPECT_FALSE(plain.controller().isBuilding);
}

}  // namespace
}  // namespace sl::test
