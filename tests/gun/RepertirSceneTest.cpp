// The action worked by hand on the real gun scenes: full pulls, let-go runs, the locked pull, the
// magazine-out pull, unlimited ammunition and the auto-rack after an automatic reload.
#include <gtest/gtest.h>

#include <string>

#include "engine/store/Preferences.h"
#include "tests/gun/ActionScene.h"

namespace gun_test {
namespace {

// ---- A full pull on every gun with a slide or bolt ----

struct Action {
    // Also becomes the name of the test case, so it may hold only letters, digits and underscores
    // and must not repeat within the suite.
    const char* scene;
    float travel;  // horizontalLimitSet
    // Distance from the rear at which a round is ejected on the way back and chambered on the way
    // forward. For the ak47 that is 1.8 - 0.5 = 1.3 back from rest.
    float margin;  // kadDaIzbaciUbaci
};

void PrintTo(const Action& c, std::ostream* os) {
    *os << c.scene;
}

class FullPull : public ::testing::TestWithParam<Action> {};

TEST_P(FullPull, EjectsReadiesChambersAndSoundsHome) {
    const Action a = GetParam();
    ActionScene g(a.scene);
    // The loaded scene sets this static; checking it first keeps a wrong row in the table from
    // showing up as a fault in the pull.
    ASSERT_EQ(Repertir::horizontalLimit, a.travel);
    const int count = g.shot().Count;
    const sl::Vec3 chambered = g.roundAt();
    // Starts from a gun that is not ready, so that readiness at the rear can only come from the
    // pull.
    g.makeNotReady();

    g.p().press(g.slider());
    // On the ak47 this goes 1.25 back, and the next move brings it to 1.35, so the two checks sit
    // on either side of the eject point at 1.3.
    g.p().move(-(a.travel - a.margin - 0.05f), 0, 5);
    EXPECT_TRUE(g.roundShown()) << "not yet at the eject point";
    g.p().move(-0.1f, 0, 1);
    EXPECT_FALSE(g.roundShown()) << "ejected " << a.travel - a.margin << " back";
    EXPECT_EQ(g.ejected(), 1);
    EXPECT_EQ(g.shot().countt, count - 1);
    EXPECT_FALSE(g.shot().readyToFire);

    // Asks for 0.05 more than the travel, 1.85 on the ak47, to show that the slider stops at its
    // limit.
    g.p().move(-a.margin, 0, 2);
    EXPECT_EQ(g.sliderX(), g.rest() - a.travel) << "held at the rear";
    EXPECT_EQ(g.sound("rep pull"), 1);
    EXPECT_TRUE(g.shot().readyToFire) << "ready at the rear";
    EXPECT_TRUE(g.fireButtonOn());

    // The finger comes forward by 0.05 less than the margin, then by 0.1 more, so the chambering
    // point is bracketed like the eject point.
    g.p().move(a.margin - 0.05f, 0, 2);
    EXPECT_FALSE(g.roundShown());
    g.p().move(0.1f, 0, 1);
    ASSERT_TRUE(g.roundShown()) << "chambered on the way forward";
    // 0.35 s is 22.4 frames, so the rise ends on its 23rd step. The move that brought the round up
    // was the first, these are 21 more, and one is left.
    g.p().frames(21);
    EXPECT_NE(g.roundAt(), chambered);
    g.p().frames(1);
    EXPECT_EQ(g.roundAt(), chambered) << "over 0.35 s";

    // Longer than the way that is left, so the slider has to stop at rest while the finger is
    // still down.
    g.p().move(a.travel, 0, 2);
    EXPECT_EQ(g.sliderX(), g.rest());
    EXPECT_EQ(g.sound("rep release"), 1) << "the release sound at home";
    g.p().release();
    g.p().frames(15);
    EXPECT_EQ(g.sliderX(), g.rest());
    // Ejecting took one from the count; chambering the next round takes nothing.
    EXPECT_EQ(g.shot().countt, count - 1);
    EXPECT_FALSE(g.shot().isOptions);
}

INSTANTIATE_TEST_SUITE_P(Guns, FullPull,
                         ::testing::Values(Action{"ak47", 1.8f, 0.5f}, Action{"bush", 1.6f, 0.5f},
                                           Action{"master", 1.8f, 0.5f},
                                           Action{"dragunov", 1.8f, 0.5f},
                                           Action{"glock", 1.2f, 0.4f}, Action{"sar", 1.2f, 0.4f},
                                           Action{"p3", 1.2f, 0.4f}),
                         [](const auto& info) { return std::string(info.param.scene); });

// ---- Let go early: a rifle runs home at 10 units/s, a pistol at 22 ----

struct EarlyLetGo {
    const char* scene;
    // Each value stays short of the scene's eject point: 0.5 against 1.3 on the dragunov, 0.7
    // against 0.8 on the glock.
    float back;
    int stepsHome;  // frames of the run, the release frame included
    bool releaseSound;
};

void PrintTo(const EarlyLetGo& c, std::ostream* os) {
    *os << c.scene;
}

class LetGoEarly : public ::testing::TestWithParam<EarlyLetGo> {};

TEST_P(LetGoEarly, RunsHomeWithoutEjectingAnything) {
    const EarlyLetGo c = GetParam();
    ActionScene g(c.scene);
    g.p().press(g.slider());
    if (c.back > 0) g.p().move(-c.back, 0, 4);
    g.p().release();
    // The release frame was already the first step, so stepsHome - 2 more leave exactly one to go.
    // For the dragunov: one, then two, still away, then the fourth arrives.
    if (c.stepsHome > 1) {
        g.p().frames(c.stepsHome - 2);
        EXPECT_NE(g.sliderX(), g.rest());
        g.p().frames(1);
    }
    EXPECT_EQ(g.sliderX(), g.rest()) << "exactly home";
    // The state is read a frame after the slider has arrived.
    g.p().frames(1);
    EXPECT_EQ(g.sound("rep release"), c.releaseSound ? 1 : 0);
    EXPECT_EQ(g.ejected(), 0);
    EXPECT_EQ(g.shot().countt, g.shot().Count);
    EXPECT_FALSE(g.shot().isOptions);
    EXPECT_TRUE(g.shot().readyToFire);
}

// The steps are distance over speed, rounded up to whole frames: 0.5 / 10 = 0.05 s is 3.2 frames,
// so 4; 0.7 / 22 = 0.032 s is just over 2 frames, so 3.
INSTANTIATE_TEST_SUITE_P(Guns, LetGoEarly,
                         ::testing::Values(EarlyLetGo{"dragunov", 0.5f, 4, false},  // 0.05 s
                                           EarlyLetGo{"glock", 0.7f, 3, true},      // 0.032 s
                                           EarlyLetGo{"ak47", 0.0f, 1, false}),     // at rest
                         [](const auto& info) { return std::string(info.param.scene); });

TEST(RepertirScene, AfterAPullTheGunFiresAgain) {
    ActionScene g("ak47");
    g.p().drag(g.slider(), -2.5f, 5);
    // The run home from the rear takes 1.8 / 10 = 0.18 s, so 0.3 s is enough.
    g.p().advance(0.3);
    ASSERT_EQ(g.sliderX(), g.rest());
    g.p().press("Controls/Fire Button");
    g.p().advance(1.0);
    g.p().release();
    EXPECT_GE(g.sound("fire"), 1);
    // The pull alone has brought 30 down to 29, so anything lower comes from firing.
    EXPECT_LT(g.shot().countt, 29);
}

TEST(RepertirScene, AScriptReadsTheActionsFieldsAndStatics) {
    ActionScene g("ak47");
    std::string error;
    // The script names objects and fields as text, so a renamed field shows up when this runs, not
    // when it is built. One press is held across both moves: the offset is negative while the
    // action is pulled and back at 0 after the release.
    const bool ok = g.p().runScript(R"(
expect "ak47 parts" Repertir.firstTimeRep == true
expect "ak47 parts" Repertir.horizontalLimit == 1.8
expect "ak47 parts" Repertir.kadDaIzbaciUbaci == 0.5
press "ak47 parts/pivot/recoil/movable part"
move -2.5 0 5
expect "ak47 parts" Shot.countt == 29
expect "ak47 parts" Repertir.repEndPlaySoundOnce == true
expect "ak47 parts" Repertir.pivotscrollDistanceX < 0
move 2.5 0 5
expect "ak47 parts" Repertir.repRealeaseBool == true
release
wait 0.3
expect "ak47 parts" Repertir.lockedTouch == false
expect "ak47 parts" Repertir.pivotscrollDistanceX == 0
expect sound "rep release" == 1
expect no-errors
)",
                                    error);
    EXPECT_TRUE(ok) << error;
}

TEST(RepertirScene, LockedByTheLeverAPullEjectsAndCountsButNeverReadies) {
    ActionScene g("ak47");
    for (int click = 0; click < 2; ++click) {  // automatic, semi-automatic, locked
        g.p().tap("Controls/Fire Mode Button");
        g.p().advance(0.5);  // the lever turns before it takes the next click
    }
    ASSERT_EQ(g.shot().modeOfFire, 1);
    EXPECT_EQ(Repertir::horizontalLimit, 0.9f) << "the lever halves the rack travel";
    g.makeNotReady();
    for (int pull = 1; pull <= 2; ++pull) {
        g.p().press(g.slider());
        g.p().move(-2.5f, 0, 5);
        // The halved limit does not shorten a pull by hand, which still reaches 1.8.
        EXPECT_EQ(g.sliderX(), g.rest() - 1.8f) << "the hand still pulls the full travel";
        g.p().release();
        g.p().advance(0.4);
        // Each pull takes one off, 29 and then 28, although no round was shown before the second.
        EXPECT_EQ(g.shot().countt, 30 - pull);
        EXPECT_FALSE(g.roundShown());
        EXPECT_FALSE(g.shot().readyToFire);
        EXPECT_FALSE(g.fireButtonOn());
    }
}

TEST(RepertirScene, PulledWhileTheMagazineIsOutThenRackedAfterItIsIn) {
    ActionScene g("ak47");
    g.shot().ammo = true;
    g.p().tap("ak47 parts/pivot/recoil/mag");
    ASSERT_TRUE(g.rep().outMagazin);
    g.p().drag(g.slider(), -2.5f, 5);
    EXPECT_EQ(g.ejected(), 1);
    // A pull while the magazine is in leaves the count alone under this setting, so the magazine
    // being out is what makes the difference.
    EXPECT_EQ(g.shot().countt, 29) << "counted even with unlimited ammunition";
    EXPECT_FALSE(g.shot().readyToFire);
    EXPECT_FALSE(g.rep().PrviReload);
    g.secondsUntil([&] { return !g.rep().outMagazin; });
    // The magazine is in at 1.3 s; one second more goes past the end of the change at 2.0 s.
    g.p().advance(1.0);
    EXPECT_EQ(g.shot().countt, 30);
    EXPECT_FALSE(g.shot().readyToFire);

    // The chamber is empty: the next pull ejects nothing and chambers a round.
    g.p().drag(g.slider(), -2.5f, 5);
    g.p().advance(0.4);
    EXPECT_EQ(g.ejected(), 1);
    EXPECT_EQ(g.shot().countt, 30);
    EXPECT_TRUE(g.roundShown());
    EXPECT_TRUE(g.shot().readyToFire);
    EXPECT_TRUE(g.fireButtonOn());
}

TEST(RepertirScene, UnlimitedAmmunitionFromTheOptionsEjectsWithoutCounting) {
    // The preference goes in through the constructor's callback, and the assertion below shows
    // that the gun has taken it up by the time the constructor returns.
    ActionScene g("dragunov", [](sl::test::Play& play) {
        play.engine().preferences().setInt("ammunition", 1);
    });
    ASSERT_TRUE(g.shot().ammo);
    for (int pull = 0; pull < 3; ++pull) {
        g.p().drag(g.slider(), -2.5f, 5);
        g.p().advance(0.3);
    }
    EXPECT_EQ(g.ejected(), 3);
    EXPECT_EQ(g.shot().countt, 10);
    EXPECT_TRUE(g.roundShown());
}

// ---- The auto-rack after an automatic reload ----

// Fires the last round with automatic reloading on; the magazine change then racks the action.
void fireLastRound(ActionScene& g) {
    g.shot().autoReload = true;
    // One round left makes the next shot the last, without firing off the whole magazine.
    g.shot().countt = 1;
    g.p().press("Controls/Fire Button");
    g.secondsUntil([&] { return g.shot().countt == 0; }, 3);
    g.p().release();
    ASSERT_EQ(g.shot().countt, 0);
}

TEST(RepertirScene, AutoRackAfterAnAutomaticReloadChambersAndReadies) {
    ActionScene g("ak47");
    fireLastRound(g);
    // Taken as a baseline, so that the wait ends on the rack's own pull sound.
    const int pulls = g.sound("rep pull");
    double t = g.secondsUntil([&] { return g.sound("rep pull") > pulls; });
    EXPECT_NEAR(t, 2.0, 0.05) << "the rack starts as the change ends";
    EXPECT_TRUE(g.shot().isOptions);
    t = g.secondsUntil([&] { return g.sliderX() == g.rest() - 1.8f; });
    EXPECT_NEAR(t, 0.3, 0.02) << "back in 0.3 s";
    EXPECT_EQ(g.sound("rep release"), 0);
    // The release sound and the new round come in the frame after the slider has reached the rear.
    g.p().frames(1);
    EXPECT_EQ(g.sound("rep release"), 1);
    EXPECT_TRUE(g.roundShown()) << "the next round rises at the rear";
    EXPECT_EQ(g.ejected(), 0) << "the chamber was empty";
    t = g.secondsUntil([&] { return g.sliderX() == g.rest(); });
    EXPECT_NEAR(t, 0.2, 0.02) << "forward in 0.2 s";
    // The busy flag is read one frame after the slider is home.
    g.p().frames(1);
    EXPECT_FALSE(g.shot().isOptions);
    EXPECT_TRUE(g.shot().readyToFire);
    EXPECT_TRUE(g.fireButtonOn());
    // The rack chambers a round without lowering the refilled count.
    EXPECT_EQ(g.shot().countt, 30);
}

TEST(RepertirScene, AutoRackWithThePistolHammerCockedOnlyRunsForward) {
    ActionScene g("p3");
    fireLastRound(g);
    g.p().advance(0.2);
    EXPECT_LT(g.sliderX(), g.rest()) << "the slide locks back on the last round";
    EXPECT_TRUE(g.shot().pistol.uZadnjiPolozaj);
    g.secondsUntil([&] { return g.sound("rep pull") > 0; });
    // Both sounds are there in the same frame, whereas a full auto-rack has 0.3 s of backward
    // travel between them.
    EXPECT_EQ(g.sound("rep release"), 1) << "straight into the forward run";
    double t = g.secondsUntil([&] { return g.sliderX() == g.rest(); });
    // Only the forward part of the rack remains, since the slide was already back.
    EXPECT_NEAR(t, 0.2, 0.02);
    g.p().frames(1);
    EXPECT_EQ(g.ejected(), 0);
    EXPECT_TRUE(g.roundShown());
    EXPECT_TRUE(g.shot().readyToFire);
    EXPECT_FALSE(g.shot().isOptions);
    EXPECT_EQ(g.shot().countt, 8);
}

}  // namespace
}  // namespace gun_test
