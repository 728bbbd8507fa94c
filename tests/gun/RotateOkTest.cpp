// The trigger under the finger: turning and sliding triggers, the second trigger, touches that
// do not start on the trigger, and the options menu holding the trigger where it is.
#include <gtest/gtest.h>

#include "gun/MenuScript.h"
#include "gun/RotateOk.h"
#include "tests/gun/GunControlsFixture.h"

using namespace controls_test;

namespace {

const char* kTrigger = "fx parts/pivot/trigger";

// Maps the 0 to 360 degree reading to a signed angle, so a pulled trigger reads -14 instead of 346
// and can be compared with bounds around zero.
float angleOf(sl::test::Play& play, const std::string& path) {
    float z = play.object(path).transform().localEulerAngles().z;
    return z > 180 ? z - 360 : z;
}

// The pull is checked with a tolerance, but the return must land exactly on the identity rotation,
// so no error can build up over repeated shots.
TEST(RotateOkTest, TurningTriggerPullsAndReturns) {
    sl::test::Play play;
    load(play, fixture());
    play.press(kTrigger);
    play.advance(0.1);
    EXPECT_NEAR(angleOf(play, kTrigger), -14, 1e-3);
    play.release();
    play.advance(0.1);
    EXPECT_EQ(play.object(kTrigger).transform().localRotation(), sl::Quat::identity());
}

// The finger lifts before the pull is complete, so the trigger must turn back from a partial
// angle. Strictly between -14 and 0 shows that it neither jumped to the end nor snapped home.
TEST(RotateOkTest, EarlyReleaseEndsAtRest) {
    sl::test::Play play;
    load(play, fixture());
    play.press(kTrigger);
    play.release();
    float mid = angleOf(play, kTrigger);
    EXPECT_LT(mid, 0);
    EXPECT_GT(mid, -14);
    play.advance(0.15);
    EXPECT_EQ(play.object(kTrigger).transform().localRotation(), sl::Quat::identity());
}

// Only the place where a touch begins counts: this one starts on the bolt and is dragged onto the
// trigger without taking hold of it.
TEST(RotateOkTest, TouchStartingElsewhereMovesNothing) {
    sl::test::Play play;
    load(play, fixture());
    play.press("fx parts/pivot/bolt");
    play.move(-0.1f, -0.9f, 4);  // ends over the trigger
    play.release();
    play.advance(0.2);
    EXPECT_FALSE(play.component<RotateOk>("fx parts").isTouching);
    EXPECT_EQ(play.object(kTrigger).transform().localRotation(), sl::Quat::identity());
}

TEST(RotateOkTest, SlidingTriggerMovesBackAlongX) {
    sl::test::Play play;
    json scene = fixture();
    // With isRotateType off, animationValue is a distance: 0.25 moves the trigger from rest.x to
    // rest.x - 0.25.
    auto& rotate = component(scene, "fx parts", "RotateOk");
    rotate["isRotateType"] = false;
    rotate["animationValue"] = 0.25;
    load(play, scene);
    auto& t = play.object(kTrigger).transform();
    // Copied by value before the press, because t keeps following the moving trigger.
    sl::Vec3 rest = t.localPosition();
    play.press(kTrigger);
    play.advance(0.06);
    EXPECT_FLOAT_EQ(t.localPosition().x, rest.x - 0.25f);
    play.release();
    play.advance(0.1);
    EXPECT_EQ(t.localPosition(), rest);
}

TEST(RotateOkTest, SecondTriggerTurnsWithTheFirst) {
    sl::test::Play play;
    json scene = fixture();
    // The child has to be in the scene data before loading, since the reference below names it by
    // path.
    addChild(scene, "fx parts/pivot", {{"name", "second trigger"}, {"position", {0.2, 0.3}}});
    auto& rotate = component(scene, "fx parts", "RotateOk");
    rotate["hasSecondTrigger"] = true;
    rotate["secondTrigger"] = {{"ref", "fx parts/pivot/second trigger"}};
    load(play, scene);
    play.press(kTrigger);
    play.advance(0.1);
    // The second trigger has its own end angle, -12.75 degrees where the first turns to -14.
    EXPECT_NEAR(angleOf(play, "fx parts/pivot/second trigger"), -12.75, 1e-3);
    play.release();
    play.advance(0.1);
    EXPECT_NEAR(angleOf(play, "fx parts/pivot/second trigger"), 0, 1e-4);
}

TEST(RotateOkTest, TriggerPulledBeforeTheMenuIsReleasedAfterIt) {
    sl::test::Play play;
    load(play, fixture());
    auto& menu = play.component<MenuScript>("Canvas/Canvas new");
    play.press(kTrigger);
    play.advance(0.1);
    menu.ShowHideMenu();
    // The finger lifts while the menu is open, and the trigger must stay pulled through the 0.2 s
    // that follow.
    play.release();
    play.advance(0.2);
    EXPECT_NEAR(angleOf(play, kTrigger), -14, 1e-3) << "the menu holds the trigger";
    menu.ShowHideMenu();
    // After the menu closes, a touch elsewhere is enough to let the trigger go. Tapping the bolt
    // avoids pulling it again.
    play.tap("fx parts/pivot/bolt");
    play.advance(0.2);
    EXPECT_EQ(play.object(kTrigger).transform().localRotation(), sl::Quat::identity());
}

}  // namespace
