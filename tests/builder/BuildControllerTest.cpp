// Build mode's states on a real gun scene: the build button, category buttons, the label and
// the canvas parameters, and the gun's input gate.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/SceneManager.h"
#include "gun/Shot.h"
#include "tests/builder/BuilderPlay.h"

namespace sl::test {
namespace {

// Entering and leaving are each read from three places that must agree: the controller's flag, the
// button's label and the canvas state machine's "CanvasInt", 3 while building and 0 while handling
// the gun.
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

// The category button works as a toggle. With the list open isBuilding is false and isItemsShowing
// true, and the second press swaps them back. "ItemShow" on the list's own state machine is 1 when
// it is opened and 2 when it is closed again.
TEST(BuildController, ACategoryPressedTwiceOpensItsListThenReturnsToBuilding) {
    BuilderPlay play("ak47");
    play.openBuild();
    play.category("Stock List");
    EXPECT_TRUE(play.controller().isItemsShowing);
    EXPECT_FALSE(play.controller().isBuilding);
    EXPECT_EQ(play.label(), "BACK");
    EXPECT_EQ(play.canvasInt(), 4);
    EXPECT_EQ(play.itemShow("Stock List"), 1);
    // 250 units is one tile and its spacing, so the drag brings the next tile to the middle. The
    // second that follows lets the list settle, and only then is the fixed stock checked on the
    // gun.
    play.slowDrag(BuilderPlay::tile("Stock List", "Standard"), -250);  // preview the next stock
    play.advance(1);
    EXPECT_TRUE(play.shown("pivot/recoil/fixed stock"));
    // Nothing was equipped, so closing the list has to put the old stock back as well as change
    // the state.
    play.category("Stock List");
    EXPECT_TRUE(play.controller().isBuilding);
    EXPECT_FALSE(play.controller().isItemsShowing);
    EXPECT_EQ(play.label(), "FINISH");
    EXPECT_EQ(play.itemShow("Stock List"), 2);
    EXPECT_TRUE(play.shown("pivot/recoil/stock"));  // the preview is undone
    EXPECT_FALSE(play.shown("pivot/recoil/fixed stock"));
}

// Going from one list straight to another closes the first (2) and opens the second (1) without
// passing through building, so the label stays "BACK".
TEST(BuildController, AnotherCategoryHidesTheOpenListAndKeepsBack) {
    BuilderPlay play("glock");
    play.openBuild();
    play.category("Muzzle List");
    play.category("Optic List");
    EXPECT_EQ(play.itemShow("Muzzle List"), 2);
    EXPECT_EQ(play.itemShow("Optic List"), 1);
    EXPECT_EQ(play.label(), "BACK");
    // Compares addresses: the controller must hold the state machine of the list now open, not
    // that of the muzzle list opened before it.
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
        // countt goes down as the gun fires, so an unchanged value after holding the trigger means
        // that no shot was fired.
        int before = shot.countt;
        play.openBuild();
        EXPECT_TRUE(play.controller().isBuilding);
        play.hold(trigger, 0.3);
        EXPECT_EQ(shot.countt, before);
        // The trigger is held again with a list open because isBuilding is false in that state: a
        // gate that looked at that flag alone would let the gun fire here.
        play.category("Muzzle List");
        EXPECT_TRUE(play.controller().isItemsShowing);
        play.hold(trigger, 0.3);
        EXPECT_EQ(shot.countt, before);
        // Two presses are needed: the first reads "BACK" and closes the muzzle list, the second
        // reads "FINISH" and leaves build mode.
        play.finish();
        play.finish();
        EXPECT_FALSE(play.controller().isBuilding);
        // For drill 3 a held trigger leaves countt unchanged even with the gate open, so the check
        // below could not pass.
        if (!c.firesWhenHeld) continue;
        // Shows that the trigger path and hold time do fire the gun once build mode is left.
        // Without it, the checks above would also pass for a trigger that does nothing.
        play.hold(trigger, 0.3);
        EXPECT_LT(shot.countt, before);
    }
}

TEST(BuildController, EveryCategoryButtonOpensItsListInTheDrillsToo) {
    for (const char* gun : {"ak47", "1", "2", "3"}) {
        SCOPED_TRACE(gun);
        BuilderPlay play(gun);
        play.openBuild();
        // The names are copied out first, so the loop that presses the buttons does not walk the
        // live child list.
        std::vector<std::string> lists;
        for (Transform* button : play.object("Build Controller/Categories").transform().children())
            lists.push_back(button->gameObject().name());
        ASSERT_EQ(lists.size(), 4u);
        for (std::string& list : lists) {
            // "Muzzle Category" becomes "Muzzle List", the form that category() and itemShow()
            // take. A button whose name lacks " Category" makes replace() throw std::out_of_range,
            // which fails the test.
            list.replace(list.find(" Category"), std::string(" Category").size(), " List");
            play.category(list);
            // The press must open a list and leave the player in the same drill. Lists are not
            // closed in between, so each press after the first is made with another list open.
            EXPECT_EQ(SceneManager::activeSceneName(), gun) << list;
            EXPECT_EQ(play.itemShow(list), 1) << list;
        }
    }
}

// The four states of build mode, told by the flags, the label and "CanvasInt".
struct BuildState {
    // The controller's flags isBuilding, isItemsShowing and isItemsExtraShowing, in that order.
    bool building, items, extra;
    const char* label;
    int canvas;
};
// A part list and an extra list show the same label and canvas number, so only the flags tell them
// apart. Handling is the state with every flag down.
constexpr BuildState kHandlingState{false, false, false, "", 0};
constexpr BuildState kBuildingState{true, false, false, "FINISH", 3};
constexpr BuildState kPartList{false, true, false, "BACK", 4};
constexpr BuildState kExtraList{false, false, true, "BACK", 4};

// Checks all five values with EXPECT, so one failed step reports everything that differs. The
// steps' SCOPED_TRACE names say where it happened.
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
    // One press and the state expected right after it. A case is a chain: each step starts from
    // the state the step before it left.
    struct Step {
        const char* action;  // "build", "stock", "extra"
        BuildState after;
    };
    // The second case passes through mixtures that are none of the four named states. An extra
    // list opened straight from building keeps isBuilding, "FINISH" and 3; the next press trades
    // the extra flag for the items flag, and the one after that reaches handling. In the third
    // case the first "stock" press after the extra list stays on the part list, and only the
    // second returns to building.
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
            // finish() taps the button inside the build panel, even for the first step, so here
            // that button both enters and leaves build mode.
            if (action == "build")
                play.finish();
            else if (action == "stock")
                play.category("Stock List");
            else
                play.controller().ShowExtraItemSeleced(&extra);
            // Runs a frame between the press and the check, so the state is read after an update.
            play.frames(1);
            expectState(play, step.after);
        }
        // Flags that read as handling are not enough: the gun's input gate must have opened again
        // too, which only a falling countt shows.
        int before = shot.countt;
        play.hold("ak47 parts/pivot/recoil/trigger", 0.3);
        EXPECT_LT(shot.countt, before);
    }
}

// Every drill: each list opens as a part list and goes back to building, a variant tapped twice
// is equipped and stored, and the finish reaches handling.
TEST(BuildController, EveryDrillWalksItsListsEquipsAndFinishes) {
    for (const char* drill : {"1", "2", "3", "4", "5", "6", "7", "8"}) {
        SCOPED_TRACE(drill);
        BuilderPlay play(drill);
        play.openBuild();
        expectState(play, kBuildingState);
        std::vector<std::string> lists;
        for (Transform* button :
             play.object("Build Controller/Categories").transform().children()) {
            std::string list = button->gameObject().name();
            // 9 is the length of " Category", with its leading space.
            lists.push_back(list.replace(list.find(" Category"), 9, " List"));
        }
        // `lists.front()` below needs at least one entry.
        ASSERT_FALSE(lists.empty());
        for (const std::string& list : lists) {
            SCOPED_TRACE(list);
            play.category(list);
            expectState(play, kPartList);
            EXPECT_EQ(play.itemShow(list), 1);
            play.finish();
            // The next turn of the loop taps a category button, so the buttons have to be back in
            // place by then.
            play.advance(0.5);  // the categories slide back
            expectState(play, kBuildingState);
            EXPECT_EQ(play.itemShow(list), 2);
        }
        const std::string& first = lists.front();
        auto& tiles = play.object(BuilderPlay::list(first) + "/Viewport/Content").transform();
        // The second tile is taken because the first is what a fresh store reads as (0), so
        // storing it would prove nothing.
        ASSERT_GE(tiles.children().size(), 2u);
        std::string second = BuilderPlay::tile(first, tiles.children()[1]->gameObject().name());
        play.category(first);
        // The tile is not centred yet, so this tap only scrolls to it. Taps during a move are
        // ignored, hence the wait before the second tap, which equips it and stores its index, 1.
        play.tap(second);
        play.advance(1.5);
        play.tap(second);
        EXPECT_EQ(DataManager::GetInt(play.storeKey(first), 0), 1);
        EXPECT_TRUE(play.equippedMarkShown(first));
        play.finish();
        play.finish();
        expectState(play, kHandlingState);
        EXPECT_EQ(SceneManager::activeSceneName(), drill);
        // gtest evaluates the streamed message only when the check fails, so front() is not called
        // on an empty list.
        EXPECT_TRUE(play.log().errors().empty()) << play.log().errors().front();
    }
}

// The AK's scene with two buttons more on its build canvas, bound as scene content binds them:
// "Reveal" shows the extra button "Extra", which opens the muzzle list as an extra list.
std::string akWithExtraButtons() {
    // Reads the shipped scene and changes only the copy in memory, so the test follows the real
    // build canvas as it changes.
    std::ifstream file(std::string(SLIDELOCK_CONTENT_DIR) + "/scenes/ak47.json");
    nlohmann::json scene = nlohmann::json::parse(file);
    // Buttons hang from the canvas's top left corner, with y counting downwards as a negative
    // number. At 90 high and 120 apart, "Reveal" at -100 and "Extra" at -220 leave a gap of 30, so
    // a tap cannot hit both.
    auto button = [](const char* name, float y, const char* call, const char* arg) {
        return nlohmann::json{{"name", name},
                              {"components",
                               {{{"type", "RectTransform"},
                                 {"anchorMin", {0, 1}},
                                 {"anchorMax", {0, 1}},
                                 {"anchoredPosition", {200, y}},
                                 {"sizeDelta", {240, 90}}},
                                {{"type", "Image"}},
                                {{"type", "Button"},
                                 {"onClick",
                                  {{{"target", "Build Controller"},
                                    {"component", "BuildController"},
                                    {"call", call},
                                    {"arg", arg}}}}}}}};
    };
    nlohmann::json extra =
        button("Extra", -220, "ShowExtraItemSeleced", "Build Controller/Muzzle List");
    // Starts hidden, so only the "Reveal" button's ShowExtraButton call can bring it up.
    extra["active"] = false;
    for (nlohmann::json& o : scene["objects"])
        if (o.value("prefab", "") == "build canvas") {
            o["children"].push_back(
                button("Reveal", -100, "ShowExtraButton", "Build Controller/Extra"));
            o["children"].push_back(extra);
        }
    return scene.dump();
}

TEST(BuildController, TheExtraButtonAndItsExtraListThroughTheirButtons) {
    struct Step {
        const char* action;  // "build", "stock", "reveal", "extra"
        BuildState after;
        // The first is whether the button object is active, the second the controller's own flag.
        // They are kept apart because they can disagree, as in the last case.
        bool extraButtonShown, showingExtraButton;
        int stockShow, muzzleShow;  // "ItemShow" of the two lists; 0: never set
    };
    // In the first case the extra list replaces its part list: "ItemShow" of the stock list goes
    // from 1 to 2 as the muzzle list gets 1. The next "build" press reverses it, opening the stock
    // list again (1) and closing the muzzle list (2).
    struct Case {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"into the extra list and back out",
         {{"build", kBuildingState, false, false, 0, 0},
          {"stock", kPartList, false, false, 1, 0},
          {"reveal", kPartList, true, true, 1, 0},
          {"extra", kExtraList, false, false, 2, 1},
          {"build", kPartList, false, false, 1, 2},
          {"build", kBuildingState, false, false, 2, 2},
          {"build", kHandlingState, false, false, 2, 2}}},
        {"the extra button goes with its part list",
         {{"build", kBuildingState, false, false, 0, 0},
          {"stock", kPartList, false, false, 1, 0},
          {"reveal", kPartList, true, true, 1, 0},
          {"build", kBuildingState, false, false, 2, 0},
          {"build", kHandlingState, false, false, 2, 0}}},
        // Opening the extra list hides the button but leaves its flag set: only leaving a part
        // list through "BACK" clears it, and this way never shows "BACK".
        {"the extra button pressed while building",
         {{"build", kBuildingState, false, false, 0, 0},
          {"reveal", kBuildingState, true, true, 0, 0},
          {"extra", {true, false, true, "FINISH", 3}, false, true, 0, 1},
          {"build", {true, true, false, "FINISH", 3}, false, true, 0, 2},
          {"build", kHandlingState, false, true, 0, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuilderPlay play("ak47");
        // Loads the edited scene in place of the one the constructor loaded. The Shot is looked up
        // after this, so that the reference belongs to the scene being tested.
        play.loadText(akWithExtraButtons(), "ak47");
        auto& shot = play.component<Shot>("ak47 parts");
        play.advance(1.5);  // the gun is ready after its start-up
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.action);
            std::string action = step.action;
            if (action == "build")
                play.finish();
            else if (action == "stock")
                play.category("Stock List");
            else if (action == "reveal")
                play.tap("Build Controller/Reveal");
            else
                play.tap("Build Controller/Extra");
            play.advance(0.3);
            expectState(play, step.after);
            // Goes through the parent's Transform because the button is expected to be hidden in
            // many steps, and its activeSelf must be readable then too.
            Transform* extra = play.object("Build Controller").transform().find("Extra");
            ASSERT_TRUE(extra);
            EXPECT_EQ(extra->gameObject().activeSelf(), step.extraButtonShown);
            EXPECT_EQ(play.controller().isShowingExtraButton, step.showingExtraButton);
            EXPECT_EQ(play.itemShow("Stock List"), step.stockShow);
            EXPECT_EQ(play.itemShow("Muzzle List"), step.muzzleShow);
        }
        int before = shot.countt;
        play.hold("ak47 parts/pivot/recoil/trigger", 0.3);
        EXPECT_LT(shot.countt, before);
        EXPECT_TRUE(play.log().errors().empty());
    }
}

// The handling controls at the bottom step aside while building and come back on leaving; one
// the gun never shows (the revolver's fire-mode button) stays hidden.
TEST(BuildController, TheLowControlsStepAsideWhileBuildingAndComeBack) {
    for (const char* gun : {"ak47", "colt"}) {
        SCOPED_TRACE(gun);
        BuilderPlay play(gun);
        // Noted before building, so the last check compares the button with this gun's own
        // starting state: shown on the AK, hidden on the Colt.
        bool fireMode = play.find("Controls/Fire Mode Button") != nullptr;
        EXPECT_EQ(fireMode, std::string(gun) == "ak47");
        play.openBuild();
        play.frames(1);
        for (const char* control : {"Controls/Fire Button", "Controls/Round Counter",
                                    "Controls/Fire Mode Button", "Controls/Zoom Button"})
            EXPECT_EQ(play.find(control), nullptr) << control;
        // The way out of the scene stays on screen while building.
        EXPECT_NE(play.find("Controls/Back Button"), nullptr);
        play.finish();
        play.frames(1);
        EXPECT_NE(play.find("Controls/Fire Button"), nullptr);
        EXPECT_NE(play.find("Controls/Zoom Button"), nullptr);
        // A return that simply showed every control would bring up the Colt's hidden button and
        // fail here.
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
    // Both players reach the controller through the one static BuildController::instance, so
    // checks on `play` have to come before this line.
    BuilderPlay plain("sar");
    plain.key(Key::Escape);
    EXPECT_FALSE(plain.controller().isBuilding);
}

}  // namespace
}  // namespace sl::test
