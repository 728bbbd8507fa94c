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

// The four states of build mode, told by the flags, the label and "CanvasInt".
struct BuildState {
    bool building, items, extra;
    const char* label;
    int canvas;
};
constexpr BuildState kHandlingState{false, false, false, "", 0};
constexpr BuildState kBuildingState{true, false, false, "FINISH", 3};
constexpr BuildState kPartList{false, true, false, "BACK", 4};
constexpr BuildState kExtraList{false, false, true, "BACK", 4};

void expectState(BuilderPlay& play, const BuildState& s) {
    EXPECT_EQ(play.controller().isBuilding, s.building);
    EXPECT_EQ(play.controller().isItemsShowing, s.items);
    EXPECT_EQ(play.controller().isItemsExtraShowing, s.extra);
    EXPECT_EQ(play.label(), s.label);
    EXPECT_EQ(play.canvasInt(), s.canvas);
}

// An extra list is opened by a button bound to ShowExtraItemSeleced; the muzzle list serves as
// one here. Whatever way the lists are left, the last finish reaches handling and the gun fires.
TEST(BuildController, AnExtraListIsAListAndEveryWayOutOfItEndsInAGunThatFires) {
    struct Step {
        const char* action;  // "build", "stock", "extra"
        BuildState after;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"extra list, back to its part list, building, handling",
         {{"build", kBuildingState},
          {"stock", kPartList},
          {"extra", kExtraList},
          {"build", kPartList},
          {"build", kBuildingState},
          {"build", kHandlingState}}},
        {"extra list straight from building",
         {{"build", kBuildingState},
          {"extra", {true, false, true, "FINISH", 3}},
          {"build", {true, true, false, "FINISH", 3}},
          {"build", kHandlingState}}},
        {"the part list's button again after the extra list",
         {{"build", kBuildingState},
          {"stock", kPartList},
          {"extra", kExtraList},
          {"build", kPartList},
          {"stock", kPartList},
          {"stock", kBuildingState},
          {"build", kHandlingState}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuilderPlay play("ak47");
        auto& shot = play.component<Shot>("ak47 parts");
        play.advance(1.5);  // the gun is ready after its start-up
        auto& extra = play.component<StateMachine>(BuilderPlay::list("Muzzle List"));
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.action);
            std::string action = step.action;
            if (action == "build")
                play.finish();
            else if (action == "stock")
                play.category("Stock List");
            else
                play.controller().ShowExtraItemSeleced(&extra);
            play.frames(1);
            expectState(play, step.after);
        }
        int before = shot.countt;
        play.hold("ak47 parts/pivot/recoil/trigger", 0.3);
        EXPECT_LT(shot.countt, before);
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
