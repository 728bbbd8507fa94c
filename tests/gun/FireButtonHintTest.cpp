// The line under the fire button that says why it will not fire, read as a player reads it on
// the real gun scenes in both languages.
#include <gtest/gtest.h>

#include <string>

#include "engine/store/Preferences.h"
#include "engine/ui/Widgets.h"
#include "tests/gun/GunScene.h"

namespace gun_test {
namespace {

// Each case names a gun, an action that brings it into some state, and what the player should then
// see: the hint's text and the look of the fire button. The single test body loads the gun in the
// case's language, runs the action and reads both from the scene. The helpers below are such
// actions, built on one another where a state needs several steps.
struct WhyCase {
    const char* name;
    const char* gun;
    bool chinese;
    void (*act)(GunScene&);
    const char* shows;
    bool buttonLive;
    // Also true in the cases where the button is not live, since a dead button is drawn grey too.
    bool buttonDimmed;
};

// GoogleTest calls this to print the parameter.
void PrintTo(const WhyCase& c, std::ostream* os) {
    *os << c.name;
}

void inChinese(sl::test::Play& play) {
    play.engine().preferences().setString("lang", "zh");
}

void reloadAndRack(GunScene& g) {
    emptyThenReload(g);
    g.p().drag(g.slider(), -2.5f, 5);
    g.p().advance(0.5);
}

// On the colt the slider is the hammer, so dragging it cocks the gun.
void cock(GunScene& g) {
    g.settle();
    g.p().drag(g.slider(), 0, 10, -0.6f);
    g.p().advance(0.3);
}

// Firing drops the hammer again, which must bring the hint back.
void cockAndFire(GunScene& g) {
    cock(g);
    g.p().tap(g.trigger());
    g.p().advance(0.5);
}

class FireHint : public ::testing::TestWithParam<WhyCase> {};

TEST_P(FireHint, SaysWhyTheGunWillNotFire) {
    const WhyCase c = GetParam();
    GunScene g(c.gun, {}, c.chinese ? inChinese : inEnglish);
    c.act(g);
    // One more frame, so that the button and hint are read after an update that follows the
    // action.
    g.p().frames(1);
    auto& fire = g.p().component<sl::Button>("Controls/Fire Button");
    EXPECT_EQ(fire.interactable, c.buttonLive);
    // A button that is not interactable counts as grey whatever its dimmed flag says.
    EXPECT_EQ(!fire.interactable || fire.dimmed, c.buttonDimmed) << "drawn grey";
    EXPECT_EQ(g.p().component<sl::Text>("Controls/Fire Hint").text, c.shows);
}

// Empty or not racked, the button is dead; on safe or with the hammer down it stays live but grey.
// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    States, FireHint,
    ::testing::Values(
        WhyCase{"ready", "ak47", false, nothing, "", true, false},
        WhyCase{"empty", "ak47", false, fireLast, "Empty", false, true},
        WhyCase{"empty_chinese", "ak47", true, fireLast, "没有子弹", false, true},
        WhyCase{"reloaded_not_racked", "ak47", false, emptyThenReload, "Not racked", false, true},
        WhyCase{"not_racked_chinese", "glock", true, emptyThenReload, "请先上膛", false, true},
        WhyCase{"racked_again", "ak47", false, reloadAndRack, "", true, false},
        WhyCase{"safe", "ak47", false, lockWithLever, "On safe", true, true},
        WhyCase{"safe_chinese", "ak47", true, lockWithLever, "保险已开", true, true},
        WhyCase{"hammer_down", "colt", false, nothing, "Cock the hammer", true, true},
        WhyCase{"hammer_down_chinese", "colt", true, nothing, "请先扳起击锤", true, true},
        WhyCase{"hammer_cocked", "colt", false, cock, "", true, false},
        WhyCase{"hammer_down_after_a_shot", "colt", false, cockAndFire, "Cock the hammer", true,
                true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gun_test
