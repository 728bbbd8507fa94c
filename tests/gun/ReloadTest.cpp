// The magazine change: its timeline on a ready gun and on an emptied one (with and without
// automatic reloading), taps during a change, overlapping changes and the part animation.
#include <gtest/gtest.h>

#include <ostream>

#include <functional>

#include "engine/anim/ClipPlayer.h"
#include "engine/anim/StateMachine.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Widgets.h"
#include "gun/Reload.h"
#include "gun/Repertir.h"
#include "gun/Shot.h"
#include "tests/gun/GunControlsFixture.h"

using namespace controls_test;

namespace {

// The tests start a magazine change by tap, by press, by firing the gun empty or by a direct call,
// and follow it on the game clock. A change takes 2.0 s: the new magazine starts in at 0.5 s, the
// gun's flags are released at 1.3 s, and Reload's own busy flag drops at the end. Whether the gun
// starts ready or empty decides if it tilts down, keeps its chambered round and needs racking
// afterwards. Times count from the frame of the press, so several tests press, note the time and
// only then release.
const char* kMagazine = "fx parts/pivot/magazine";

class ReloadTest : public ::testing::Test {
  protected:
    // Not done in SetUp, because some tests change the scene before it is loaded.
    void start(json scene = fixture()) { load(play, scene); }
    Shot& shot() { return play.component<Shot>("fx parts"); }
    Reload& reload() { return play.component<Reload>("fx parts"); }
    Repertir& rep() { return play.component<Repertir>("fx parts"); }
    float tilt() {
        float z = play.object("fx parts/pivot").transform().rotation().eulerAngles().z;
        // Turns the 0..360 reading into a signed one: a downward tilt of 0.75 degrees reads 359.25
        // and becomes -0.75.
        return z > 180 ? z - 360 : z;
    }
    bool topRound() {
        return play.object(kMagazine)
            .transform()
            .find("magazine bullet")
            ->gameObject()
            .activeSelf();
    }
    bool fireButton() { return play.component<sl::Button>("Canvas/Fire Button").interactable; }
    bool prompt() {
        return play.component<sl::StateMachine>("Canvas/Reload Button").getBool("ShowReloadButton");
    }
    // Game seconds from now until `done` holds, frame by frame.
    double secondsUntil(const std::function<bool()>& done, double limit = 5) {
        // The condition is tested before each frame, so one that already holds costs no time and
        // gives 0.
        double from = sl::Time::gameTime();
        while (!done() && sl::Time::gameTime() - from < limit) play.frames(1);
        // A timeout gives the limit or slightly more and fails nothing by itself; callers have to
        // check the result or the state.
        return sl::Time::gameTime() - from;
    }
    void fireEmpty() {
        play.press("Canvas/Fire Button");
        secondsUntil([&] { return shot().countt == 0; }, 4);
        play.release();
        // A failed ASSERT leaves only this helper, not the test that called it, so the test goes
        // on to its own checks.
        ASSERT_EQ(shot().countt, 0);
        ASSERT_FALSE(shot().readyToFire);
        // With automatic reloading the change is already running here, and a wait would shift
        // every later time in the test.
        if (!shot().autoReload) play.advance(0.2);  // the last recoil motion ends
    }
    sl::test::Play play;
};

TEST_F(ReloadTest, ReadyGunKeepsItsRoundAndDoesNotTiltDown) {
    start();
    // A tap would also spend the release frame before the time could be noted.
    play.press(kMagazine);  // the change starts in this frame
    double t0 = sl::Time::gameTime();
    EXPECT_TRUE(reload().isReloading);
    EXPECT_TRUE(shot().magOut);
    EXPECT_TRUE(shot().isOptions);
    EXPECT_TRUE(rep().outMagazin);
    EXPECT_EQ(play.audio().count("magazine out"), 1);
    EXPECT_TRUE(topRound());
    play.release();
    auto since = [&] { return sl::Time::gameTime() - t0; };

    auto& clips = play.component<sl::ClipPlayer>(kMagazine);
    secondsUntil([&] { return clips.isPlaying("fxSanzerIn"); });
    const double frame = 1.0 / 64;  // waits end on the first frame at or past their time
    // 0.5 s is exactly 32 frames of 1/64 s, so this time can be compared without a tolerance of a
    // frame.
    EXPECT_DOUBLE_EQ(since(), 0.5);
    EXPECT_GE(tilt(), 0) << "no tilt down on a ready gun";

    secondsUntil([&] { return !shot().magOut; });
    // 1.3 s is 83.2 frames, so the flags drop on the 84th, at 1.3125 s, inside the one-frame
    // tolerance.
    EXPECT_NEAR(since(), 1.3, frame);
    EXPECT_FALSE(shot().isOptions);
    EXPECT_FALSE(rep().outMagazin);
    EXPECT_TRUE(rep().firstTimeRep) << "the chambered round stays";
    EXPECT_TRUE(rep().PrviReload);
    EXPECT_EQ(play.audio().count("magazine in"), 1);

    secondsUntil([&] { return !reload().isReloading; });
    // The gun's own flags are released 0.7 s earlier than this one, which alone marks the change
    // as still running.
    EXPECT_NEAR(since(), 2.0, frame);
    EXPECT_EQ(play.audio().count("rep pull"), 0) << "no auto-rack on a ready gun";
    EXPECT_TRUE(shot().readyToFire);
    EXPECT_NEAR(tilt(), 0, 1e-4);
}

struct Emptied {
    const char* name;
    bool autoReload;
    // A new magazine does not fill the chamber, so only the case that racks by itself ends ready.
    bool readyAfter;
};
// Names the case in test listings.
void PrintTo(const Emptied& c, std::ostream* os) {
    *os << c.name;
}

class ReloadEmptied : public ReloadTest, public ::testing::WithParamInterface<Emptied> {};

TEST_P(ReloadEmptied, TiltsClearsTheChamberAndRacksOnlyWithAutoReload) {
    json scene = fixture();
    // Written into the scene before loading, so the gun starts with the setting.
    component(scene, "fx parts", "Shot")["autoReload"] = GetParam().autoReload;
    start(scene);
    play.advance(1);
    fireEmpty();
    // Without automatic reloading the gun only shows the prompt and waits for a tap; otherwise the
    // last shot has already started the change.
    if (!GetParam().autoReload) {
        EXPECT_TRUE(prompt());
        EXPECT_FALSE(reload().isReloading);
        play.tap(kMagazine);
    }
    ASSERT_TRUE(reload().isReloading);
    EXPECT_FALSE(topRound()) << "an empty magazine shows no round";
    EXPECT_FALSE(rep().firstTimeRep);

    play.advance(0.3);
    // The gun is fully down from 0.2 s and has not yet begun to rise at 0.3 s.
    EXPECT_NEAR(tilt(), -0.75, 1e-3);
    play.advance(0.6);  // 0.9 s: the magazine is in, the gun tilted up and on its way back
    EXPECT_TRUE(topRound());
    // The magazine is full again while the chamber is still empty, so the count alone does not
    // make the gun ready.
    EXPECT_EQ(shot().countt, 10);
    EXPECT_FALSE(prompt());
    EXPECT_FALSE(fireButton()) << "an empty chamber keeps the fire button off";
    play.advance(0.5);  // 1.4 s
    EXPECT_NEAR(tilt(), 0, 1e-3);
    EXPECT_FALSE(rep().firstTimeRep);
    EXPECT_FALSE(rep().PrviReload);
    EXPECT_FALSE(shot().magOut);

    // The waits add up to 2.1 s here. The rack that starts at 2.0 s runs until about 2.5 s, so 0.6
    // s more covers it.
    play.advance(0.7);  // past 2.0 s, the auto-rack (0.5 s) done as well
    play.advance(0.6);
    EXPECT_FALSE(reload().isReloading);
    EXPECT_EQ(shot().readyToFire, GetParam().readyAfter);
    EXPECT_EQ(play.audio().count("rep pull"), GetParam().autoReload ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Changes, ReloadEmptied,
                         ::testing::Values(Emptied{"PlayerRacks", false, false},
                                           Emptied{"AutoReloadRacks", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReloadTest, TheTiltFollowsItsTimeline) {
    start();
    play.advance(1);
    fireEmpty();
    play.press(kMagazine);
    double t0 = sl::Time::gameTime();
    play.release();
    // The waits must keep this order: the tilt is also near zero before the change and on its way
    // from -0.75 up to 1.5, so the last one is only meaningful after the peak.
    secondsUntil([&] { return tilt() <= -0.75f + 1e-4f; });
    EXPECT_NEAR(sl::Time::gameTime() - t0, 0.2, 1.0 / 64);
    secondsUntil([&] { return tilt() >= 1.5f - 1e-4f; });
    EXPECT_NEAR(sl::Time::gameTime() - t0, 0.8, 1.0 / 64);
    secondsUntil([&] { return std::abs(tilt()) < 1e-4f; });
    EXPECT_NEAR(sl::Time::gameTime() - t0, 1.0, 1.0 / 64);
}

TEST_F(ReloadTest, TapsDuringAChangeDoNothing) {
    start();
    play.tap(kMagazine);
    play.advance(0.5);
    // Three ways to ask for a change, all 0.5 s into the running one; the sound count shows that
    // none got through.
    play.tap(kMagazine);
    play.tap("fx parts/pivot/mag button");
    play.tap("Canvas/Reload Button");
    EXPECT_EQ(play.audio().count("magazine out"), 1);
    // The change ended at 2.0 s, about 0.5 s before this wait does.
    play.advance(2);
    EXPECT_FALSE(reload().isReloading);
    play.tap("fx parts/pivot/mag button");
    EXPECT_EQ(play.audio().count("magazine out"), 2) << "the magazine button starts a change";
}

TEST_F(ReloadTest, FinalReloadOverlapsARunningChange) {
    start();
    play.tap(kMagazine);
    // Falls between 1.3 s, when the magazine is in, and 2.0 s, when the change ends, so the busy
    // flag is still set.
    play.advance(1.5);  // the first change has put its magazine in
    ASSERT_FALSE(shot().magOut);
    // Called directly, this starts a change where a tap would be ignored because one is still
    // running.
    reload().FinalReload();
    EXPECT_TRUE(shot().magOut) << "a second change starts at once";
    EXPECT_EQ(play.audio().count("magazine out"), 2);
    // Reaches 2.1 s on the first change's clock, while the second, begun at 1.5 s, would need the
    // flag until 3.5 s.
    play.advance(0.6);  // the first change ends and clears the flag the second still needs
    EXPECT_FALSE(reload().isReloading);
    EXPECT_TRUE(shot().magOut);
    play.advance(1.5);
    EXPECT_FALSE(shot().magOut);
    EXPECT_EQ(play.audio().count("magazine in"), 2);
}

TEST_F(ReloadTest, PartAnimationTurnsPressesRescalesAndBlinks) {
    json scene = fixture();
    addChild(scene, "fx parts",
             {{"name", "latch"},
              {"position", {0.6, -0.2}},
              {"components", {{{"type", "SpriteRenderer"}, {"sprite", "ak47/mag_button"}}}}});
    auto& reloadDef = component(scene, "fx parts", "Reload");
    // The latch named in "gm" is the part that turns, rescales and blinks, while the translation
    // moves the magazine button.
    reloadDef["setttings"] = {{"gm", {{"ref", "fx parts/latch"}}},
                              {"rotate", true},
                              {"animationValue", 20},
                              {"translate", true},
                              {"EndPosT", {0.3, -0.1, 0}},
                              {"scale", true},
                              {"scaleValue", 1.5},
                              {"OnOff", true}};
    start(scene);
    auto& latch = play.object("fx parts/latch");
    auto& button = play.object("fx parts/pivot/mag button").transform();
    // Read before the press, since the button has to return to exactly this place.
    sl::Vec3 rest = button.localPosition();
    auto latchAngle = [&] {
        float z = latch.transform().rotation().eulerAngles().z;
        return z > 180 ? z - 360 : z;
    };
    play.press(kMagazine);
    double t0 = sl::Time::gameTime();
    play.release();
    auto at = [&](double t) {
        // Turns a time since the press into whole frames from now. For 0.15 s with one frame
        // already spent on the release: 0.134 * 64 + 0.5 = 9.1, so 9 frames. Times have to be
        // passed in rising order, as it cannot step back.
        play.frames(static_cast<int>((t0 + t - sl::Time::gameTime()) * 64 + 0.5));
    };
    at(0.15);
    // A value of 20 turns the latch to -20 degrees about z.
    EXPECT_NEAR(latchAngle(), -20, 1e-3);
    at(0.55);
    EXPECT_NEAR(latchAngle(), 0, 1e-3) << "turned back after 0.4 s";
    EXPECT_EQ(button.localPosition(), (sl::Vec3{0.3f, -0.1f, 0})) << "then the button travels";
    at(0.7);
    EXPECT_EQ(button.localPosition(), rest);
    auto* sprite = latch.getComponent<sl::SpriteRenderer>();
    // The first run leaves the scale alone, although "scale" is set; it changes only in the run
    // checked at the end.
    EXPECT_EQ(latch.transform().localScale(), (sl::Vec3{1, 1, 1}));
    EXPECT_FALSE(sprite->enabled()) << "the blink starts at the animation's end";
    at(0.85);
    EXPECT_TRUE(sprite->enabled());
    at(2.1);
    EXPECT_EQ(latch.transform().localScale(), (sl::Vec3{1.5f, 1.5f, 1}))
        << "the second run rescales";
}

}  // namespace
