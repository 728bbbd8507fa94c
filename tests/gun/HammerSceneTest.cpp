// The pistol hammer of the p3 and the revolver hammer of the colt, worked as a player works them.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/physics/BoxCollider.h"
#include "gun/RotateOk.h"
#include "tests/gun/ActionScene.h"

namespace gun_test {
namespace {

sl::Quat aboutZ(float degrees) {
    return sl::Quat::euler(0, 0, degrees);
}

class P3Hammer : public ::testing::Test {
  protected:
    ActionScene g{"p3"};
    sl::Transform& hammer() { return g.p().object("p3 parts/pivot/recoil/hammer").transform(); }
    sl::Quat cocked() { return aboutZ(g.rep().HammerRotation); }
};

TEST_F(P3Hammer, FallsOnEachShotAndCocksAgainWithinTheCycle) {
    ASSERT_EQ(hammer().localRotation(), cocked());
    g.p().press("Controls/Fire Button");
    g.secondsUntil([&] { return g.fired() > 0; });
    ASSERT_EQ(g.fired(), 1);
    // A 0.2 s cycle: down in 0.02 s (two frames, the shot's included), then up again in
    // 0.033 s (three frames).
    EXPECT_NE(hammer().localRotation(), cocked()) << "falling in the shot's frame";
    g.p().frames(1);
    EXPECT_EQ(hammer().localRotation(), sl::Quat::identity());
    g.p().frames(2);
    EXPECT_NE(hammer().localRotation(), cocked());
    g.p().frames(1);
    EXPECT_EQ(hammer().localRotation(), cocked());
    g.p().release();
}

TEST_F(P3Hammer, TheLastRoundLeavesItDown) {
    g.shot().countt = 1;
    g.p().press("Controls/Fire Button");
    g.secondsUntil([&] { return g.fired() > 0; });
    g.p().release();
    g.p().advance(0.5);
    EXPECT_EQ(hammer().localRotation(), sl::Quat::identity());
}

TEST_F(P3Hammer, RackingTheSlideLeavesACockedHammerCocked) {
    g.p().press(g.slider());
    g.p().move(-0.6f, 0, 3);
    EXPECT_EQ(hammer().localRotation(), cocked()) << "a touch on the slide does not drop it";
    g.p().move(-1, 0, 3);
    g.p().release();
    EXPECT_TRUE(g.rep().lockedTouch) << "held until the slide is home";
    g.p().advance(0.3);
    EXPECT_EQ(g.sliderX(), g.rest());
    EXPECT_EQ(hammer().localRotation(), cocked());
    EXPECT_TRUE(g.shot().pistol.uZadnjiPolozaj);
    EXPECT_FALSE(g.rep().lockedTouch);
}

// ---- The colt: a drag down or back on the hammer turns it; let go, it snaps cocked or back ----

class ColtHammer : public ::testing::Test {
  protected:
    ActionScene g{"colt"};
    sl::Transform& trigger() { return g.p().object(g.trigger()).transform(); }
};

struct Drag {
    const char* name;
    float down;  // world units
    bool cocks;
};

// Test names show the case, not its bytes.
void PrintTo(const Drag& c, std::ostream* os) {
    *os << c.name;
}

class ColtSnap : public ColtHammer, public ::testing::WithParamInterface<Drag> {};

TEST_P(ColtSnap, SnapsCockedFrom22AndAHalfDegreesAndAdvancesTheCylinder) {
    const Drag c = GetParam();
    ASSERT_EQ(g.rep().HammerRotation, 30);
    g.p().press(g.slider());
    g.p().move(0, -c.down, 3);
    const float angle = g.sliderT().localEulerAngles().z;
    EXPECT_NEAR(angle, std::min(c.down * 60, 30.0f), 0.01)
        << "60 degrees per unit of downward travel, up to cocked";
    g.p().release();
    g.p().frames(5);  // 0.08 s: six steps, the release frame's included
    EXPECT_EQ(g.sliderT().localRotation(), c.cocks ? aboutZ(30) : sl::Quat::identity());
    EXPECT_EQ(trigger().localRotation(),
              c.cocks ? aboutZ(5 - RotateOk::rotateOkEndFloat) : sl::Quat::identity());
    EXPECT_EQ(g.shot().hammerPos, c.cocks ? 1 : 0);
    EXPECT_EQ(g.shot().curPosCount, c.cocks ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Colt, ColtSnap,
                         ::testing::Values(Drag{"short_of_22_5", 0.36f, false},
                                           Drag{"past_22_5", 0.39f, true},
                                           Drag{"all_the_way", 0.8f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A thumb on the spur pulls it back round the pin as well as down. A drag is world units along
// the tangent of the spur's arc where the finger lands (positive: the way the hammer turns
// toward cocked) plus a fixed offset.
struct ArcDrag {
    const char* name;
    float alongArc;
    float dx, dy;
    bool cocks;
};

// Test names show the case, not its bytes.
void PrintTo(const ArcDrag& c, std::ostream* os) {
    *os << c.name;
}

class ColtArcDrag : public ColtHammer, public ::testing::WithParamInterface<ArcDrag> {};

TEST_P(ColtArcDrag, CocksWhenTheFingerPullsTheSpurBackOrDown) {
    const ArcDrag c = GetParam();
    // The press lands on the hammer's collider centre; the hammer turns about its pin.
    sl::Transform& hammer = g.sliderT();
    const sl::Vec3 pin = hammer.position();
    const sl::Vec3 touch =
        hammer.transformPoint(g.p().object(g.slider()).getComponent<sl::BoxCollider>()->center);
    const float r = std::hypot(touch.x - pin.x, touch.y - pin.y);
    const float tx = -(touch.y - pin.y) / r, ty = (touch.x - pin.x) / r;
    g.p().press(g.slider());
    g.p().move(c.alongArc * tx + c.dx, c.alongArc * ty + c.dy, 6);
    g.p().release();
    g.p().frames(5);
    EXPECT_EQ(g.shot().hammerPos, c.cocks ? 1 : 0);
    EXPECT_EQ(g.sliderT().localRotation(), c.cocks ? aboutZ(30) : sl::Quat::identity());
    EXPECT_EQ(g.shot().curPosCount, c.cocks ? 1 : 0);
}

// Along the arc the spur goes back and a little down: 0.6 units of it carry the finger only
// 0.29 units down, short of what a downward drag needs to cock (0.375), so the arc counts.
INSTANTIATE_TEST_SUITE_P(Colt, ColtArcDrag,
                         ::testing::Values(ArcDrag{"back_along_the_arc", 0.6f, 0, 0, true},
                                           ArcDrag{"straight_back", 0, -0.8f, 0, true},
                                           ArcDrag{"straight_down", 0, 0, -0.8f, true},
                                           ArcDrag{"forward_along_the_arc", -0.6f, 0, 0, false},
                                           ArcDrag{"straight_up", 0, 0, 0.8f, false},
                                           ArcDrag{"straight_forward", 0, 0.8f, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ColtHammer, CockedAgainItDoesNotAdvanceTheCylinderTwice) {
    for (int i = 0; i < 2; ++i) {
        g.p().press(g.slider());
        g.p().move(0, -0.6f, 3);
        g.p().release();
        g.p().advance(0.2);
    }
    EXPECT_EQ(g.shot().curPosCount, 1);
}

TEST_F(ColtHammer, CockedThenFiredTheHammerFalls) {
    g.p().press(g.slider());
    g.p().move(0, -0.6f, 3);
    g.p().release();
    g.p().advance(1.0);
    ASSERT_EQ(g.shot().hammerPos, 1);
    g.p().press(g.trigger());
    g.secondsUntil([&] { return g.shot().hammerPos == 0; }, 2);
    g.p().release();
    g.p().advance(0.2);
    EXPECT_EQ(g.shot().hammerPos, 0);
    EXPECT_EQ(g.sliderT().localRotation(), sl::Quat::identity());
    EXPECT_EQ(trigger().localRotation(), sl::Quat::identity());
}

}  // namespace
}  // namespace gun_test
