// Shotgun shells on the real shotgun scene: one shell per second from the reload button, the
// empty tube that needs a pump, the button usable only with the pump closed, the full tube.
#include <gtest/gtest.h>

#include "engine/runtime/Engine.h"
#include "engine/ui/Widgets.h"
#include "gun/Repertir.h"
#include "gun/Shot.h"
#include "gun/ShotgunAmmo.h"
#include "tests/gun/GunScene.h"

namespace {

// Drives the shotgun through its reload button, pump and trigger, and follows each shell by the
// count, the sound and the object shown. The fixture loads a fresh scene for each test with 8
// shells in the tube. fireAndPump() takes one shell off per call and leaves the pump closed, which
// the reload button needs. Tests that fire first wait a second, so that the start delay is over.
class ShotgunAmmoTest : public ::testing::Test {
  protected:
    gun_test::GunScene gun{"shotgun"};
    sl::test::Play& play = gun.p();
    Shot& shot = gun.shot();

    // Fires the chambered shell and works the pump: the spent shell is counted off on opening.
    void fireAndPump() {
        play.tap(gun.trigger());
        play.advance(0.7);
        play.tap(gun.slider());
        play.advance(0.7);
        play.tap(gun.slider());
        play.advance(0.7);
    }
    // Destroyed objects can still be listed in the scene, so they are skipped by flag and not just
    // by name.
    int shellsShown() {
        int n = 0;
        for (auto& o : play.engine().world().activeScene()->objects())
            if (o->name() == "shotgun shell" && !o->destroyed()) ++n;
        return n;
    }
    bool reloadButtonOn() {
        return play.component<sl::Button>("Controls/Reload Button").interactable;
    }
};

TEST_F(ShotgunAmmoTest, OneShellPerSecond) {
    play.advance(1);
    fireAndPump();
    fireAndPump();
    ASSERT_EQ(shot.countt, 6);
    play.tap("Controls/Reload Button");
    play.advance(0.5);
    // This tap comes 0.5 s after the first and is dropped. The next one, about 1.1 s after the
    // first but only 0.6 s after this one, loads, so a dropped tap doesn't restart the wait.
    play.tap("Controls/Reload Button");
    EXPECT_EQ(shot.countt, 7) << "a second tap within 1 s loads nothing";
    play.advance(0.6);
    play.tap("Controls/Reload Button");
    EXPECT_EQ(shot.countt, 8);
    play.advance(0.5);
    EXPECT_EQ(play.audio().count("shell 1"), 2) << "each loaded shell sounds once, delayed";
    EXPECT_TRUE(shot.readyToFire) << "a tube with shells left keeps the gun ready";
}

// A refused shell must leave no trace: no count above 8, no sound and no shell object.
TEST_F(ShotgunAmmoTest, FullTubeLoadsNothing) {
    play.tap("Controls/Reload Button");
    play.advance(0.5);
    EXPECT_EQ(shot.countt, 8);
    EXPECT_EQ(play.audio().count("shell 1"), 0);
    EXPECT_EQ(shellsShown(), 0);
}

TEST_F(ShotgunAmmoTest, ShellInAnEmptyTubeHasToBePumpedIn) {
    play.advance(1);
    // The eighth round ends with the pump closed on an empty tube, which leaves the gun not ready.
    for (int i = 0; i < 8; ++i) fireAndPump();
    ASSERT_EQ(shot.countt, 0);
    ASSERT_FALSE(shot.readyToFire);
    play.tap("Controls/Reload Button");
    EXPECT_EQ(shot.countt, 1);
    EXPECT_FALSE(shot.readyToFire);
    EXPECT_FALSE(gun.rep().firstTimeRep);
    // A baseline, so the checks below don't depend on how many shots emptied the tube.
    int fired = gun.fired();
    play.tap(gun.trigger());
    EXPECT_EQ(gun.fired(), fired) << "not ready until pumped";
    play.advance(0.5);
    play.tap(gun.slider());
    play.advance(0.7);
    EXPECT_EQ(shot.countt, 1) << "opening the pump ejects nothing from the empty chamber";
    play.tap(gun.slider());
    play.advance(0.7);
    EXPECT_TRUE(shot.readyToFire);
    play.tap(gun.trigger());
    EXPECT_EQ(gun.fired(), fired + 1);
}

TEST_F(ShotgunAmmoTest, ReloadButtonWorksOnlyWithThePumpClosed) {
    play.advance(1);
    fireAndPump();
    EXPECT_TRUE(reloadButtonOn());
    play.tap(gun.slider());  // opening
    // Three frames are well inside the opening motion, so the button has to go off as the pump
    // starts to move.
    play.frames(3);
    EXPECT_FALSE(reloadButtonOn());
    // Called directly to get past the disabled button: the method itself has to refuse too, and
    // the count stays at the 7 left by one shot.
    play.component<ShotgunAmmo>("shotgun parts/shotgun ammo").TestAnimClone();
    EXPECT_EQ(shot.countt, 7) << "no shell goes in through an open pump";
    play.advance(0.7);
    play.tap(gun.slider());
    play.advance(0.7);
    EXPECT_TRUE(reloadButtonOn());
}

TEST_F(ShotgunAmmoTest, TheLoadedShellShowsAndGoesAway) {
    play.advance(1);
    fireAndPump();
    play.tap("Controls/Reload Button");
    EXPECT_EQ(shellsShown(), 1);
    // The two waits bracket the lifetime: the shell is still there after 3.9 s and gone by 4.1 s.
    play.advance(3.9);
    EXPECT_EQ(shellsShown(), 1);
    play.advance(0.2);
    EXPECT_EQ(shellsShown(), 0);
    EXPECT_TRUE(play.log().errors().empty());
}

}  // namespace
