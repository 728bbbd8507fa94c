/*
 * Runs script text through the parser and through a whole game, and checks the errors word for
 * word or by their beginning. The first tests call Script::parse, which must refuse bad verbs,
 * numbers and file names with the source name and line, before anything is played. The later ones
 * use Play::runScript, where the lines take effect and an error begins with "script:" and the
 * line. Several runs on one Play share its world, so what one script set is still there for the
 * next.
 */
#include <gtest/gtest.h>

#include "engine/backend/headless/Script.h"
#include "flow/TapCounter.h"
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
        {"key Tab\n",
         "s.txt:1: usage: key Escape|Enter|Space|Up|Down|Left|Right|R|E|F|Z|B|O|C|S|Delete"},
        {"pad Z\n", "s.txt:1: usage: pad A|B|X|Y|Back|Start|LB|RB|Up|Down|Left|Right|LS"},
        {"pad-axis RT 2\n", "s.txt:1: usage: pad-axis"},
        {"expect target TapCounter.taps ~ 2\n", "s.txt:1: usage: expect"},
    };
    for (auto& c : cases) {
        std::string error;
        EXPECT_FALSE(Script::parse(c.text, "s.txt", error)) << c.text;
        // rfind with position 0 can match at the very start only, which makes it a test for a
        // prefix.
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
    }
}

// Numbers are read whole and against their limits when the script is parsed: none can abort the
// program, wrap, or quietly run nothing.
TEST(Scripts, ANumberOutOfItsRangeIsAnErrorBeforeAnythingIsPlayed) {
    struct Case {
        const char* name;
        const char* text;
        // Written as if the line stood first in the script; the loop moves the number on by one.
        // Where the message matters in full it names the argument, its range and the text that was
        // given.
        const char* expected;
    } cases[] = {
        {"frames beyond the limit", "frames 99999999999",
         "s.txt:1: usage: frames N; N is a whole number from 0 to 10000000 (frames per line), "
         "got 99999999999"},
        {"frames as an exponent", "frames 1e3",
         "s.txt:1: usage: frames N; N is a whole number from 0 to 10000000 (frames per line), "
         "got 1e3"},
        {"negative frames", "frames -1", "s.txt:1: usage: frames N; N is a whole number"},
        {"a pixel beyond float", "tap-at 1e39 5",
         "s.txt:1: usage: tap-at X Y (screen pixels); X is a number from -100000 to 100000 "
         "(screen pixels), got 1e39"},
        {"a drag beyond float", "drag target 1e39",
         "s.txt:1: usage: drag TARGET DX [DY [FRAMES]] (world units); DX is a number from "
         "-100000 to 100000 (world units), got 1e39"},
        {"drag frames beyond the limit", "drag target 1 0 20000000",
         "s.txt:1: usage: drag TARGET DX [DY [FRAMES]] (world units); FRAMES is a whole number "
         "from 1 to 10000000"},
        {"a wait whose frames overflow", "wait 1e12",
         "s.txt:1: usage: wait SECONDS; SECONDS is a number from 0 to 10000 (seconds per line), "
         "got 1e12"},
        {"a wait that is not a number", "wait inf", "s.txt:1: usage: wait SECONDS; SECONDS is"},
        {"a hold of no time", "hold target nan", "s.txt:1: usage: hold TARGET SECONDS; SECONDS"},
        {"a tilt beyond its range", "tilt 0 0 -1e5",
         "s.txt:1: usage: tilt X Y Z; Z is a number from -1000 to 1000 (g), got -1e5"},
        {"a count beyond int", "expect sound button == 99999999999",
         "s.txt:1: usage: expect sound CLIP OP N; N is a whole number from 0 to 2147483647 "
         "(plays), got 99999999999"},
        {"an int field beyond int", "set target Probe.frames 99999999999",
         "s.txt:1: Probe.frames: expected an integer from -2147483648 to 2147483647, got "
         "99999999999"},
        {"an int field given a fraction", "set target Probe.frames 1.5",
         "s.txt:1: Probe.frames: expected an integer, got 1.5"},
        {"a float field beyond float", "set target Camera.orthographicSize 1e39",
         "s.txt:1: Camera.orthographicSize: expected a number from -3.4e38 to 3.4e38, got 1e+39"},
        {"a reference", "set target Toggle.graphic target",
         "s.txt:1: Toggle.graphic: references and calls are set in scene files only"},
        {"an unknown component type", "expect target Nope.taps == 1",
         "s.txt:1: no component type \"Nope\""},
        {"no field name", "set target Probe 1", "s.txt:1: expected Component.field, got Probe"},
    };
    for (auto& c : cases) {
        std::string error;
        // A valid line goes first, so the error also has to name the right line and the failure
        // has to come from the second one.
        EXPECT_FALSE(Script::parse(std::string("say first\n") + c.text, "s.txt", error).has_value())
            << c.name;
        // The line counts from the `say` line above it.
        std::string expected = c.expected;
        // Replaces the seven characters of "s.txt:1", so "s.txt:1: usage: frames N" becomes
        // "s.txt:2: usage: frames N". Each expected text has to begin with exactly these seven.
        expected.replace(0, 7, "s.txt:2");
        EXPECT_EQ(error.rfind(expected, 0), 0u) << c.name << ": " << error;
    }
}

// A script names files below its own folders: a scene below the content's scenes, a picture
// below the run's screenshot folder. Absolute paths are for the command line.
TEST(Scripts, NamesThatLeaveTheirFolderAreRefused) {
    // The path that climbs back starts inside the folder, but one step down and two up end above
    // it. A check of the first part alone would let it pass.
    struct Case {
        const char* name;
        const char* text;
    } cases[] = {
        {"an absolute screenshot", "screenshot /tmp/shot.png"},
        {"a screenshot above the folder", "screenshot ../shot.png"},
        {"a screenshot that climbs back", "screenshot shots/../../shot.png"},
        {"a scene above the content", "load ../../etc/passwd"},
        {"an absolute scene", "load /etc/passwd"},
    };
    for (auto& c : cases) {
        std::string error;
        EXPECT_FALSE(Script::parse(c.text, "s.txt", error).has_value()) << c.name;
        // The note is looked for anywhere in the error, as scenes and screenshots have different
        // usage texts in front of it.
        EXPECT_NE(error.find("(relative, without . or ..)"), std::string::npos)
            << c.name << ": " << error;
    }
    std::string error;
    // A folder below the allowed one is fine, so the rule is not simply against slashes.
    EXPECT_TRUE(Script::parse("screenshot shots/one.png\nload smoke\n", "s.txt", error)) << error;
}

TEST(Scripts, ALineDuringWhichASceneFailsToLoadFails) {
    struct Case {
        const char* name;
        const char* text;
        const char* expected;
    } cases[] = {
        {"a scene that is not there", "load nowhere\nexpect scene == nowhere\n",
         "script:1: a scene or prefab did not load: scenes/nowhere.json: cannot open the scene "
         "file"},
        {"a second load of a missing scene", "load smoke\nframes 2\nload nowhere\n",
         "script:3: a scene or prefab did not load: scenes/nowhere.json"},
    };
    for (auto& c : cases) {
        // A world of its own for each case, so the scene and the log of one cannot affect the
        // next.
        Play play;
        std::string error;
        EXPECT_FALSE(play.runScript(c.text, error)) << c.name;
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << c.name << ": " << error;
    }
}

TEST(Scripts, ExpectLogReadsTheGameNotTheScriptsOwnLines) {
    Play play;
    std::string error;
    // The echo of the line itself and a `say` both contain the text; neither is the game's.
    EXPECT_FALSE(play.runScript("say the smoke\nexpect log \"the smoke\"\n", error));
    EXPECT_EQ(error, "script:2: no log line contains \"the smoke\"");
    // A script reads the lines of its own run only.
    EXPECT_FALSE(play.runScript("load nowhere-else\n", error));
    // The same text is now looked for by a second run, which must not find what the first one
    // logged.
    EXPECT_FALSE(play.runScript("expect log nowhere-else.json\n", error));
}

TEST(Scripts, SetUsesTheKindsAndRangesOfTheSceneLoader) {
    Play play;
    std::string error;
    // The size is quoted because it holds spaces and would otherwise split into several words. It
    // is read back as 3.0, 2.0, 1.0 to show that values are compared and not their spelling.
    EXPECT_TRUE(play.runScript(R"(load smoke
set target TapCounter.taps 7
expect target TapCounter.taps == 7
set target BoxCollider.size "[3, 2, 1]"
expect target BoxCollider.size == [3.0,2.0,1.0]
)",
                               error))
        << error;
    // A value its field cannot hold stops the script before its first line is played.
    EXPECT_FALSE(play.runScript("tap target\nset target TapCounter.taps 2147483648\n", error));
    EXPECT_EQ(error,
              "script:2: TapCounter.taps: expected an integer from -2147483648 to 2147483647, "
              "got 2147483648");
    // Still the 7 set by the first script: neither the tap nor the refused value got through.
    EXPECT_EQ(play.component<TapCounter>("target").taps, 7);
}

}  // namespace
}  // namespace sl::test
