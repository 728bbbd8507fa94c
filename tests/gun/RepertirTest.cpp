// The slide or bolt worked by hand on a small fixture gun: rest x 0.89, travel 1.8, eject
// margin 0.5, so the eject point lies 1.3 units back and the rear 1.8 units back.
#include <cmath>

#include "tests/gun/ActionFixture.h"

namespace gun_test {
namespace {

// Works the slider by pointer input and checks, frame by frame, where it stands, what was ejected
// and counted, and whether the gun may fire. A full pull passes the eject point, the rear, the
// eject point again on the way forward and then rest, and each of these acts on state left by the
// one before. The tests steer that state through Repertir's firstTimeRep, PrviReload and
// outMagazin and through the countt, modeOfFire and isOptions of the firing controller. The last
// group runs the same cycle without a finger, through ClickDetectTarget. Each test loads the scene
// first, since the limits are set up there.
class RepertirTest : public ActionFixture {};

TEST_F(RepertirTest, SetupTakesRestAndTravelFromTheSlider) {
    load();
    EXPECT_EQ(rep().RepOffSetX, kRest);
    EXPECT_EQ(Repertir::horizontalLimit, 1.8f);
    // 1.8 - 0.89 = 0.91 is how far below zero the rear lies, so the range checked next runs from
    // -0.91 to 0.89. Both horizontal limits are static, so they are shared by the class and not
    // kept per slider.
    EXPECT_EQ(Repertir::horizontalLimitDefault, 1.8f - kRest);
    EXPECT_EQ(rep().moveMinAndMaxLimit, (sl::Vec2{kRest - 1.8f, kRest}));
    EXPECT_TRUE(rep().firstTimeRep);
    EXPECT_TRUE(rep().PrviReload);
    EXPECT_FALSE(state<bool>("isTouching"));
    EXPECT_EQ(Repertir::instance, &rep());
}

TEST_F(RepertirTest, FullPullEjectsAtTheEjectPointReadiesAtTheRearChambersOnTheWayForward) {
    load();
    makeNotReady();
    const sl::Vec3 chambered = roundAt();
    play.press(kSlider);
    play.move(-1.25f, 0, 5);
    EXPECT_TRUE(roundShown()) << "not yet at the eject point";
    EXPECT_EQ(shot().countt, 5);

    play.move(-0.1f, 0, 1);
    EXPECT_FALSE(roundShown()) << "ejected 1.3 back";
    EXPECT_EQ(ejected(), 1);
    EXPECT_EQ(shot().countt, 4);
    EXPECT_FALSE(shot().readyToFire);

    play.move(-0.4f, 0, 2);
    EXPECT_EQ(sound("rep pull"), 0) << "1.75 back is not the rear";
    EXPECT_FALSE(shot().readyToFire);
    // The pointer has now asked for 2.25 back, but the slider is held at 1.8 and the excess is
    // dropped, not owed. The 0.4 forward that follows therefore brings it to 1.4 back at once, and
    // 0.2 more to 1.2, past the eject point.
    play.move(-0.5f, 0, 2);
    EXPECT_EQ(sliderX(), rep().moveMinAndMaxLimit.x) << "held at the rear";
    EXPECT_EQ(sound("rep pull"), 1);
    EXPECT_TRUE(shot().readyToFire);
    EXPECT_TRUE(fireButtonOn());

    play.move(0.4f, 0, 2);
    EXPECT_FALSE(roundShown()) << "still behind the eject point";
    play.move(0.2f, 0, 1);
    ASSERT_TRUE(roundShown()) << "chambered passing the eject point forward";
    EXPECT_NE(roundAt(), chambered);
    EXPECT_LT(roundAt().y, chambered.y);
    // 0.35 s: the first step ran in the frame the round appeared, 22 more reach the end.
    play.frames(21);
    EXPECT_NE(roundAt(), chambered);
    play.frames(1);
    EXPECT_EQ(roundAt(), chambered);
    EXPECT_EQ(shot().countt, 4) << "chambering counts nothing";

    EXPECT_EQ(sound("rep release"), 0);
    play.move(2, 0, 2);
    EXPECT_EQ(sliderX(), kRest);
    EXPECT_EQ(sound("rep release"), 1) << "home, under the finger";
    EXPECT_FALSE(shot().isOptions);
    play.release();
    play.frames(2);
    EXPECT_EQ(sliderX(), kRest);
    EXPECT_EQ(sound("rep release"), 1) << "a let-go at rest is silent";
    EXPECT_FALSE(rep().lockedTouch);
}

TEST_F(RepertirTest, LettingGoAtTheRearChambersAndRunsHome) {
    load();
    play.press(kSlider);
    play.move(-2.5f, 0, 5);
    EXPECT_EQ(shot().countt, 4);
    // Chambering does not need the finger to carry the slider forward over the eject point: the
    // release itself raises the round. lockedTouch and isOptions then hold until the frame after
    // the slider is home.
    play.release();
    EXPECT_TRUE(roundShown()) << "the round rises as the slider is let go";
    EXPECT_TRUE(rep().lockedTouch);
    EXPECT_TRUE(shot().isOptions);
    // d = 1.8 / 10 = 0.18 s: 12 steps of 1/64 s, the first in the release frame.
    play.frames(10);
    EXPECT_NE(sliderX(), kRest);
    play.frames(1);
    EXPECT_EQ(sliderX(), kRest) << "lands exactly on its rest x";
    EXPECT_EQ(sound("rep release"), 0);
    play.frames(1);
    EXPECT_EQ(sound("rep release"), 1);
    EXPECT_FALSE(rep().lockedTouch);
    EXPECT_FALSE(shot().isOptions);
    EXPECT_TRUE(shot().readyToFire);
}

// Let go before the eject point: the slider runs home at 10 units/s (22 on a pistol); the
// release sound plays only for a run longer than 0.07 s (0.03 s on a pistol).
struct LetGo {
    const char* name;
    bool pistol;
    float back;
    int stepsHome;  // frames of the run, the release frame included
    bool releaseSound;
};

// Test names show the case, not its bytes.
void PrintTo(const LetGo& c, std::ostream* os) {
    *os << c.name;
}

class LetGoTest : public ActionFixture, public ::testing::WithParamInterface<LetGo> {};

TEST_P(LetGoTest, RunsHomeInTimeWithOrWithoutTheReleaseSound) {
    const LetGo c = GetParam();
    load([&](json& scene) { shotOf(scene)["isPistol"] = c.pistol; });
    play.press(kSlider);
    if (c.back > 0) play.move(-c.back, 0, 4);
    play.release();
    if (c.stepsHome > 1) {
        // The release frame has already made one step, so stepsHome - 2 more frames leave exactly
        // one to go. For 0.8 back on a rifle, 0.08 s is 5.12 frames, hence 6 steps: 1 at the
        // release, 4 here and the last one below.
        play.frames(c.stepsHome - 2);
        EXPECT_NE(sliderX(), kRest) << "not home one frame early";
        play.frames(1);
    }
    EXPECT_EQ(sliderX(), kRest) << "home exactly";
    play.frames(1);
    EXPECT_EQ(sound("rep release"), c.releaseSound ? 1 : 0);
    EXPECT_FALSE(rep().lockedTouch);
    EXPECT_FALSE(shot().isOptions);
    EXPECT_EQ(shot().countt, 5) << "nothing ejected before the eject point";
    EXPECT_TRUE(roundShown());
    EXPECT_EQ(ejected(), 0);
}

// Steps are the run time times 64, rounded up: 0.05 s gives 3.2, so 4, and 1/22 s gives 2.9, so 3.
// The distances lie on both sides of the sound threshold for each kind of gun, and all stay short
// of 1.3, so no round may leave.
INSTANTIATE_TEST_SUITE_P(
    Action, LetGoTest,
    ::testing::Values(LetGo{"rifle_half_unit", false, 0.5f, 4, false},  // 0.05 s
                      LetGo{"rifle_0_8", false, 0.8f, 6, true},         // 0.08 s
                      LetGo{"pistol_one_unit", true, 1.0f, 3, true},    // 1/22 s
                      LetGo{"pistol_0_6", true, 0.6f, 2, false},        // 0.027 s
                      LetGo{"at_rest", false, 0.0f, 1, false}),         // 0 s: one frame
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RepertirTest, LockedPullEjectsAndCountsButNeverChambersOrReadies) {
    load();
    shot().modeOfFire = 1;
    makeNotReady();
    // The second pull finds no round shown in the chamber and still takes the count from 4 to 3,
    // because firstTimeRep stays true while the gun is locked.
    for (int pull = 1; pull <= 2; ++pull) {
        play.press(kSlider);
        play.move(-2.5f, 0, 5);
        EXPECT_EQ(shot().countt, 5 - pull);
        EXPECT_FALSE(shot().readyToFire);
        play.move(2.5f, 0, 5);
        EXPECT_EQ(sliderX(), kRest);
        play.release();
        play.frames(2);
        EXPECT_FALSE(roundShown()) << "nothing is chambered while locked";
        EXPECT_FALSE(shot().readyToFire);
        EXPECT_FALSE(fireButtonOn());
        EXPECT_TRUE(rep().firstTimeRep) << "so the next locked pull ejects again";
    }
    EXPECT_EQ(ejected(), 2);
}

TEST_F(RepertirTest, MagazineOutPullEjectsTheChamberedRoundEvenWithUnlimitedAmmunition) {
    load();
    // With the magazine out, the chambered round comes off the count although ammo is on. Both
    // flags drop to false, and the way forward chambers nothing.
    rep().outMagazin = true;
    shot().ammo = true;
    play.press(kSlider);
    play.move(-2.5f, 0, 5);
    EXPECT_EQ(shot().countt, 4);
    EXPECT_EQ(ejected(), 1);
    EXPECT_FALSE(rep().firstTimeRep);
    EXPECT_FALSE(rep().PrviReload);
    EXPECT_FALSE(shot().readyToFire);
    EXPECT_EQ(sound("rep pull"), 1) << "the rear still sounds";
    play.move(2.5f, 0, 5);
    play.release();
    play.frames(2);
    EXPECT_FALSE(roundShown());
    EXPECT_FALSE(shot().readyToFire);
    EXPECT_EQ(shot().countt, 4);
}

TEST_F(RepertirTest, UnlimitedAmmunitionEjectsWithoutCounting) {
    load();
    shot().ammo = true;
    play.drag(kSlider, -2.5f, 5);
    // 20 frames cover the 12 steps home from the rear. The round needs 22 frames after the release
    // to finish rising, so only its being shown is checked, not its place.
    play.frames(20);
    EXPECT_EQ(ejected(), 1);
    EXPECT_EQ(shot().countt, 5);
    EXPECT_TRUE(roundShown());
    EXPECT_TRUE(shot().readyToFire);
}

TEST_F(RepertirTest, PullEjectingTheLastRoundPromptsReloadAndChambersNothing) {
    load();
    shot().countt = 1;
    play.press(kSlider);
    // 1.4 back is past the eject point but short of the rear, so the prompt and the dead fire
    // button come from the ejection itself. Reaching the rear afterwards must not turn the button
    // on again.
    play.move(-1.4f, 0, 4);
    EXPECT_EQ(shot().countt, 0);
    EXPECT_TRUE(reloadPrompt());
    EXPECT_FALSE(fireButtonOn());
    play.move(-1, 0, 2);
    EXPECT_EQ(sound("rep pull"), 1);
    EXPECT_FALSE(fireButtonOn()) << "the rear readies nothing with an empty magazine";
    play.release();
    play.frames(20);
    EXPECT_EQ(sliderX(), kRest);
    EXPECT_FALSE(roundShown());
    EXPECT_FALSE(fireButtonOn());
    EXPECT_EQ(shot().countt, 0);
}

TEST_F(RepertirTest, FirstPullAfterAMagazineWentInOnAnEmptyChamberOnlyChambers) {
    load();
    makeNotReady();
    // A hidden round with both flags false is the state after a new magazine on an empty chamber.
    // The pull then ejects and counts nothing, and it sets both flags back to true, so the next
    // one ejects as usual.
    round->setActive(false);
    rep().firstTimeRep = false;
    rep().PrviReload = false;
    play.press(kSlider);
    play.move(-2.5f, 0, 5);
    EXPECT_EQ(ejected(), 0);
    EXPECT_EQ(shot().countt, 5);
    EXPECT_TRUE(shot().readyToFire);
    play.move(0.7f, 0, 2);
    EXPECT_TRUE(roundShown()) << "chambered on the way forward";
    play.move(2, 0, 2);
    EXPECT_EQ(sound("rep release"), 1);
    play.release();
    play.frames(25);
    EXPECT_EQ(shot().countt, 5);
    EXPECT_TRUE(rep().firstTimeRep);
    EXPECT_TRUE(rep().PrviReload);
}

TEST_F(RepertirTest, DraggingPastTheLimitsHoldsTheSliderWhileTheTiltAccumulatesToItsBounds) {
    load();
    sl::Transform& pivot = play.object("fixture parts/pivot").transform();
    play.press(kSlider);
    // The slider stops after 1.8 units, but the tilt goes on gathering pointer motion up to its
    // own bounds, -4 back and 1 forward. The pivot turns with the opposite sign, so -4 shows as 4
    // degrees and 1 as -1, which is read back as 359.
    play.move(-40, 0, 10);
    EXPECT_EQ(sliderX(), rep().moveMinAndMaxLimit.x);
    EXPECT_EQ(Repertir::pivotscrollDistanceX, -4);
    EXPECT_NEAR(pivot.localEulerAngles().z, 4, 1e-4);
    play.move(80, 0, 10);
    EXPECT_EQ(sliderX(), kRest);
    EXPECT_EQ(Repertir::pivotscrollDistanceX, 1);
    EXPECT_NEAR(pivot.localEulerAngles().z, 359, 1e-4);
    play.release();
    EXPECT_EQ(Repertir::pivotscrollDistanceX, 0);
    EXPECT_EQ(Repertir::scrollDeltaX, 0);
    play.frames(13);  // 0.2 s back to level
    EXPECT_EQ(pivot.localRotation(), sl::Quat::identity());
}

TEST_F(RepertirTest, SlowMotionSlowsTheEjectionEffects) {
    load();
    play.component<sl::Slider>("Canvas/Slider UI").setValue(2);
    shot().SetTime();
    EXPECT_EQ(play.component<sl::ParticleEmitter>("fixture parts/pivot/eject bullet").playbackSpeed,
              0.5f);
    EXPECT_EQ(play.component<sl::ParticleEmitter>("fixture parts/pivot/eject shell").playbackSpeed,
              0.5f);
}

TEST_F(RepertirTest, NoUseLeavesTheSliderAlone) {
    load([&](json& scene) { repertirOf(scene)["noUse"] = true; });
    play.drag(kSlider, -2.5f, 5);
    rep().ClickDetectTarget();
    play.frames(30);
    EXPECT_EQ(sliderX(), kRest);
    EXPECT_EQ(shot().countt, 5);
    EXPECT_EQ(sound("rep pull"), 0);
}

// ---- Auto-rack: 0.3 s back, 0.2 s forward ----

TEST_F(RepertirTest, AutoRackAfterAMagazineChangeChambersAndReadies) {
    load();
    makeNotReady();
    round->setActive(false);
    rep().firstTimeRep = false;
    rep().PrviReload = false;
    const float rear = kRest - 1.8f;
    rep().ClickDetectTarget();
    EXPECT_EQ(sound("rep pull"), 1);
    EXPECT_TRUE(shot().isOptions);
    // 0.3 s is 19.2 frames, so the way back takes 20 steps. The first is made in the call itself,
    // which leaves 19 frames: 18 here and the one that lands on the rear.
    play.frames(18);
    EXPECT_NE(sliderX(), rear);
    play.frames(1);
    EXPECT_EQ(sliderX(), rear) << "at the rear after 0.3 s";
    EXPECT_FALSE(shot().readyToFire);
    // Readying and chambering wait for the frame after the rear is reached. That frame also makes
    // the first step forward, so of the 13 steps in 0.2 s (12.8 frames) 12 are left: 11, then 1.
    play.frames(1);
    EXPECT_TRUE(shot().readyToFire);
    EXPECT_TRUE(roundShown());
    EXPECT_EQ(sound("rep release"), 1);
    EXPECT_EQ(ejected(), 0) << "an empty chamber ejects nothing";
    play.frames(11);
    EXPECT_NE(sliderX(), kRest);
    play.frames(1);
    EXPECT_EQ(sliderX(), kRest) << "home 0.2 s later";
    EXPECT_TRUE(shot().isOptions);
    play.frames(1);
    EXPECT_FALSE(shot().isOptions);
    EXPECT_TRUE(rep().firstTimeRep);
    EXPECT_TRUE(fireButtonOn());
    EXPECT_EQ(shot().countt, 5);
}

TEST_F(RepertirTest, AutoRackWithARoundChamberedEjectsAndCountsIt) {
    load();
    rep().ClickDetectTarget();
    play.frames(20);
    EXPECT_EQ(ejected(), 1);
    EXPECT_EQ(shot().countt, 4);
    EXPECT_TRUE(roundShown()) << "the next one rises";
    play.frames(15);
    EXPECT_EQ(sliderX(), kRest);
    EXPECT_TRUE(shot().readyToFire);
}

TEST_F(RepertirTest, AutoRackIsRefusedWhileTheGunIsBusy) {
    load();
    shot().isOptions = true;
    rep().ClickDetectTarget();
    play.frames(40);
    EXPECT_EQ(sliderX(), kRest);
    EXPECT_EQ(sound("rep pull"), 0);
}

TEST_F(RepertirTest, AutoRackLockedLeavesTheGunNotReady) {
    load();
    shot().modeOfFire = 1;
    makeNotReady();
    rep().ClickDetectTarget();
    play.frames(40);
    EXPECT_EQ(sliderX(), kRest);
    EXPECT_FALSE(shot().readyToFire);
    // A locked pull by hand leaves firstTimeRep true, but a locked auto-rack ends with it false.
    // isOptions is released all the same, so the gun does not stay busy.
    EXPECT_FALSE(rep().firstTimeRep);
    EXPECT_FALSE(shot().isOptions);
}

}  // namespace
}  // namespace gun_test
