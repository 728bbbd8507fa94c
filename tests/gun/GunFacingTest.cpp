// The "Gun faces left" option: the gun's parts mirror (the muzzle points left) while the
// controls and their texts stay as they read; pulling the slide back now runs right on screen,
// by finger, by key and as the rack hint shows it; the choice is remembered across scenes.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/store/Preferences.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "gun/FirstUseHint.h"
#include "tests/gun/GunScene.h"

namespace gun_test {
namespace {

float screenX(sl::test::Play& p, const std::string& path) {
    return sl::Camera::main()->worldToScreen(p.object(path).transform().position()).x;
}

void facingLeft(sl::test::Play& p) {
    p.engine().preferences().setInt("gun faces left", 1);
}

// Fires the last round and puts a new magazine in: the gun waits to be racked.
void emptyAndReload(GunScene& g) {
    g.settle();
    g.shot().countt = 1;
    g.p().tap(g.trigger());
    g.p().advance(0.5);
    g.p().tap("Controls/Reload Button");
    g.p().advance(2.5);
}

TEST(GunFacing, TheOptionMirrorsTheGunNotTheControlsAndIsRemembered) {
    GunScene g("ak47");
    g.settle();
    sl::test::Play& p = g.p();
    const float slideFromTrigger = screenX(p, g.slider()) - screenX(p, g.trigger());
    const float fireButton =
        p.component<sl::RectTransform>("Controls/Fire Button").screenRect().center().x;

    p.tap("Controls/Options Button");
    p.advance(0.5);
    p.tap("Controls/Canvas new/Menu Panel/Gun faces left Toggle");
    EXPECT_EQ(p.engine().preferences().getInt("gun faces left", 0), 1);
    p.tap("Controls/Canvas new/Menu Panel/Close Button");
    p.advance(0.5);

    EXPECT_NEAR(screenX(p, g.slider()) - screenX(p, g.trigger()), -slideFromTrigger, 1)
        << "the slide's side of the trigger swaps";
    EXPECT_NEAR(p.component<sl::RectTransform>("Controls/Fire Button").screenRect().center().x,
                fireButton, 1)
        << "the controls stay where they were";
    int before = g.fired();
    p.hold("Controls/Fire Button", 0.2);
    EXPECT_GT(g.fired(), before) << "the mirrored gun fires";

    // The next gun scene comes up facing left; turned off, it faces right again.
    GunScene next("glock", {}, facingLeft);
    next.settle();
    const float mirrored = screenX(next.p(), next.slider()) - screenX(next.p(), next.trigger());
    next.p().tap("Controls/Options Button");
    next.p().advance(0.5);
    next.p().tap("Controls/Canvas new/Menu Panel/Gun faces left Toggle");
    next.p().tap("Controls/Canvas new/Menu Panel/Close Button");
    next.p().advance(0.5);
    EXPECT_EQ(next.p().engine().preferences().getInt("gun faces left", 1), 0);
    EXPECT_NEAR(screenX(next.p(), next.slider()) - screenX(next.p(), next.trigger()), -mirrored, 1);
}

struct RackCase {
    const char* gun;
    bool facesLeft;
    float dx;  // world units on screen, + to the right
    bool racks;
};

// Test names show the case, not its bytes.
void PrintTo(const RackCase& c, std::ostream* os) {
    *os << c.gun << (c.facesLeft ? " facing left" : " facing right") << ", drag " << c.dx;
}

class GunFacingRack : public ::testing::TestWithParam<RackCase> {};

TEST_P(GunFacingRack, TheSlideIsPulledBackTowardTheStock) {
    const RackCase& c = GetParam();
    GunScene g(c.gun, {}, c.facesLeft ? facingLeft : nullptr);
    emptyAndReload(g);
    ASSERT_FALSE(g.shot().readyToFire);
    g.p().drag(g.slider(), c.dx, 5);
    g.p().advance(0.5);
    EXPECT_EQ(g.shot().readyToFire, c.racks);
}

INSTANTIATE_TEST_SUITE_P(
    Guns, GunFacingRack,
    ::testing::Values(RackCase{"ak47", false, -2.5f, true}, RackCase{"ak47", true, 2.5f, true},
                      RackCase{"ak47", true, -2.5f, false}, RackCase{"glock", true, 2.5f, true},
                      RackCase{"glock", true, -2.5f, false}, RackCase{"bush", true, 2.5f, true}),
    [](const auto& info) {
        return std::string(info.param.gun) + (info.param.facesLeft ? "_left" : "_right") +
               (info.param.dx > 0 ? "_pulledRight" : "_pulledLeft");
    });

TEST(GunFacing, TheActionKeyAndTheRackHintFollowTheMirror) {
    for (const char* gun : {"ak47", "glock"}) {
        GunScene g(gun, {}, facingLeft);
        emptyAndReload(g);
        ASSERT_EQ(g.p().component<FirstUseHint>("Controls/Hint").nextAction(), "rack") << gun;
        const float arrow =
            g.p().component<sl::RectTransform>("Controls/Hint").screenRect().center().x;
        EXPECT_LT(arrow, screenX(g.p(), g.slider())) << gun << ": behind the slide, on its left";
        EXPECT_LT(g.p().component<sl::RectTransform>("Controls/Hint").transform().localScale().x, 0)
            << gun << ": pointing right";
        g.p().key(sl::Key::E);
        g.p().advance(1);
        EXPECT_TRUE(g.shot().readyToFire) << gun << ": the action key racks the mirrored slide";
    }
}

}  // namespace
}  // namespace gun_test
