// The pulse of a control between its scale bounds.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Transform.h"
#include "flow/ButtonScaleEff.h"
#include "tests/support/Play.h"

namespace {

using sl::test::Play;

std::string pulsing(const char* fields) {
    return std::string(
               R"({"objects": [{"name": "Start", "components": [{"type": "ButtonScaleEff")") +
           fields + "}]}]}";
}

struct Swing {
    float low = 10, high = 0;
    int stepsUp = 0;
};

// Runs `seconds` and records the bounds of the x scale and the steps of the first rise.
Swing watch(Play& play, double seconds) {
    Swing s;
    sl::Transform& t = play.object("Start").transform();
    float last = t.localScale().x;
    bool rising = true;
    for (int i = 0; i < static_cast<int>(seconds * 64); ++i) {
        play.frames(1);
        float x = t.localScale().x;
        s.low = std::min(s.low, x);
        s.high = std::max(s.high, x);
        if (x < last) rising = false;
        if (rising && x > last) ++s.stepsUp;
        last = x;
        EXPECT_FLOAT_EQ(t.localScale().z, x) << "z follows x";
    }
    return s;
}

TEST(ButtonScaleEff, PulsesBetweenItsBoundsOvershootingOnlyUntilThePhysicsStep) {
    // At 64 fps a scale step (0.015 s) comes every frame, and a physics step (0.02 s) in
    // about four frames of five, so a bound is passed by at most two steps.
    Play play;
    play.loadText(pulsing(""));
    Swing s = watch(play, 3);
    EXPECT_GE(s.high, 1.4f - 1e-4f);
    EXPECT_LE(s.high, 1.4f + 0.02f + 1e-4f);
    EXPECT_LE(s.low, 1.0f + 1e-4f);
    EXPECT_GE(s.low, 1.0f - 0.02f - 1e-4f);
    EXPECT_GE(s.stepsUp + 1, 40)
        << "one swing from 1 to 1.4 takes 40 steps, the first when enabled";
    EXPECT_TRUE(play.log().errors().empty());
}

TEST(ButtonScaleEff, ReversedBoundsAreAnErrorAndTheDefaultsServe) {
    Play play;
    play.loadText(pulsing(R"(, "scaleStartValue": 1.4, "scaleEndValue": 1)"));
    ASSERT_EQ(play.log().errors().size(), 1u);
    EXPECT_EQ(play.log().errors()[0], "缩放参数错误，请重新设置");
    auto& eff = play.component<ButtonScaleEff>("Start");
    EXPECT_FLOAT_EQ(eff.scaleStartValue, 1);
    EXPECT_FLOAT_EQ(eff.scaleEndValue, 1.4f);
    Swing s = watch(play, 3);
    EXPECT_LE(s.high, 1.4f + 0.02f + 1e-4f);
    EXPECT_GE(s.low, 1.0f - 0.02f - 1e-4f);
}

TEST(ButtonScaleEff, DisablingStopsThePulseWhereItIs) {
    Play play;
    play.loadText(pulsing(""));
    play.frames(10);
    sl::GameObject& o = play.object("Start");
    o.setActive(false);
    float x = o.transform().localScale().x;
    play.frames(10);
    EXPECT_FLOAT_EQ(o.transform().localScale().x, x);
}

}  // namespace
