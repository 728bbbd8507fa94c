#include <gtest/gtest.h>

#include "engine/backend/headless/Script.h"
#include "tests/support/Play.h"

namespace sl::test {
namespace {

TEST(Scripts, AMalformedLineIsAnErrorWithItsNumber) {
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"load smoke\nwait soon\n", "s.txt:2: usage: wait SECONDS"},
        {"# comment\n\nfly away\n", "s.txt:3: unknown verb \"fly\""},
        {"tap \"target\n", "s.txt:1: unclosed quote"},
        {"drag target 1 0 0\n", "s.txt:1: usage: drag TARGET DX [DY [FRAMES]] (world units)"},
        {"key Enter\n", "s.txt:1: usage: key Escape|S|Delete"},
        {"expect target TapCounter.taps ~ 2\n", "s.txt:1: usage: expect"},
    };
    for (auto& c : cases) {
        std::string error;
        EXPECT_FALSE(Script::parse(c.text, "s.txt", error)) << c.text;
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
    }
}

TEST(Scripts, PlayTheSmokeSceneAndCheckExpectations) {
    Play play;
    std::string error;
    EXPECT_TRUE(play.runScript(R"(
load smoke
tap target
hold target 0.2
expect target TapCounter.taps == 2
expect sound button == 2
expect scene == smoke
tap Canvas/Back
frames 1
expect scene == Main
expect no-errors
)",
                               error))
        << error;
}

TEST(Scripts, AFailedExpectationSaysWhatWasFound) {
    Play play;
    std::string error;
    EXPECT_FALSE(
        play.runScript("load smoke\ntap target\nexpect target TapCounter.taps == 3\n", error));
    EXPECT_EQ(error, "script:3: expected target TapCounter.taps == 3, it is 1");
    EXPECT_FALSE(play.runScript("tap nobody\n", error));
    EXPECT_EQ(error, "script:1: no active object \"nobody\"");
}

TEST(Scripts, DragMovesThePointerByWorldUnits) {
    Play play;
    play.load("smoke");
    auto start = play.player().screenPointOf("target");
    ASSERT_TRUE(start);
    play.drag("target", -1.5f, 6);
    // 720 px for 10 world units: 1.5 units is 108 px.
    EXPECT_NEAR(play.player().pointer().x, start->x - 108, 1e-3);
}

}  // namespace
}  // namespace sl::test
