// The pistol hammer and the revolver hammer on the fixture gun.
#include "tests/gun/ActionFixture.h"

namespace gun_test {
namespace {

// Steps a fixture gun frame by frame and checks where its hammer stands, first as a pistol hammer
// beside a slide, then as a revolver hammer that is itself the dragged part. Each fixture edits
// the scene's JSON before loading it, and the tests then start motions through Repertir or through
// touches. Frame counts follow from a frame of 1/64 s: a motion takes its duration times 64 steps,
// rounded up, and the first step falls in the call or release that starts it. So a 0.03 s fall is
// two steps, the call and one more frame.
constexpr const char* kHammer = "fixture parts/pivot/hammer";

// End poses are compared exactly with this rotation, so a motion has to finish on its target and
// not merely near it; poses in mid-motion are checked by angle.
sl::Quat aboutZ(float degrees) {
    return sl::Quat::euler(0, 0, degrees);
}

// A pistol with an exposed hammer cocked at 30 degrees and a 0.3 s cycle: the hammer falls in
// 0.03 s and cocks again in 0.05 s.
class PistolHammerTest : public ActionFixture {
  protected:
    void SetUp() override {
        load([&](json& scene) {
            json& s = shotOf(scene);
            s["isPistol"] = true;
            s["pistol"] = {{"withHammer", true}};
            s["delayedTimeMain"] = 0.3;
        });
    }
    sl::Transform& hammer() { return play.object(kHammer).transform(); }
    float hammerAngle() { return hammer().localEulerAngles().z; }
};

TEST_F(PistolHammerTest, StartsCocked) {
    EXPECT_EQ(hammer().localRotation(), aboutZ(30));
    EXPECT_TRUE(shot().pistol.uZadnjiPolozaj);
}

TEST_F(PistolHammerTest, FallsAndCocksAgainWithinTheCycle) {
    rep().PistolHammerAttack();
    EXPECT_GT(hammerAngle(), 0) << "falling";
    play.frames(1);
    EXPECT_EQ(hammer().localRotation(), sl::Quat::identity()) << "down after 0.03 s";
    // 0.05 s is 3.2 frames, so after three the hammer is still short of cocked and the fourth
    // completes the turn.
    play.frames(3);
    EXPECT_LT(hammerAngle(), 30);
    play.frames(1);
    EXPECT_EQ(hammer().localRotation(), aboutZ(30)) << "cocked 0.05 s later";
    EXPECT_TRUE(shot().pistol.uZadnjiPolozaj);
}

TEST_F(PistolHammerTest, StaysDownWhenNoRoundIsLeft) {
    shot().countt = 0;
    rep().PistolHammerAttack();
    // Ten frames are about 0.16 s, well past the 0.08 s of fall and re-cock, so a hammer that
    // wrongly rose again would be seen.
    play.frames(10);
    EXPECT_EQ(hammer().localRotation(), sl::Quat::identity());
    EXPECT_FALSE(shot().pistol.uZadnjiPolozaj);
}

TEST_F(PistolHammerTest, AnUncockedHammerDoesNotMove) {
    // Only the flag is cleared while the hammer still stands at 30 degrees, which shows that the
    // flag, not the angle, decides whether an attack moves it.
    shot().pistol.uZadnjiPolozaj = false;
    rep().PistolHammerAttack();
    play.frames(10);
    EXPECT_EQ(hammer().localRotation(), aboutZ(30));
}

TEST_F(PistolHammerTest, TheEmptyTriggerDropsACockedHammer) {
    shot().countt = 0;
    play.press("fixture parts/pivot/trigger");
    play.frames(2);
    EXPECT_EQ(hammer().localRotation(), sl::Quat::identity());
    EXPECT_FALSE(shot().pistol.uZadnjiPolozaj);
    // At least one click, so repeats while the trigger stays held are allowed.
    EXPECT_GE(sound("no ammo"), 1);
}

TEST_F(PistolHammerTest, TheHammerFollowsTheSlide) {
    // Down, as the last round leaves it: then each frame's pull turns it by
    // 750 x finger movement x frame delta degrees.
    hammer().setLocalRotation(sl::Quat::identity());
    shot().pistol.uZadnjiPolozaj = false;
    play.press(kSlider);
    // 0.4 units over four frames turn it 0.4 x 750 / 64 = 4.69 degrees in total; the next drag
    // gives back half of that.
    play.move(-0.4f, 0, 4);
    EXPECT_NEAR(hammerAngle(), 0.4f * 750 / 64, 1e-3);
    EXPECT_FALSE(shot().pistol.uZadnjiPolozaj);
    play.move(0.2f, 0, 2);
    EXPECT_NEAR(hammerAngle(), 0.2f * 750 / 64, 1e-3) << "pushing forward turns it back";
    // Three units in one frame would add about 35 degrees to the 2.3 already there, so this
    // reaches the stop at 30.
    play.move(-3, 0, 1);
    EXPECT_EQ(hammer().localRotation(), aboutZ(30)) << "no further than cocked";
}

TEST_F(PistolHammerTest, ReleasedShortOfCockedTheHammerFallsBackOverAQuarterCycle) {
    play.press(kSlider);
    play.move(-1, 0, 4);
    // Set by hand after the pull, so that the release meets an angle below cocked whatever the
    // drag did to the hammer.
    hammer().setLocalRotation(aboutZ(20));
    play.release();
    EXPECT_FALSE(shot().pistol.uZadnjiPolozaj);
    EXPECT_FALSE(rep().lockedTouch);
    EXPECT_FALSE(state<bool>("isTouching"));
    // 0.3 x 0.25 = 0.075 s: 5 steps, the first in the release frame.
    play.frames(3);
    EXPECT_GT(hammerAngle(), 0);
    play.frames(1);
    EXPECT_EQ(hammer().localRotation(), sl::Quat::identity());
}

TEST_F(PistolHammerTest, ReleasedBeyondCockedTheHammerStaysAndTheTouchIsLockedUntilTheRunEnds) {
    play.press(kSlider);
    play.move(-1, 0, 4);
    hammer().setLocalRotation(aboutZ(31));
    play.release();
    EXPECT_TRUE(shot().pistol.uZadnjiPolozaj);
    EXPECT_TRUE(rep().lockedTouch);
    // The run home takes 1/22 s (3 steps); its end clears the lock, before the tilt's 0.2 s.
    play.frames(2);
    EXPECT_TRUE(rep().lockedTouch);
    play.frames(1);
    EXPECT_FALSE(rep().lockedTouch);
    // The hammer keeps the 31 degrees it was given; the release does not snap it back to 30.
    EXPECT_NEAR(hammerAngle(), 31, 1e-4);
}

TEST_F(PistolHammerTest, AutoRackWithTheHammerCockedOnlyRunsForward) {
    makeNotReady();
    const float rear = kRest - 1.8f;
    rep().ClickDetectTarget();
    EXPECT_EQ(sound("rep release"), 1) << "straight to the forward run";
    // One step of a 1.8 unit run lasting 0.2 s is about 0.14 units, so being within 0.2 of the
    // rear means the run has only just begun there.
    EXPECT_LT(sliderX(), rear + 0.2f);
    play.frames(11);
    EXPECT_NE(sliderX(), kRest);
    play.frames(1);
    EXPECT_EQ(sliderX(), kRest) << "0.2 s forward";
    play.frames(1);
    EXPECT_EQ(ejected(), 0);
    EXPECT_EQ(shot().countt, 5);
    EXPECT_TRUE(shot().readyToFire);
    EXPECT_FALSE(shot().isOptions);
}

TEST_F(PistolHammerTest, AutoRackWithTheHammerDownCocksItAtTheRear) {
    hammer().setLocalRotation(sl::Quat::identity());
    // Angle and flag are lowered together, as a real fall leaves them; this is what makes the rack
    // take its full course and eject a round, unlike the case above.
    shot().pistol.uZadnjiPolozaj = false;
    rep().ClickDetectTarget();
    play.frames(20);  // at the rear: the hammer turns to cocked over 0.2 s
    play.frames(13);
    EXPECT_EQ(hammer().localRotation(), aboutZ(30));
    EXPECT_EQ(ejected(), 1);
}

// ---- Revolver: the hammer is the slider; a vertical drag turns it, the release snaps it ----

class RevolverHammerTest : public ActionFixture {
  protected:
    static constexpr const char* kRevolverHammer = "fixture parts/pivot/revolver hammer";

    // Turns the fixture's slider into the hammer and adds a cylinder with six shells, matching
    // Count.
    void SetUp() override {
        load([&](json& scene) {
            json& s = shotOf(scene);
            s["isRevolver"] = true;
            s["Count"] = 6;
            s["delayedTimeMain"] = 0.3;
            json& pivot = objectAt(scene, "fixture parts/pivot");
            json& slider = objectAt(scene, "fixture parts/pivot/movable part");
            slider["name"] = "revolver hammer";
            slider["position"] = {-1, 1};
            slider["components"][0]["size"] = {0.4, 0.6, 1};
            // This push may reallocate the array that holds the renamed slider, leaving the
            // reference to it dangling, so the edits to the slider have to come first. A plain
            // object takes over its old name.
            pivot["children"].push_back({{"name", "movable part"}, {"position", {0.5, 0}}});
            json cylinder = {
                {"name", "parts"},
                {"children",
                 {{{"name", "pivot"},
                   {"children",
                    {{{"name", "cev pivot"},
                      {"children", {{{"name", "burence"}, {"children", json::array()}}}}}}}}}}};
            json bullets = {{"name", "bullets"}, {"children", json::array()}};
            for (int i = 0; i < 6; ++i)
                bullets["children"].push_back(
                    {{"name", "shell" + std::to_string(i)}, {"children", {{{"name", "head"}}}}});
            // The indices lead from "parts" through "pivot" and "cev pivot" to "burence". The
            // bullets must go in before the push below, which copies the cylinder into the scene.
            cylinder["children"][0]["children"][0]["children"][0]["children"].push_back(bullets);
            scene["objects"].push_back(cylinder);
            componentsOf(scene).push_back({{"type", "RotateOk"}, {"animationValue", 14}});
            repertirOf(scene)["onHammerCocked"] = {
                {{"target", "fixture parts"}, {"component", "Shot"}, {"call", "Bure"}}};
        });
    }
    sl::Transform& hammer() { return play.object(kRevolverHammer).transform(); }
    sl::Transform& trigger() { return play.object("fixture parts/pivot/trigger").transform(); }
};

TEST_F(RevolverHammerTest, AVerticalDragTurnsTheHammerButMovesNothingElse) {
    const sl::Vec3 at = hammer().localPosition();
    play.press(kRevolverHammer);
    play.move(0.3f, -0.25f, 5);
    // 60 degrees per unit of downward travel: 0.25 x 60 = 15, with nothing added by the 0.3 units
    // sideways.
    EXPECT_NEAR(hammer().localEulerAngles().z, 15, 1e-3);
    EXPECT_EQ(hammer().localPosition(), at);
    EXPECT_EQ(play.object("fixture parts/pivot").transform().localRotation(), sl::Quat::identity());
    play.move(0, -1, 2);
    EXPECT_EQ(hammer().localRotation(), aboutZ(30)) << "no further than cocked";
}

struct Snap {
    const char* name;
    float releasedAt;  // degrees
    bool cocks;
};

// Test names show the case, not its bytes.
void PrintTo(const Snap& c, std::ostream* os) {
    *os << c.name;
}

class RevolverSnapTest : public RevolverHammerTest, public ::testing::WithParamInterface<Snap> {};

TEST_P(RevolverSnapTest, SnapsCockedFrom22AndAHalfDegreesElseToRest) {
    const Snap c = GetParam();
    play.press(kRevolverHammer);
    play.frames(1);
    // Setting the angle directly tests the threshold without depending on how a drag adds up.
    hammer().setLocalRotation(aboutZ(c.releasedAt));
    play.release();
    // 0.08 s: 6 steps, the first in the release frame.
    play.frames(4);
    EXPECT_NE(hammer().localRotation(), c.cocks ? aboutZ(30) : sl::Quat::identity());
    play.frames(1);
    EXPECT_EQ(hammer().localRotation(), c.cocks ? aboutZ(30) : sl::Quat::identity());
    // With the hammer cocked the trigger stands 5 degrees short of its 14 degree pull.
    EXPECT_EQ(trigger().localRotation(), c.cocks ? aboutZ(5 - 14) : sl::Quat::identity());
    EXPECT_EQ(shot().hammerPos, c.cocks ? 1 : 0);
    EXPECT_EQ(shot().curPosCount, c.cocks ? 1 : 0) << "cocking advances the cylinder";
    play.frames(1);
    EXPECT_EQ(rep().clampedz, 0);
}

// 22.5 is three quarters of the 30 degree turn and itself counts as cocked; 22.4 falls back.
INSTANTIATE_TEST_SUITE_P(Revolver, RevolverSnapTest,
                         ::testing::Values(Snap{"at_22_5", 22.5f, true},
                                           Snap{"at_22_4", 22.4f, false}, Snap{"at_28", 28, true},
                                           Snap{"at_5", 5, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RevolverHammerTest, DraggedDownAndLetGoItCocksAndTheNamedTaskDropsIt) {
    play.press(kRevolverHammer);
    // 0.45 x 60 = 27 degrees, past the 22.5 needed to cock but short of the stop, so the release
    // has to finish the turn.
    play.move(0, -0.45f, 3);
    play.release();
    play.frames(6);
    EXPECT_EQ(hammer().localRotation(), aboutZ(30));
    EXPECT_EQ(shot().hammerPos, 1);
    EXPECT_TRUE(rep().startTaskByName("HammerAttack"));
    play.frames(1);  // 0.3 / 10 = 0.03 s
    EXPECT_EQ(hammer().localRotation(), sl::Quat::identity());
    EXPECT_EQ(trigger().localRotation(), sl::Quat::identity());
    EXPECT_EQ(shot().hammerPos, 0);
}

TEST_F(RevolverHammerTest, AutoRackDoesNothing) {
    rep().ClickDetectTarget();
    // 40 frames outlast the 33 that the pistol's full rack above is given, so a rack that did
    // start would have shown itself.
    play.frames(40);
    EXPECT_EQ(sound("rep pull"), 0);
    EXPECT_EQ(hammer().localRotation(), sl::Quat::identity());
}

}  // namespace
}  // namespace gun_test
