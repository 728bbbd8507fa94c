// Gun lights: the tap lock, the shown/hidden switch and its inversion, the sliding switch that
// makes no sound, and the first scene of the build where taps are ignored.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/content/SceneLoader.h"
#include "gun/lightsOnOff.h"
#include "tests/gun/GunControlsFixture.h"
#include "tests/gun/GunScene.h"

using namespace controls_test;

namespace {

// Adds a light with a switch and a glow to the fixture scene, or takes one from a real gun, and
// checks what taps do to its state, its children and its sound. withLight() edits its own copy of
// the scene and returns it, and the collider it adds is what a tap can hit. Taps meant to count
// are spaced about half a second apart so that they clear the lock. The last test loads the same
// scene as the first of the build, where the light must stay off.
json withLight(json scene, bool inverseButton, bool translate = false) {
    json collider = {{"type", "BoxCollider"}, {"size", {1, 0.5, 1}}};
    json light = {{"type", "lightsOnOff"},
                  {"button", {{"ref", "fx parts/pivot/light/switch"}}},
                  {"imgLight", {{"ref", "fx parts/pivot/light/glow"}}},
                  {"inverseButton", inverseButton},
                  {"translate", translate},
                  {"EndPosT", {0.3, 0, 0}}};
    json object = {{"name", "light"}, {"position", {2.5, -0.5}}};
    object["components"] = json::array({collider, light});
    object["children"] = json::array({json{{"name", "switch"}, {"position", {-0.3, 0}}},
                                      json{{"name", "glow"}, {"position", {1, 0}}}});
    addChild(scene, "fx parts/pivot", object);
    return scene;
}

// Goes through the light's own transform because a hidden child isn't found by a path lookup.
bool activeChild(sl::test::Play& play, const char* name) {
    return play.object("fx parts/pivot/light").transform().find(name)->gameObject().activeSelf();
}

struct Inversion {
    const char* name;
    bool inverseButton;
    // Whether the switch is shown in each state. The glow needs no field, since it follows the
    // light in both cases.
    bool switchWhileOn, switchWhileOff;
};
// Names the case in test listings.
void PrintTo(const Inversion& c, std::ostream* os) {
    *os << c.name;
}

class LightSwitch : public ::testing::TestWithParam<Inversion> {};

TEST_P(LightSwitch, ShowsOrHidesTheSwitchWithAClick) {
    sl::test::Play play;
    load(play, withLight(fixture(), GetParam().inverseButton));
    EXPECT_FALSE(activeChild(play, "glow")) << "the glow is hidden at the start";
    play.tap("fx parts/pivot/light");
    EXPECT_TRUE(activeChild(play, "glow"));
    EXPECT_EQ(activeChild(play, "switch"), GetParam().switchWhileOn);
    // Lets the lock run out; without it the second tap would be ignored and the light would stay
    // on.
    play.advance(0.5);
    play.tap("fx parts/pivot/light");
    EXPECT_FALSE(activeChild(play, "glow"));
    EXPECT_EQ(activeChild(play, "switch"), GetParam().switchWhileOff);
    // One click for switching on and one for switching off.
    EXPECT_EQ(play.audio().count("light switch"), 2);
}

// Plain shows the switch together with the glow, and Inverted shows it only while the glow is
// hidden.
INSTANTIATE_TEST_SUITE_P(Lights, LightSwitch,
                         ::testing::Values(Inversion{"Plain", false, true, false},
                                           Inversion{"Inverted", true, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LightsOnOffTest, TapsWithinTheLockAreIgnored) {
    gun_test::GunScene gun("glock");
    auto& play = gun.p();
    const std::string light = "glock parts/pivot/recoil/light";
    auto& l = play.component<lightsOnOff>(light);
    play.tap(light);
    // Two frames short of 0.3 s, about 0.27 s, which leaves room for the frames the taps
    // themselves take and keeps the second tap inside the lock.
    play.advance(0.3 - 2.0 / 64);
    play.tap(light);
    EXPECT_TRUE(l.isOn) << "the tap 0.3 s later is ignored";
    play.advance(0.5);
    play.tap(light);
    EXPECT_FALSE(l.isOn);
    // Three taps but two sounds: the ignored one is silent as well.
    EXPECT_EQ(play.audio().count("light switch"), 2);
}

TEST(LightsOnOffTest, SlidingSwitchMovesSilently) {
    gun_test::GunScene gun("bush");
    auto& play = gun.p();
    const std::string light = "bush parts/pivot/recoil/light";
    auto& l = play.component<lightsOnOff>(light);
    auto& sw = play.object(light + "/light switch").transform();
    // A copy of the resting place, taken before the first tap, to prove that the switch returns to
    // exactly where it began.
    sl::Vec3 off = sw.localPosition();
    play.tap(light);
    // Time for the slide to finish, so the end position can be compared exactly.
    play.advance(0.1);
    EXPECT_TRUE(l.isOn);
    EXPECT_EQ(sw.localPosition(), l.EndPosT);
    EXPECT_TRUE(play.object(light + "/light glow").activeSelf());
    play.advance(0.4);
    play.tap(light);
    play.advance(0.1);
    EXPECT_EQ(sw.localPosition(), off);
    // The lookup by path skips hidden objects, so a null result is the proof here.
    EXPECT_EQ(play.engine().world().find(light + "/light glow"), nullptr) << "the glow is hidden";
    EXPECT_EQ(play.audio().count("light switch"), 0);
}

TEST(LightsOnOffTest, FirstSceneOfTheBuildIgnoresTaps) {
    sl::test::Play play;
    std::vector<std::string> errors;
    sl::SceneLoader loader(play.engine().options().contentDir);
    // The 0 puts the scene first in the build, and that is the one difference from the scene in
    // the switch tests, where the same tap works.
    auto scene =
        loader.loadSceneText(withLight(fixture(), false).dump(), "first.json", "Main", 0, errors);
    ASSERT_TRUE(errors.empty());
    play.engine().world().activateForTest(std::move(scene));
    // One frame lets the components start before the tap, so the tap is refused by the light and
    // not lost on a scene that isn't running yet.
    play.frames(1);
    play.tap("fx parts/pivot/light");
    EXPECT_FALSE(play.component<lightsOnOff>("fx parts/pivot/light").isOn);
    EXPECT_EQ(play.audio().count("light switch"), 0);
}

}  // namespace
