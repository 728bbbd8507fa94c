// The gun screen's keys and pad buttons: each does what the tap or drag it stands for does, on
// every gun, and the gates that stop a finger stop it too.
#include <gtest/gtest.h>

#include "builder/BuildController.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "gun/CameraZoom.h"
#include "gun/MenuScript.h"
#include "gun/PadRumble.h"
#include "gun/Reload.h"
#include "inside/Cutaway.h"
#include "tests/gun/GunScene.h"

namespace gun_test {
namespace {

// Drives the gun screen by keyboard and by pad and checks the result in the gun's state, its
// sounds or its rumble requests. The table of guns feeds the longest test, which works through the
// controls in turn and closes whatever it opened before the next step, because an open menu or
// build mode blocks other controls. The remaining tests cover holding the trigger, leaving with it
// held, the options menu as a gate, and rumble.
struct GunCase {
    const char* gun;
    bool lever;               // has a fire-mode lever
    const char* actionSound;  // what working the action sounds (the revolver: its hammer cocks)
};

// A null sound makes the test watch the hammer's position instead, as for the colt. A gun listed
// without a lever is expected to keep its fire mode when the key is pressed.
const GunCase kGuns[] = {
    {"ak47", true, "rep pull"},     {"bush", true, "rep pull"},  {"master", true, "rep pull"},
    {"dragunov", true, "rep pull"}, {"glock", true, "rep pull"}, {"sar", false, "rep pull"},
    {"p3", false, "rep pull"},      {"shotgun", false, "pump"},  {"colt", false, nullptr},
};

// This and the two helpers below read false when the instance does not exist, so "closed" and
// "absent" look the same. The checks for true are what prove that the key works.
bool menuOpen() {
    return MenuScript::instance && MenuScript::instance->isOn;
}
bool cutawayOn() {
    return Cutaway::instance && Cutaway::instance->on;
}
bool building() {
    return BuildController::instance && BuildController::instance->isBuilding;
}

TEST(GunKeys, EachKeyAndPadButtonDoesWhatItsControlDoesOnEveryGun) {
    for (const GunCase& c : kGuns) {
        for (bool pad : {false, true}) {
            SCOPED_TRACE(std::string(c.gun) + (pad ? " by pad" : " by keys"));
            // A new scene for each gun and device, so the pad run does not start from what the
            // keys left behind.
            GunScene g(c.gun);
            g.settle();
            auto press = [&](sl::Key key, sl::PadButton button) {
                if (pad)
                    g.p().player().pad(button);
                else
                    g.p().key(key);
            };
            int mode = g.shot().modeOfFire;
            press(sl::Key::F, sl::PadButton::LeftShoulder);
            g.p().advance(0.3);
            // Checks both ways: with a lever the mode must change, without one it must stay.
            EXPECT_EQ(g.shot().modeOfFire != mode, c.lever) << "the lever";

            ASSERT_TRUE(CameraZoom::instance);
            bool zoomed = CameraZoom::instance->isZoomed;
            press(sl::Key::Z, sl::PadButton::RightShoulder);
            g.p().advance(0.3);
            EXPECT_NE(CameraZoom::instance->isZoomed, zoomed) << "zoom";
            // Zooms back for the later steps; the 0.3 s before it outlasts the zoom button's 0.25
            // s block.
            press(sl::Key::Z, sl::PadButton::RightShoulder);
            g.p().advance(0.3);

            press(sl::Key::O, sl::PadButton::Start);
            g.p().advance(0.5);
            EXPECT_TRUE(menuOpen()) << "the options open";
            // Pressed while the menu is open, to show the gate; the same press after closing must
            // open the cutaway.
            press(sl::Key::C, sl::PadButton::LeftStick);
            g.p().advance(0.3);
            EXPECT_FALSE(cutawayOn()) << "no cutaway under the options";
            press(sl::Key::O, sl::PadButton::Start);
            g.p().advance(0.5);
            EXPECT_FALSE(menuOpen()) << "and close";

            press(sl::Key::C, sl::PadButton::LeftStick);
            g.p().advance(0.3);
            EXPECT_TRUE(cutawayOn()) << "the cutaway opens";
            press(sl::Key::C, sl::PadButton::LeftStick);
            g.p().advance(0.3);
            EXPECT_FALSE(cutawayOn()) << "and closes";

            press(sl::Key::B, sl::PadButton::Back);
            g.p().advance(0.5);
            EXPECT_TRUE(building()) << "build mode opens";
            press(sl::Key::C, sl::PadButton::LeftStick);
            g.p().advance(0.3);
            EXPECT_FALSE(cutawayOn()) << "no cutaway while building";
            press(sl::Key::B, sl::PadButton::Back);
            g.p().advance(0.5);
            EXPECT_FALSE(building()) << "FINISH closes it";

            // Taken just before the press, because the check is for a rise and not for a total.
            int pulls = c.actionSound ? g.p().audio().count(c.actionSound) : 0;
            int hammer = g.shot().hammerPos;
            press(sl::Key::E, sl::PadButton::Y);
            g.p().advance(1);
            if (c.actionSound)
                EXPECT_GT(g.p().audio().count(c.actionSound), pulls) << "the action is worked";
            else
                EXPECT_NE(g.shot().hammerPos, hammer) << "the hammer cocks";
        }
    }
}

TEST(GunKeys, TheTriggerKeyHoldsTheTriggerAsTheFireButtonDoes) {
    for (bool pad : {false, true}) {
        SCOPED_TRACE(pad ? "right trigger" : "Space");
        GunScene g("ak47");
        g.settle();
        int before = g.fired();
        if (pad) {
            // 0.4 of the travel must not fire. The count in before is older than this, so a shot
            // here would also spoil the total of 5 below.
            g.p().player().padAxis(sl::PadAxis::RightTrigger, 0.4f);
            g.p().advance(0.5);
            EXPECT_EQ(g.fired(), before) << "short of the pull, no shot";
            g.p().player().padAxis(sl::PadAxis::RightTrigger, 1);
            g.p().advance(0.5);
            // The pad axis stays where it was put, so it has to be let go by hand; holdKey takes
            // the length of the hold itself.
            g.p().player().padAxis(sl::PadAxis::RightTrigger, 0);
        } else {
            g.p().player().holdKey(sl::Key::Space, 0.5);
        }
        // 5 shots in 0.5 s is one every 0.1 s, and key and pad must agree on it.
        EXPECT_EQ(g.fired() - before, 5) << "automatic fire for as long as it is held";
        int after = g.fired();
        g.p().advance(0.5);
        EXPECT_EQ(g.fired(), after) << "let go, it stops";
    }
}

// The scene's teardown lets go of a trigger still held; nothing is left to hear it, and that is
// no fault.
TEST(GunKeys, LeavingTheGunScreenWithTheTriggerHeldLogsNoError) {
    GunScene g("ak47");
    g.settle();
    // Not released anywhere in this test, so the trigger is still down when the scene goes.
    g.p().player().padAxis(sl::PadAxis::RightTrigger, 1);
    g.p().advance(0.2);
    g.p().key(sl::Key::Escape);
    g.p().advance(1);
    // If the scene had stayed, an empty error log would say nothing about teardown.
    ASSERT_NE(sl::SceneManager::activeSceneName(), "ak47") << "the back key left the gun";
    EXPECT_EQ(g.p().log().errors(), std::vector<std::string>{});
}

TEST(GunKeys, TheOptionsMenuStopsTheTriggerTheMagazineAndTheActionAsItStopsAFinger) {
    GunScene g("ak47");
    g.settle();
    g.p().key(sl::Key::O);
    g.p().advance(0.5);
    ASSERT_TRUE(menuOpen());
    // Starting counts for shots and pulls; no magazine has been changed yet, so that sound is
    // compared with 0 directly.
    int shots = g.fired(), pulls = g.p().audio().count("rep pull");
    g.p().player().holdKey(sl::Key::Space, 0.3);
    g.p().key(sl::Key::R);
    g.p().key(sl::Key::E);
    // A full second, so that an effect that comes late would still be caught.
    g.p().advance(1);
    EXPECT_EQ(g.fired(), shots);
    EXPECT_EQ(g.p().audio().count("magazine out"), 0);
    EXPECT_EQ(g.p().audio().count("rep pull"), pulls);
    g.p().key(sl::Key::O);
    g.p().advance(0.5);
    g.p().key(sl::Key::R);
    // Short on purpose: isReloading has to be read while the reload is still under way.
    g.p().advance(0.2);
    EXPECT_TRUE(g.p().component<Reload>(g.parts()).isReloading) << "closed, R reloads again";
}

TEST(GunKeys, ShotsRumbleByCalibreOnlyWithVibrationOn) {
    struct RumbleCase {
        const char* gun;
        sl::Rumble expected;
    };
    // Low strength, high strength and milliseconds. They do not all grow together: the shotgun has
    // the strongest low and the longest time, but its high of 0.6 is below the ak47's 0.9.
    const RumbleCase cases[] = {
        {"glock", {0.25f, 0.45f, 60}},
        {"ak47", {0.45f, 0.9f, 90}},
        {"shotgun", {1.0f, 0.6f, 180}},
    };
    for (const RumbleCase& c : cases) {
        SCOPED_TRACE(c.gun);
        GunScene g(c.gun);
        g.settle();
        sl::Input& in = g.p().engine().input();
        g.p().component<sl::Toggle>("Vibration Toggle").setIsOn(true);
        g.p().key(sl::Key::Space);
        g.p().advance(0.5);
        // Exactly one shot, so that exactly one request can be expected; with more, lastRumble
        // would show only the latest.
        ASSERT_EQ(g.fired(), 1);
        ASSERT_EQ(in.rumbleRequests, 1);
        EXPECT_EQ(in.lastRumble.low, c.expected.low);
        EXPECT_EQ(in.lastRumble.high, c.expected.high);
        EXPECT_EQ(in.lastRumble.milliseconds, c.expected.milliseconds);
    }
    // A separate scene whose toggle is left alone. The shot is asserted first, since no rumble
    // means something only if the gun fired.
    GunScene off("glock");
    off.settle();
    off.p().key(sl::Key::Space);
    off.p().advance(0.5);
    ASSERT_EQ(off.fired(), 1);
    EXPECT_EQ(off.p().engine().input().rumbleRequests, 0) << "vibration is off by default";
}

}  // namespace
}  // namespace gun_test
