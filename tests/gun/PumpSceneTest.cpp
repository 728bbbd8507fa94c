// The pump of the shotgun scene: tap back, tap forward, over the gun's 0.6 s cycle; or one
// drag back and forward.
#include "tests/gun/ActionScene.h"

namespace gun_test {
namespace {

class ShotgunPump : public ::testing::Test {
  protected:
    // GoogleTest builds a new fixture for each test, so shell counts, sounds and the tube start
    // afresh.
    ActionScene g{"shotgun"};
    int shellsOut() {
        return g.p()
            .engine()
            .world()
            .findWithTag("eject shell")
            ->getComponent<sl::ParticleEmitter>()
            ->playCount();
    }
    void tapPump() { g.p().tap(g.slider()); }
};

TEST_F(ShotgunPump, TheFirstOpeningEjectsAShellHalfWayThroughTheCycle) {
    tapPump();
    EXPECT_TRUE(g.shot().isOptions);
    double t = g.secondsUntil([&] { return shellsOut() > 0; });
    // The tap uses up one frame of 1/64 s before the timing starts, leaving about 0.284 s of the
    // 0.3 s. The tolerance is a little over one frame.
    EXPECT_NEAR(t, 0.3 - 1.0 / 64, 0.02) << "half of 0.6 s after the press";
    EXPECT_EQ(g.sound("pump"), 1) << "the pull sound, this gun's pump";
    EXPECT_EQ(g.shot().countt, 7);
    EXPECT_FALSE(g.roundShown());
    g.p().advance(0.35);
    EXPECT_EQ(g.sliderX(), g.rest() - 1.6f) << "open";
    EXPECT_FALSE(g.shot().isOptions);
}

TEST_F(ShotgunPump, BackAndForwardEachSoundTheirOwnHalf) {
    auto lastPump = [&] {
        std::string voice;
        // Keeps overwriting, so the voice left at the end belongs to the latest pump sound.
        for (const sl::SoundPlay& p : g.p().audio().plays())
            if (p.clip == "pump") voice = p.voice;
        return voice;
    };
    tapPump();
    g.p().advance(0.7);  // the back stroke sounds half-way through its cycle
    EXPECT_EQ(lastPump(), "back");
    tapPump();
    // No wait is needed here: the forward sound starts with the tap, while the back one comes only
    // half-way through its stroke.
    EXPECT_EQ(lastPump(), "forward");
    EXPECT_EQ(g.sound("pump"), 2);
}

TEST_F(ShotgunPump, FireThenPumpReadiesTheNextShell) {
    g.p().press(g.trigger());
    // The trigger is held until the shot is heard of, because a quick tap need not last until the
    // gun fires.
    g.secondsUntil([&] { return g.fired() > 0; });
    g.p().release();
    ASSERT_EQ(g.fired(), 1);
    EXPECT_FALSE(g.shot().readyToFire) << "semi-automatic: the pump must be worked";
    EXPECT_EQ(g.shot().countt, 8) << "firing counts no shell";
    g.p().advance(0.2);

    tapPump();
    g.p().advance(0.7);
    EXPECT_EQ(shellsOut(), 1);
    EXPECT_EQ(g.shot().countt, 7);
    tapPump();
    // The gun is ready as soon as the closing tap is made, before the pump has travelled back to
    // rest.
    EXPECT_TRUE(g.roundShown());
    EXPECT_TRUE(g.shot().readyToFire);
    EXPECT_TRUE(g.fireButtonOn());
    double t = g.secondsUntil([&] { return g.sliderX() == g.rest(); });
    EXPECT_NEAR(t, 0.6 - 1.0 / 64, 0.02) << "closed exactly at rest";

    const int before = g.fired();
    g.p().press(g.trigger());
    g.secondsUntil([&] { return g.fired() > before; }, 2);
    g.p().release();
    EXPECT_EQ(g.fired(), before + 1) << "and it fires again";
}

TEST_F(ShotgunPump, ATapWhileItMovesIsIgnored) {
    tapPump();
    // Five frames are about 0.08 s of the 0.6 s cycle. The second tap is dropped, not queued, so
    // the pump is still open after the wait.
    g.p().frames(5);
    tapPump();
    g.p().advance(0.7);
    EXPECT_EQ(g.sliderX(), g.rest() - 1.6f) << "still open";
    EXPECT_EQ(g.sound("pump"), 1) << "no closing sound";
}

TEST_F(ShotgunPump, AnEmptyTubeEjectsNothingAndStaysNotReady) {
    // Empties the tube directly, which leaves the rest of the gun as loaded.
    g.shot().countt = 0;
    tapPump();
    EXPECT_TRUE(g.reloadPrompt());
    g.p().advance(0.7);
    EXPECT_EQ(shellsOut(), 0);
    tapPump();
    g.p().advance(0.7);
    EXPECT_FALSE(g.shot().readyToFire);
    EXPECT_FALSE(g.fireButtonOn());
    EXPECT_EQ(g.sliderX(), g.rest());
}

// One press on the pump dragged back and then forward, in world units along the bore.
struct Stroke {
    const char* name;
    float back, forward;
    int backFrames, forwardFrames;
    double holdOpen;  // seconds held between the strokes
    // Whether the drag also closes the pump; the opening and its one shell are expected from every
    // row.
    bool racks;
    friend void PrintTo(const Stroke& s, std::ostream* os) { *os << s.name; }
};

// The rows differ in when the drag turns round. Eight frames, 0.125 s, reverse it while the pump
// is still opening, whereas 0.8 s held outlasts the 0.6 s motion. The wobble ends only 0.3 ahead
// of where it began, too little to close.
const Stroke kStrokes[] = {
    {"quick", 1.0f, 1.5f, 8, 8, 0, true},
    {"slow", 1.2f, 1.4f, 40, 40, 0, true},
    {"held_open_first", 0.8f, 1.0f, 10, 10, 0.8, true},
    {"only_forward", 0, 1.0f, 1, 10, 0, true},
    {"a_wobble", 0.3f, 0.3f, 5, 5, 0, false},
};

class ShotgunPumpDrag : public ShotgunPump, public ::testing::WithParamInterface<Stroke> {};

TEST_P(ShotgunPumpDrag, BackAndForwardInOneDragRacksIt) {
    const Stroke& stroke = GetParam();
    g.p().press(g.trigger());
    g.secondsUntil([&] { return g.fired() > 0; });
    g.p().release();
    g.p().advance(0.2);
    ASSERT_FALSE(g.shot().readyToFire);

    g.p().press(g.slider());
    if (stroke.back > 0) g.p().move(-stroke.back, 0, stroke.backFrames);
    g.p().advance(stroke.holdOpen);
    // Forward is measured from where the pump was grabbed, so the move first makes up the distance
    // back: the quick row goes back 1.0, then forward 2.5, and ends 1.5 ahead.
    g.p().move(stroke.forward + stroke.back, 0, stroke.forwardFrames);
    g.p().release();
    // Long enough for an opening and a closing of 0.6 s each, one after the other.
    g.p().advance(1.5);

    EXPECT_EQ(shellsOut(), 1) << "the spent shell out";
    if (stroke.racks) {
        EXPECT_EQ(g.sliderX(), g.rest()) << "closed";
        EXPECT_TRUE(g.roundShown());
        EXPECT_TRUE(g.shot().readyToFire);
        EXPECT_EQ(g.sound("pump"), 2) << "back and forward";
    } else {
        EXPECT_EQ(g.sliderX(), g.rest() - 1.6f) << "still open";
        EXPECT_FALSE(g.shot().readyToFire);
        EXPECT_EQ(g.sound("pump"), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Strokes, ShotgunPumpDrag, ::testing::ValuesIn(kStrokes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gun_test
