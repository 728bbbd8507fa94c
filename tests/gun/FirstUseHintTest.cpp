// First-use hints on the real gun scenes: the arrow shows over the next thing to do, goes once
// it is done, stays gone on that gun, and the options menu's toggle turns all hints off.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/store/Preferences.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "gun/FirstUseHint.h"
#include "tests/gun/GunScene.h"

namespace gun_test {
namespace {

bool arrowShown(GunScene& g) {
    return g.p().component<sl::Image>("Controls/Hint").enabled();
}

std::string hinted(GunScene& g) {
    return g.p().component<FirstUseHint>("Controls/Hint").nextAction();
}

void emptyTheGun(GunScene& g) {
    g.settle();
    g.shot().countt = 1;
    g.p().tap(g.trigger());
    g.p().advance(0.5);
}

// Screen pixels from the arrow's centre to the part it points at.
sl::Vec2 arrowOffset(GunScene& g, const std::string& part) {
    const sl::Vec2 arrow =
        g.p().component<sl::RectTransform>("Controls/Hint").screenRect().center();
    const sl::Vec3 at =
        sl::Camera::main()->worldToScreen(g.p().object(part).transform().position());
    return {arrow.x - at.x, arrow.y - at.y};
}

TEST(FirstUseHint, PointsAtThePartOnScreen) {
    GunScene g("glock");
    emptyTheGun(g);
    const sl::Vec2 reload = arrowOffset(g, g.tagged("magazin"));
    EXPECT_LT(std::abs(reload.x), 60) << "above the magazine";
    EXPECT_GT(reload.y, 0) << "above the magazine";
    EXPECT_LT(reload.y, 200) << "above the magazine";
    g.p().tap("Controls/Reload Button");
    g.p().advance(2.5);
    ASSERT_EQ(hinted(g), "rack");
    const sl::Vec2 rack = arrowOffset(g, g.slider());
    EXPECT_GT(rack.x, 0) << "behind the slide";
    EXPECT_LT(rack.x, 200) << "behind the slide";
    EXPECT_LT(std::abs(rack.y), 60) << "level with the slide";
}

TEST(FirstUseHint, ShowsTheNextActionUntilItIsDoneOnceOnThatGun) {
    GunScene g("ak47");
    EXPECT_FALSE(arrowShown(g)) << "a ready gun needs no hint";
    emptyTheGun(g);
    EXPECT_EQ(hinted(g), "reload");
    EXPECT_TRUE(arrowShown(g));
    g.p().tap("Controls/Reload Button");
    g.p().advance(2.5);
    EXPECT_EQ(hinted(g), "rack") << "a new magazine must be racked";
    EXPECT_TRUE(arrowShown(g));
    g.p().drag(g.slider(), -2.5f, 5);
    g.p().advance(0.5);
    EXPECT_TRUE(g.shot().readyToFire);
    EXPECT_FALSE(arrowShown(g));
    EXPECT_EQ(g.p().engine().preferences().getInt("hint ak47 reload"), 1);
    EXPECT_EQ(g.p().engine().preferences().getInt("hint ak47 rack"), 1);
    // Done once: emptied again, the gun shows no hint.
    emptyTheGun(g);
    EXPECT_EQ(hinted(g), "reload");
    EXPECT_FALSE(arrowShown(g));
}

// A revolver looks ready with its hammer down: the arrow comes back after each shot until the
// hammer has been cocked three times.
TEST(FirstUseHint, TheRevolverAsksToCockTheHammerAfterEachShotUntilLearnt) {
    GunScene colt("colt");
    colt.settle();
    for (int cocked = 0; cocked < 3; ++cocked) {
        EXPECT_EQ(hinted(colt), "cock") << cocked;
        EXPECT_TRUE(arrowShown(colt)) << cocked;
        colt.p().drag(colt.slider(), 0, 10, -0.6f);
        colt.p().advance(0.3);
        EXPECT_FALSE(arrowShown(colt)) << "cocked " << cocked;
        colt.p().tap(colt.trigger());
        colt.p().advance(0.5);
    }
    EXPECT_EQ(hinted(colt), "cock");
    EXPECT_FALSE(arrowShown(colt)) << "learnt";
}

TEST(FirstUseHint, TheShotgunAsksForThePumpAfterAShot) {
    GunScene shotgun("shotgun");
    shotgun.settle();
    shotgun.p().tap(shotgun.trigger());
    shotgun.p().advance(0.3);
    ASSERT_FALSE(shotgun.shot().readyToFire);

    EXPECT_EQ(hinted(shotgun), "pump");
}

// ---- An empty shotgun tube and an empty revolver cylinder ----

void emptyTheTube(GunScene& g) {
    g.settle();
    g.shot().countt = 1;
    g.p().tap(g.trigger());
    g.p().advance(0.5);
    g.p().tap(g.slider());  // open: the last shell out (the pump moves for 0.6 s)
    g.p().advance(1);
    g.p().tap(g.slider());  // closed again, with nothing to chamber
    g.p().advance(1);
}

const std::string kColtParts = "colt parts/pivot/recoil/movable part/parts";
const std::string kColtFace = kColtParts + "/pivot/cev pivot/burence";

void emptyTheCylinder(GunScene& g) {
    g.settle();
    g.shot().countt = 1;
    g.p().drag(g.slider(), 0, 10, -0.6f);  // cocked
    g.p().tap(g.trigger());
    g.p().advance(0.5);
}

struct EmptyCase {
    const char* name;
    const char* gun;
    void (*empty)(GunScene&);
    const char* action;
    std::vector<std::string> taps;  // what the player taps, in turn, each followed by 0.5 s
    std::string pointsAt;           // what the arrow stands over until the last tap
};

// Test names show the case, not its bytes.
void PrintTo(const EmptyCase& c, std::ostream* os) {
    *os << c.name;
}

class EmptyHint : public ::testing::TestWithParam<EmptyCase> {};

TEST_P(EmptyHint, PointsAtWhatLoadsTheGunUntilItIsDone) {
    const EmptyCase c = GetParam();
    GunScene g(c.gun);
    c.empty(g);
    ASSERT_EQ(g.shot().countt, 0);
    for (const std::string& tap : c.taps) {
        EXPECT_EQ(hinted(g), c.action) << "before " << tap;
        ASSERT_TRUE(arrowShown(g)) << "before " << tap;
        const sl::Vec2 arrow =
            g.p().component<sl::RectTransform>("Controls/Hint").screenRect().center();
        const sl::Vec2 at = *g.p().player().screenPointOf(c.pointsAt);
        EXPECT_LT(std::abs(arrow.x - at.x), 60) << "above " << c.pointsAt << " before " << tap;
        EXPECT_GT(arrow.y - at.y, 0) << "above " << c.pointsAt << " before " << tap;
        EXPECT_LT(arrow.y - at.y, 200) << "above " << c.pointsAt << " before " << tap;
        g.p().tap(tap);
        g.p().advance(0.5);
    }
    EXPECT_GT(g.shot().countt, 0);
    EXPECT_NE(hinted(g), c.action);
    EXPECT_EQ(g.p().engine().preferences().getInt(std::string("hint ") + c.gun + " " + c.action),
              1);
    // Done once: empty again, that hint stays away.
    g.shot().countt = 0;
    g.p().advance(0.5);
    EXPECT_EQ(hinted(g), c.action);
    EXPECT_FALSE(arrowShown(g));
}

INSTANTIATE_TEST_SUITE_P(
    Guns, EmptyHint,
    ::testing::Values(EmptyCase{"shotgun_tube",
                                "shotgun",
                                emptyTheTube,
                                "load",
                                {"Controls/Reload Button"},
                                "Controls/Reload Button"},
                      // The closed cylinder is tapped open where its face lies in the window,
                      // then the face, swung out, is tapped full.
                      EmptyCase{"revolver_cylinder",
                                "colt",
                                emptyTheCylinder,
                                "reload",
                                {kColtParts + "/cylinder", kColtFace},
                                kColtFace}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FirstUseHint, TheHintsToggleTurnsThemOffAndIsRemembered) {
    GunScene g("glock");
    auto& toggle = g.p().component<sl::Toggle>("Hints Toggle");
    EXPECT_TRUE(toggle.isOn()) << "on by default";
    toggle.setIsOn(false);
    EXPECT_EQ(g.p().engine().preferences().getInt("hints", 1), 0);
    emptyTheGun(g);
    EXPECT_EQ(hinted(g), "reload");
    EXPECT_FALSE(arrowShown(g));
}

TEST(FirstUseHint, TheArrowNeverTakesThePointer) {
    GunScene g("glock");
    emptyTheGun(g);
    ASSERT_TRUE(arrowShown(g));
    EXPECT_FALSE(g.p().component<sl::Image>("Controls/Hint").raycastTarget);
    g.p().tap(g.tagged("magazin"));
    g.p().advance(2.5);
    EXPECT_EQ(g.shot().countt, g.shot().Count) << "the tap under the arrow changed the magazine";
}

}  // namespace
}  // namespace gun_test
