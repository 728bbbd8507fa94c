// The wiring of the gun scene's controls: which control gets which listener, and which none.
#include <gtest/gtest.h>

#include <ostream>

#include <functional>

#include "engine/core/SceneManager.h"
#include "engine/store/Preferences.h"
#include "engine/ui/Widgets.h"
#include "gun/CameraZoom.h"
#include "gun/FireRate.h"
#include "gun/Reload.h"
#include "gun/Shot.h"
#include "tests/gun/GunControlsFixture.h"

using namespace controls_test;

namespace {

// Returns how many listeners the button's click has. The path is relative to the canvas, and the
// button must exist there, because the result of find is used without a check.
std::size_t listeners(sl::test::Play& play, const std::string& button) {
    // Hidden controls too: a lookup by path from the canvas.
    sl::Transform* t = play.object("Canvas").transform().find(button);
    return t->gameObject().getComponent<sl::Button>()->onClick.listenerCount();
}

// The count must be exactly one: with none the control is dead, and with two a single tap would
// act twice.
TEST(SetUpButtonsCSTest, MagazineGunGetsEveryListener) {
    sl::test::Play play;
    load(play, fixture());
    for (const char* b : {"Reload Button", "Zoom Button", "Fire Mode Button", "Options Button",
                          "Close Button", "Build Button", "Finish Button", "Back Button"})
        EXPECT_EQ(listeners(play, b), 1u) << b;
    EXPECT_EQ(play.component<sl::Toggle>("Canvas/Unlimited Toggle").onValueChanged.listenerCount(),
              1u);
    EXPECT_EQ(play.component<sl::Slider>("Canvas/Slider UI").onValueChanged.listenerCount(), 1u);
    // The fire button needs press and release separately, since holding it down matters, so it
    // uses an EventTrigger rather than a click.
    auto& trigger = play.component<sl::EventTrigger>("Canvas/Fire Button");
    EXPECT_EQ(trigger.pointerDown.listenerCount(), 1u);
    EXPECT_EQ(trigger.pointerUp.listenerCount(), 1u);
}

// Counting listeners does not show where they lead, so each control is used here and its effect
// read from the component behind it. The steps share one scene, and time advances between them so
// that one action does not run into the next.
TEST(SetUpButtonsCSTest, ControlsReachTheComponentsThatServeThem) {
    sl::test::Play play;
    load(play, fixture());
    auto& shot = play.component<Shot>("fx parts");

    play.press("Canvas/Fire Button");
    EXPECT_TRUE(shot.canFire);
    play.release();
    EXPECT_FALSE(shot.canFire);

    play.tap("Canvas/Reload Button");
    EXPECT_TRUE(play.component<Reload>("fx parts").isReloading);
    play.advance(2.1);

    play.tap("Canvas/Fire Mode Button");
    EXPECT_EQ(shot.modeOfFire, 2);
    play.advance(0.3);

    play.tap("Canvas/Zoom Button");
    play.advance(0.2);
    EXPECT_TRUE(play.component<CameraZoom>("Main Camera").isZoomed);

    play.tap("Canvas/Unlimited Toggle");
    EXPECT_TRUE(shot.ammo);
    // The toggle must change the running gun and also store the choice under the ammunition key.
    EXPECT_EQ(play.engine().preferences().getInt("ammunition"), 1);
}

TEST(SetUpButtonsCSTest, BackLoadsTheFirstSceneOfTheBuild) {
    sl::test::Play play;
    load(play, fixture());
    play.tap("Canvas/Back Button");
    // The new scene is not expected in the frame of the tap, so a few frames pass before the
    // active scene is read.
    play.frames(3);
    EXPECT_EQ(sl::SceneManager::activeSceneIndex(), 0);
    EXPECT_EQ(sl::SceneManager::activeSceneName(), "Main");
}

struct Variant {
    const char* name;
    // Edits the scene data before it is loaded, so the wiring meets a scene that never had the
    // part.
    std::function<void(json&)> change;
    const char* button;
    std::size_t expected;
};
// Names the case in test listings.
void PrintTo(const Variant& c, std::ostream* os) {
    *os << c.name;
}

class SetUpButtonsVariant : public ::testing::TestWithParam<Variant> {};

// An expected count of 0 would also come out if the wiring had not run at all. The Back Button,
// which no variant touches, rules that out by still having its one listener.
TEST_P(SetUpButtonsVariant, WiresOnlyWhatTheSceneHas) {
    sl::test::Play play;
    json scene = fixture();
    GetParam().change(scene);
    play.loadText(scene.dump(), "fx");
    EXPECT_EQ(listeners(play, GetParam().button), GetParam().expected);
    EXPECT_EQ(listeners(play, "Back Button"), 1u) << "the wiring ran";
}

void noMenu(json& s) {
    // Must be a reference, or only a copy of the list would change. Erasing the last entry relies
    // on the menu being the last component of that object, so adding one after it breaks this
    // helper.
    auto& list = object(s, "Canvas/Canvas new")["components"];
    list.erase(list.end() - 1);
}

// Turns the fixture into a revolver: the flag is set, and both the magazine and the Reload
// component go, which leaves the reload button with nothing to call.
void revolver(json& s) {
    component(s, "fx parts", "Shot")["isRevolver"] = true;
    removeObject(s, "fx parts/pivot/mag");
    auto& list = object(s, "fx parts")["components"];
    for (auto it = list.begin(); it != list.end(); ++it)
        if ((*it)["type"] == "Reload") {
            list.erase(it);
            // Leaves the loop at once, because erasing an element invalidates the iterator.
            break;
        }
}

INSTANTIATE_TEST_SUITE_P(
    Controls, SetUpButtonsVariant,
    ::testing::Values(Variant{"NoLeverNoFireModeButton",
                              [](json& s) { removeObject(s, "fx parts/pivot/rate_of_fire"); },
                              "Fire Mode Button", 0},
                      Variant{"RevolverReloadButtonStaysUnwired", revolver, "Reload Button", 0},
                      Variant{"NoMenuNoOptionsButton", noMenu, "Options Button", 0},
                      Variant{"NoMenuNoBuildButton", noMenu, "Build Button", 0},
                      Variant{"NoCameraZoomNoZoomButton",
                              [](json& s) {
                                  // As with the menu, this relies on the zoom being the camera's
                                  // last component.
                                  auto& list = object(s, "Main Camera")["components"];
                                  list.erase(list.end() - 1);
                              },
                              "Zoom Button", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Without a lever the button is not just unwired but switched off. It is looked up through the
// canvas transform, which also finds inactive children.
TEST(SetUpButtonsCSTest, GunWithoutLeverHidesItsFireModeButton) {
    sl::test::Play play;
    json scene = fixture();
    removeObject(scene, "fx parts/pivot/rate_of_fire");
    play.loadText(scene.dump(), "fx");
    EXPECT_FALSE(
        play.object("Canvas").transform().find("Fire Mode Button")->gameObject().activeSelf());
}

}  // namespace
