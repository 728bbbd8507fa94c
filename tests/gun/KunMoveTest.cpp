// Stocks on the real guns: the ak47's folding stock, the bush's sliding stock and the master's
// sprite stock that locks the gun while folded; the tap lock and the busy flag.
#include <gtest/gtest.h>

#include "engine/anim/StateMachine.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "gun/KunMove.h"
#include "gun/MenuScript.h"
#include "gun/Repertir.h"
#include "gun/Shot.h"
#include "tests/gun/GunControlsFixture.h"
#include "tests/gun/GunScene.h"

namespace {

// The tests tap a gun's stock, let a measured stretch of game time pass, and read back the stock's
// transform, the sounds played so far or the state that other components took on. One stock turns
// by 180 degrees, one steps through stored positions, and one switches a child object while
// changing the fire mode and the rack travel. Taps and waits have to be spaced with care: the
// first two stocks ignore a tap within 0.6 s of the last accepted one, the third takes it at once.
// The closing test builds its own scene to watch a separate part that a stock tap animates.
float angleZ(sl::Transform& t) {
    float z = t.rotation().eulerAngles().z;
    // Maps 0..360 to -180..180, so 350 reads as -10. A half turn may come out as 180 or, a hair
    // above it, as about -180, which is why the folded checks take the absolute value.
    return z > 180 ? z - 360 : z;
}

TEST(KunMoveTest, FoldingStockTurnsWithItsSounds) {
    gun_test::GunScene gun("ak47");
    auto& play = gun.p();
    const std::string stock = "ak47 parts/pivot/recoil/stock";
    auto& t = play.object(stock).transform();
    play.tap(stock);
    play.advance(0.35);
    EXPECT_NEAR(std::abs(angleZ(t)), 180, 1e-3);
    EXPECT_EQ(play.audio().count("stock close"), 1);
    play.tap(stock);  // within 0.6 s of the first
    // The ignored tap does not restart the lock: the third tap comes about 0.3 s after it but more
    // than 0.65 s after the first, and is taken.
    play.advance(0.3);
    EXPECT_EQ(play.audio().count("stock open"), 0);
    EXPECT_NEAR(std::abs(angleZ(t)), 180, 1e-3);
    play.tap(stock);
    play.advance(0.35);
    EXPECT_NEAR(angleZ(t), 0, 1e-3);
    EXPECT_EQ(play.audio().count("stock open"), 1);
}

// Folded, the stock lies on the receiver's far side: a drag on the bolt in front of it works
// the bolt and leaves the stock folded, and a tap on what shows of it still opens it.
TEST(KunMoveTest, FoldedStockLeavesTheBoltToTheFinger) {
    gun_test::GunScene gun("ak47");
    auto& play = gun.p();
    const std::string stock = "ak47 parts/pivot/recoil/stock";
    gun.settle();
    play.tap(stock);
    play.advance(0.7);
    const int released = play.audio().count("rep release");
    play.drag(gun.slider(), -2.0f, 20);
    play.advance(1);
    EXPECT_GT(play.audio().count("rep release"), released) << "the bolt was not worked";
    EXPECT_EQ(play.audio().count("stock open"), 0) << "the drag opened the stock";
    sl::Transform& folded = play.object(stock).transform();
    EXPECT_NEAR(std::abs(angleZ(folded)), 180, 1e-3);
    // The stock's bar where it shows behind the grip: its collider's middle lies on the
    // trigger's edge, so a tap there is the trigger's or the stock's by a fraction of a pixel.
    play.player().tapAt(
        sl::Camera::main()->worldToScreen(folded.transformPoint({-0.33f, 0.45f, 0})).xy());
    play.advance(0.7);
    EXPECT_EQ(play.audio().count("stock open"), 1);
}

TEST(KunMoveTest, SlidingStockStepsThroughThreePositions) {
    gun_test::GunScene gun("bush");
    auto& play = gun.p();
    const std::string stock = "bush parts/pivot/recoil/stock";
    auto& t = play.object(stock).transform();
    auto& move = play.component<KunMove>(stock);
    // Target of each tap in turn: start to middle, middle to end, end back to start. They are read
    // from the component, so the test follows the scene's own values.
    const sl::Vec3 positions[] = {move.middlePos, move.endPos1, move.startPos1};
    const double durations[] = {0.3, 0.2, 0.3};
    for (int i = 0; i < 3; ++i) {
        play.tap(stock);
        // Stops three frames (about 0.047 s) short of the expected end, then runs those frames.
        // For the first step that is 0.253 s, still moving, and then 0.3 s, where the position
        // must match exactly.
        play.advance(durations[i] - 3.0 / 64);
        EXPECT_NE(t.localPosition(), positions[i]) << "step " << i << " still moving";
        play.advance(3.0 / 64);
        EXPECT_EQ(t.localPosition(), positions[i]) << "step " << i;
        play.tap(stock);  // inside the tap lock
        // Brings the wait since the accepted tap to 0.65 s, for example 0.3 + 0.35, so the tap of
        // the next pass falls outside the lock.
        play.advance(0.65 - durations[i]);
        EXPECT_EQ(t.localPosition(), positions[i]) << "a tap within 0.6 s is ignored";
    }
    EXPECT_EQ(play.audio().count("stock open") + play.audio().count("stock close"), 0);
}

class SpriteStock : public ::testing::Test {
  protected:
    gun_test::GunScene gun{"master"};
    // Bound to the play that gun owns, so gun has to stay declared above it: members are
    // initialised in declaration order.
    sl::test::Play& play = gun.p();
    const std::string stock = "master parts/pivot/recoil/stock";
    bool kundak() { return play.component<sl::StateMachine>(stock).getBool("kundak"); }
    bool folded() {
        return play.object(stock).transform().find("folded")->gameObject().activeSelf();
    }
};

TEST_F(SpriteStock, FoldedStockLocksTheGunAndShortensTheRack) {
    play.tap(stock);
    play.frames(2);
    EXPECT_TRUE(kundak());
    EXPECT_TRUE(folded());
    // Mode 3 is automatic, 2 semi-automatic and 1 locked.
    EXPECT_EQ(gun.shot().modeOfFire, 1);
    // Folding leaves a quarter of the travel, 0.45 instead of 1.8. The limit is a static that the
    // action shares, so unfolding has to put the full value back.
    EXPECT_FLOAT_EQ(Repertir::horizontalLimit, 1.8f * 0.25f);
    EXPECT_EQ(play.component<sl::Text>("Controls/Fire Mode Button/Label").text, "折叠锁定")
        << "the label shows the lock";
    play.tap(stock);  // no tap lock on a sprite stock
    play.frames(2);
    EXPECT_EQ(play.component<sl::Text>("Controls/Fire Mode Button/Label").text, "全自动");
    EXPECT_FALSE(kundak());
    EXPECT_FALSE(folded());
    EXPECT_EQ(gun.shot().modeOfFire, 3);
    EXPECT_FLOAT_EQ(Repertir::horizontalLimit, 1.8f);
}

TEST_F(SpriteStock, UnfoldingWithoutAffectRestoresTheModeOfSetup) {
    // Switched off before the first tap, so that folding leaves the fire mode alone and only the
    // unfolding writes it.
    play.component<KunMove>(stock).rotation.affectFireing = false;
    play.tap(stock);
    EXPECT_EQ(gun.shot().modeOfFire, 3) << "folding does not lock";
    play.tap("master parts/pivot/recoil/rate_of_fire");
    play.advance(0.3);
    // The player's own choice has to differ from the mode at setup, or the last check could not
    // tell a restored 3 from an untouched one.
    ASSERT_EQ(gun.shot().modeOfFire, 2);
    play.tap(stock);
    EXPECT_EQ(gun.shot().modeOfFire, 3) << "the fire mode remembered at setup comes back";
}

TEST_F(SpriteStock, TapsDoNothingWhileTheGunIsBusy) {
    play.tap("Controls/Options Button");
    ASSERT_TRUE(gun.shot().isOptions);
    play.tap(stock);
    EXPECT_FALSE(kundak());
}

TEST(KunMoveTest, PartAnimationMovesItsPartAndBlinksFor0_4s) {
    using namespace controls_test;
    sl::test::Play play;
    json scene = fixture();
    // The cap gets a sprite renderer because the blink is observed through its enabled flag.
    json sprite = {{"type", "SpriteRenderer"}, {"sprite", "ak47/mag_button"}};
    addChild(scene, "fx parts", {{"name", "cap"}, {"components", json::array({sprite})}});
    // The tap lands on the stock, but "gm" names the cap as the part to animate, so the two
    // motions can be checked apart.
    json move = {{"type", "KunMove"},
                 {"item1", {{"ref", "fx parts/pivot/stock"}}},
                 {"startPos1", {-3, 0.5, 0}},
                 {"middlePos", {-3.3, 0.5, 0}},
                 {"endPos1", {-3.6, 0.5, 0}},
                 {"setttings",
                  {{"gm", {{"ref", "fx parts/cap"}}},
                   {"translate", true},
                   {"startPosT", {0, 0, 0}},
                   {"EndPosT", {0.2, 0, 0}},
                   {"OnOff", true}}}};
    // The stock needs a collider for the tap to hit it.
    json collider = {{"type", "BoxCollider"}};
    addChild(scene, "fx parts/pivot",
             {{"name", "stock"}, {"position", {-3, 0.5}}, {"components", {collider, move}}});
    load(play, scene);
    auto& cap = play.object("fx parts/cap");
    play.tap("fx parts/pivot/stock");
    play.advance(0.15);
    EXPECT_EQ(cap.transform().localPosition(), (sl::Vec3{0.2f, 0, 0}));
    // By now the cap has gone out to EndPosT and come back to startPosT, and the blink is already
    // running.
    play.advance(0.2);
    EXPECT_EQ(cap.transform().localPosition(), (sl::Vec3{0, 0, 0}));
    auto* renderer = cap.getComponent<sl::SpriteRenderer>();
    EXPECT_FALSE(renderer->enabled()) << "the blink starts after the move";
    play.advance(0.15);  // 0.52 s: the blink began at 0.2 s and lasts 0.4 s
    EXPECT_FALSE(renderer->enabled());
    // About 0.67 s after the press, past the blink's end at 0.6 s, so the sprite must be showing
    // again.
    play.advance(0.15);
    EXPECT_TRUE(renderer->enabled());
}

}  // namespace
