// The fire-mode lever: the mode cycle on two- and three-position guns, its 0.2 s turn lock, the
// halved slider travel while locked, and the button's labels.
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <vector>

#include "engine/store/Preferences.h"
#include "engine/ui/Widgets.h"
#include "gun/FireRate.h"
#include "gun/Repertir.h"
#include "gun/Shot.h"
#include "tests/gun/GunControlsFixture.h"
#include "tests/gun/GunScene.h"

using namespace controls_test;

namespace {

// Checks that tapping the lever or its button moves Shot's mode, the lever's angle, the slider
// limit and the label together. Most tests edit the fixture JSON, load it, tap, and let simulated
// time pass before tapping again, because a turn in progress swallows taps. Modes step down and
// wrap: 3 (Auto), 2 (Semi), 1 (Safe), then 3 again, while a two-position gun swaps its own mode
// with 1. The last suite loads real gun scenes and checks only the label they start with.
const char* kLever = "fx parts/pivot/rate_of_fire";

// Folds the angle into -180 to 180 so it can be compared with the negative positions in the scene:
// a lever at -90 that reads as 270 becomes 270 - 360 = -90.
float leverAngle(sl::test::Play& play) {
    float z = play.object(kLever).transform().eulerAngles().z;
    return z > 180 ? z - 360 : z;
}

std::string fireModeLabel(sl::test::Play& play) {
    return play.component<sl::Text>("Canvas/Fire Mode Button/Label").text;
}

// The state expected once a tap's turn has finished.
struct Step {
    int mode;  // Shot.modeOfFire after the tap
    float lever;
    float travel;  // Repertir.horizontalLimit
    const char* label;
};

// One gun setup: positions is written to numberOfPos and ownMode to SetModeOfFire before the scene
// loads. The steps run in order on one scene, so each row starts from the mode the row before it
// left.
struct Lever {
    const char* name;
    int positions;
    int ownMode;
    std::vector<Step> steps;
};
// Names the case in test listings.
void PrintTo(const Lever& c, std::ostream* os) {
    *os << c.name;
}

class FireRateCycle : public ::testing::TestWithParam<Lever> {};

TEST_P(FireRateCycle, EachTapStepsTheLever) {
    const Lever& lever = GetParam();
    sl::test::Play play;
    json scene = fixture();
    auto& rate = component(scene, "fx parts", "FireRate");
    rate["numberOfPos"] = lever.positions;
    rate["pos1"] = -90;
    rate["pos2"] = -45;
    rate["pos3"] = 0;
    component(scene, "fx parts", "Shot")["SetModeOfFire"] = lever.ownMode;
    load(play, scene);
    // The lever starts at pos1 whatever the gun's own mode is, so pos1 stands for that mode and
    // not for a fixed one.
    EXPECT_FLOAT_EQ(leverAngle(play), -90);
    EXPECT_EQ(fireModeLabel(play), lever.ownMode == 3 ? "Auto" : "Semi") << "the starting mode";
    auto& shot = play.component<Shot>("fx parts");
    for (std::size_t i = 0; i < lever.steps.size(); ++i) {
        const Step& step = lever.steps[i];
        play.tap(kLever);
        // Longer than the 0.2 s turn, so the lever is at rest when its angle is read and the next
        // tap is not ignored.
        play.advance(0.25);
        EXPECT_EQ(shot.modeOfFire, step.mode) << "tap " << i + 1;
        EXPECT_NEAR(leverAngle(play), step.lever, 1e-3) << "tap " << i + 1;
        EXPECT_FLOAT_EQ(Repertir::horizontalLimit, step.travel) << "tap " << i + 1;
        EXPECT_EQ(fireModeLabel(play), step.label) << "tap " << i + 1;
    }
    // One click for each accepted tap; loading the scene must make none, or the count would be too
    // high.
    EXPECT_EQ(play.audio().count("lever"), static_cast<int>(lever.steps.size()));
}

// The last row of ThreePositions repeats the first, which proves the wrap from Auto back to Semi.
// GoogleTest accepts only letters, digits and underscores in the case names.
INSTANTIATE_TEST_SUITE_P(
    Levers, FireRateCycle,
    ::testing::Values(
        Lever{"ThreePositions",
              3,
              3,
              {{2, -45, 1.8f, "Semi"},
               {1, 0, 0.9f, "Safe"},
               {3, -90, 1.8f, "Auto"},
               {2, -45, 1.8f, "Semi"}}},
        Lever{"TwoPositionsOwnModeSemi",
              2,
              2,
              {{1, -45, 0.9f, "Safe"}, {2, -90, 1.8f, "Semi"}, {1, -45, 0.9f, "Safe"}}},
        Lever{"TwoPositionsOwnModeAuto", 2, 3, {{1, -45, 0.9f, "Safe"}, {3, -90, 1.8f, "Auto"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Three taps in a row move the mode only one step, from 3 to 2. The lever and the button share the
// lock, so a tap on either is ignored until the turn ends.
TEST(FireRateTest, TheTurnLocksTheLeverAndTheButtonFor0_2s) {
    sl::test::Play play;
    load(play, fixture());
    auto& shot = play.component<Shot>("fx parts");
    play.tap(kLever);
    play.tap(kLever);
    play.tap("Canvas/Fire Mode Button");
    EXPECT_EQ(shot.modeOfFire, 2);
    EXPECT_EQ(play.audio().count("lever"), 1) << "ignored taps make no click";
    play.advance(0.2);
    play.tap("Canvas/Fire Mode Button");
    EXPECT_EQ(shot.modeOfFire, 1);
}

// Two taps bring the gun from 3 to 1. The slider racks toward negative x, so the smallest x seen
// over 40 frames is its deepest point: 0.9, half of the usual 1.8.
TEST(FireRateTest, LockedGunRacksOverHalfItsTravel) {
    sl::test::Play play;
    load(play, fixture());
    play.tap(kLever);
    play.advance(0.25);
    play.tap(kLever);
    play.advance(0.25);
    ASSERT_EQ(play.component<Shot>("fx parts").modeOfFire, 1);
    auto& slider = play.object("fx parts/pivot/bolt").transform();
    float rest = slider.localPosition().x;
    play.component<Repertir>("fx parts").ClickDetectTarget();
    float deepest = rest;
    for (int i = 0; i < 40; ++i) {
        play.frames(1);
        deepest = std::min(deepest, slider.localPosition().x);
    }
    EXPECT_FLOAT_EQ(rest - deepest, 0.9f);
}

TEST(FireRateTest, ChineseLabelsFollowTheStoredLanguage) {
    sl::test::Play play;
    // Must come before load, which stores English when no language is set yet.
    play.engine().preferences().setString("lang", "zh");
    load(play, fixture());
    EXPECT_EQ(fireModeLabel(play), "全自动");
    play.tap(kLever);
    // Read without waiting: the label changes with the tap, not at the end of the turn.
    EXPECT_EQ(fireModeLabel(play), "半自动");
    play.advance(0.25);
    play.tap(kLever);
    EXPECT_EQ(fireModeLabel(play), "保险");
}

TEST(FireRateTest, AnyOtherPositionCountLeavesTheGunAlone) {
    sl::test::Play play;
    json scene = fixture();
    component(scene, "fx parts", "FireRate")["numberOfPos"] = 0;
    load(play, scene);
    play.tap(kLever);
    play.advance(0.25);
    EXPECT_EQ(play.component<Shot>("fx parts").modeOfFire, 3);
    EXPECT_FLOAT_EQ(Repertir::horizontalLimit, 1.8f);
}

struct StartLabel {
    const char* gun;
    int mode;
    const char* label;
};

void PrintTo(const StartLabel& c, std::ostream* os) {
    *os << c.gun;
}

class StartingLabel : public ::testing::TestWithParam<StartLabel> {};

TEST_P(StartingLabel, NamesTheModeTheGunStartsIn) {
    const StartLabel c = GetParam();
    // GunScene stores no language itself, so it is set here before the scene loads. The hook is a
    // plain function pointer, so this lambda cannot capture anything.
    gun_test::GunScene g(c.gun, {}, [](sl::test::Play& play) {
        play.engine().preferences().setString("lang", "en");
    });
    g.p().frames(1);
    EXPECT_EQ(g.shot().modeOfFire, c.mode);
    EXPECT_EQ(g.p().component<sl::Text>("Controls/Fire Mode Button/Label").text, c.label);
}

INSTANTIATE_TEST_SUITE_P(Guns, StartingLabel,
                         ::testing::Values(StartLabel{"ak47", 3, "Auto"},
                                           StartLabel{"bush", 3, "Auto"},
                                           StartLabel{"master", 3, "Auto"},
                                           StartLabel{"dragunov", 2, "Semi"},
                                           StartLabel{"glock", 3, "Auto"}),
                         [](const auto& info) { return std::string(info.param.gun); });

}  // namespace
