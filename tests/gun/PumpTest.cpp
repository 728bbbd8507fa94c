// The shotgun pump on the fixture gun: one tap opens it, the next closes it, each motion over
// the 0.6 s cycle; the spent shell flies out half way through the opening.
#include "tests/gun/ActionFixture.h"

namespace gun_test {
namespace {

class PumpTest : public ActionFixture {
  protected:
    void SetUp() override {
        load([&](json& scene) {
            json& s = shotOf(scene);
            s["isShotgun"] = true;
            s["Count"] = 8;
            s["delayedTimeMain"] = 0.6;
        });
    }
    int shellsOut() {
        return play.component<sl::ParticleEmitter>("fixture parts/pivot/eject shell").playCount();
    }
    void tapPump() { play.tap(kSlider); }
};

TEST_F(PumpTest, FirstOpeningEjectsAShellEvenIfNothingWasFired) {
    tapPump();  // the pump is worked on the press, the release frame follows
    EXPECT_TRUE(state<bool>("isPumped"));
    EXPECT_TRUE(shot().isOptions);
    // Half the cycle, 0.3 s, ends 19.2 frames after the press.
    play.frames(18);
    EXPECT_EQ(shellsOut(), 0);
    EXPECT_EQ(sound("rep pull"), 0);
    play.frames(1);
    EXPECT_EQ(shellsOut(), 1);
    EXPECT_EQ(sound("rep pull"), 1);
    EXPECT_EQ(shot().countt, 7);
    EXPECT_FALSE(roundShown());
    play.frames(20);
    EXPECT_EQ(sliderX(), kRest - 1.8f) << "open";
    EXPECT_FALSE(shot().isOptions);
}

TEST_F(PumpTest, ClosingChambersTheNextShellAndReadiesTheGun) {
    makeNotReady();
    tapPump();
    play.frames(40);
    tapPump();
    EXPECT_FALSE(state<bool>("isPumped"));
    EXPECT_TRUE(roundShown());
    EXPECT_EQ(sound("rep release"), 1);
    EXPECT_TRUE(shot().readyToFire);
    EXPECT_TRUE(fireButtonOn());
    // 0.6 s: 39 steps, the first on the press, the second on the release.
    play.frames(36);
    EXPECT_NE(sliderX(), kRest);
    play.frames(1);
    EXPECT_EQ(sliderX(), kRest) << "closed exactly at rest";
    EXPECT_EQ(shot().countt, 7);
}

TEST_F(PumpTest, ATapWhileThePumpMovesDoesNothing) {
    tapPump();
    play.frames(5);
    tapPump();
    EXPECT_TRUE(state<bool>("isPumped"));
    play.frames(40);
    EXPECT_EQ(sliderX(), kRest - 1.8f);
    EXPECT_EQ(sound("rep release"), 0);
}

TEST_F(PumpTest, UnlimitedAmmunitionKeepsTheCount) {
    shot().ammo = true;
    tapPump();
    play.frames(40);
    EXPECT_EQ(shellsOut(), 1);
    EXPECT_EQ(shot().countt, 8);
}

TEST_F(PumpTest, AnEmptyTubeEjectsNothingAndLeavesTheGunNotReady) {
    shot().countt = 0;
    tapPump();
    EXPECT_TRUE(reloadPrompt());
    play.frames(40);
    EXPECT_EQ(shellsOut(), 0);
    tapPump();
    play.frames(40);
    EXPECT_FALSE(shot().readyToFire);
    EXPECT_FALSE(fireButtonOn());
    EXPECT_EQ(sliderX(), kRest);
}

TEST_F(PumpTest, AShotThenAFullPumpCycleCountsTheSpentShellAndReadiesTheGun) {
    play.press("fixture parts/pivot/trigger");
    play.advance(1.4);  // past the first shot's 0.7 s + 0.6 s
    play.release();
    ASSERT_EQ(sound("fire"), 1);
    EXPECT_FALSE(shot().readyToFire) << "semi-automatic: the pump must be worked";
    EXPECT_EQ(shot().countt, 8) << "firing counts no shell";
    tapPump();
    play.frames(40);
    EXPECT_EQ(shellsOut(), 1);
    EXPECT_EQ(shot().countt, 7);
    tapPump();
    play.frames(40);
    EXPECT_TRUE(roundShown());
    EXPECT_TRUE(shot().readyToFire);
    EXPECT_EQ(sliderX(), kRest);
}

}  // namespace
}  // namespace gun_test
