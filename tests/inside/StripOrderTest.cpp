// The strip orders as data: what a bad entry reads as, and what a sound one reads.
#include "inside/StripOrder.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace {

// Feeds JSON texts to inside::parseStrips and checks both the guns it returns and the lines it
// logs. A table of faulty texts drives the first test: a row passes when its fault gives one exact
// error line and the sound steps beside it survive. The second test reads one sound list and
// checks the fields as well as the values derived from them. In both, the LogCapture exists before
// the parser runs, because the errors are read from it afterwards.
struct BadStrip {
    const char* name;
    const char* text;
    const char* error;  // the one error line
    // Counts the survivors, not the entries: the row with "x" in front of a sound "mag" step lists
    // two and expects 1.
    int steps;          // steps of gun "a" read despite it
};

// Each row holds a single fault, since a second one would log a second line and fail the
// comparison. Messages count steps from one and are matched whole, so rewording one in the parser
// means rewording it here. In the repeated step row the first "mag" stays and the second is
// dropped although its object differs, which leaves 1.
const BadStrip kBadStrips[] = {
    {"not json", "[", "t.json: not a JSON object with a \"guns\" object", 0},
    {"steps not a list", R"({"guns": {"a": {}}})", "t.json: a: not a list of steps; left out", 0},
    {"step not an object",
     R"({"guns": {"a": ["x", {"step": "mag", "input": "tap", "object": "m"}]}})",
     "t.json: a: step 1: a step is an object; left out", 1},
    {"step name with a space",
     R"({"guns": {"a": [{"step": "dust cover", "input": "tap", "object": "m"}]}})",
     "t.json: a: step 1: \"step\" is not a name of lower-case letters and underscores; left out",
     0},
    {"unknown input", R"({"guns": {"a": [{"step": "mag", "input": "shake", "object": "m"}]}})",
     "t.json: a: step 1: \"input\" is not one of tap, drag back, drag forward, drag up, drag down; "
     "left out",
     0},
    {"neither object nor part", R"({"guns": {"a": [{"step": "mag", "input": "tap"}]}})",
     "t.json: a: step 1: a step names either an \"object\" of the gun or an internal \"part\"; "
     "left out",
     0},
    {"both object and part",
     R"({"guns": {"a": [{"step": "mag", "input": "tap", "object": "m", "part": "p", "at": [0, 0]}]}})",
     "t.json: a: step 1: a step names either an \"object\" of the gun or an internal \"part\"; "
     "left out",
     0},
    {"object from the root",
     R"({"guns": {"a": [{"step": "mag", "input": "tap", "object": "/m"}]}})",
     "t.json: a: step 1: \"object\" is not a path below the gun's parts; left out", 0},
    {"part climbing out of its folder",
     R"({"guns": {"a": [{"step": "bolt", "input": "tap", "part": "../x", "at": [0, 0]}]}})",
     "t.json: a: step 1: \"part\" is not a name of lower-case letters and underscores; left out",
     0},
    {"part without a place",
     R"({"guns": {"a": [{"step": "bolt", "input": "tap", "part": "bolt"}]}})",
     "t.json: a: step 1: an internal part's \"at\" is not two numbers; left out", 0},
    {"off not a path",
     R"({"guns": {"a": [{"step": "mag", "input": "tap", "object": "m", "off": 3}]}})",
     "t.json: a: step 1: \"off\" is not a path below the gun's parts, nor \"\" for nothing; left "
     "out",
     0},
    {"repeated step",
     R"({"guns": {"a": [{"step": "mag", "input": "tap", "object": "m"}, {"step": "mag", "input": "tap", "object": "n"}]}})",
     "t.json: a: step 2: the step \"mag\" is listed twice; left out", 1},
};

TEST(StripOrder, ABadEntryIsOneErrorLineAndTheRestIsRead) {
    for (const BadStrip& c : kBadStrips) {
        SCOPED_TRACE(c.name);
        sl::LogCapture log;
        auto guns = inside::parseStrips(c.text, "t.json");
        // Stays 0 when no gun "a" comes back, so a row expecting 0 passes whether the gun is left
        // out or returned with no steps.
        int steps = 0;
        for (const inside::GunStrip& g : guns)
            if (g.gun == "a") steps = static_cast<int>(g.steps.size());
        EXPECT_EQ(steps, c.steps);
        // Comparing the whole list fails on a missing line and on an extra one, not just on
        // different wording.
        EXPECT_EQ(log.errors(), std::vector<std::string>{c.error});
    }
}

TEST(StripOrder, AStepReadsItsInputWhatItActsOnAndWhatComesOff) {
    sl::LogCapture log;
    auto guns = inside::parseStrips(
        R"({"guns": {"a": [{"step": "chamber", "input": "drag back", "object": "r/slide", "off": "r/round"},
                           {"step": "trigger", "input": "tap", "object": "r/trigger", "off": ""},
                           {"step": "spring", "input": "drag up", "part": "recoil_spring", "at": [1.5, -0.25]},
                           {"step": "barrel", "input": "drag down", "object": "r/barrel"},
                           {"step": "slide", "input": "drag forward", "object": "r/slide"}]}})",
        "t.json");
    EXPECT_TRUE(log.errors().empty());
    // Stops the test here, because the next line indexes the first gun.
    ASSERT_EQ(guns.size(), 1u);
    const auto& s = guns[0].steps;
    ASSERT_EQ(s.size(), 5u);
    EXPECT_EQ(s[0].input, inside::StripInput::DragBack);
    EXPECT_EQ(s[0].takenOff(), "r/round");
    // An "off" written as "" means that nothing comes off, which is not the same as leaving "off"
    // out.
    EXPECT_EQ(s[1].takenOff(), "");
    EXPECT_EQ(s[2].input, inside::StripInput::DragUp);
    EXPECT_EQ(s[2].part, "recoil_spring");
    EXPECT_FLOAT_EQ(s[2].at.x, 1.5f);
    EXPECT_FLOAT_EQ(s[2].at.y, -0.25f);
    EXPECT_EQ(s[3].input, inside::StripInput::DragDown);
    // The barrel step has no "off", so what comes off is the object it acts on.
    EXPECT_EQ(s[3].takenOff(), "r/barrel");
    EXPECT_EQ(s[4].input, inside::StripInput::DragForward);
    // Both text keys are built from the step's name, so renaming a step also changes the texts it
    // looks up.
    EXPECT_EQ(s[4].nameKey(), "strip slide");
    EXPECT_EQ(s[4].whyKey(), "strip why slide");
}

}  // namespace
