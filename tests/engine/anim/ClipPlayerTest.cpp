/*
 * Runs small gun scenes built from kClips through the clip player and the state machine that
 * drives it. Each test loads a fresh scene, starts a clip by hand or through a parameter, steps
 * whole frames and then reads the clip's time, the posed child objects or the journal the probe
 * writes to. A frame is 1/64 s, so the expected times and poses are exact binary fractions. Tests
 * that work the player directly stop it first, because the machine's starting state names a clip
 * of its own.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/anim/ClipPlayer.h"
#include "engine/anim/StateMachine.h"
#include "tests/engine/core/Probe.h"
#include "tests/support/Play.h"

namespace sl::test {
namespace {

// One clip moves "slide" from x 0 to 1 over 0.5 s, with an event at 0.25 s; another loops.
const char* kClips = R"({"objects": [
  {"name": "gun", "components": [
    {"type": "ClipPlayer", "clips": [
      {"name": "gun fire", "length": 0.5, "tracks": [
        {"path": "slide", "property": "position", "keys": [[0, 0, 0, 0], [0.5, 1, 0, 0]]},
        {"path": "mark", "property": "active", "keys": [[0, 0], [0.25, 1]]}],
       "events": [{"time": 0.25, "call": "Ping", "target": "slide"}]},
      {"name": "spin", "length": 0.25, "loop": true, "tracks": [
        {"path": "slide", "property": "rotation", "keys": [[0, 0], [0.25, 90]]}]}]},
    {"type": "StateMachine", "parameters": {"ShowReloadButton": false},
     "states": [{"name": "shown", "when": {"ShowReloadButton": true}, "clip": "spin"},
                {"name": "hidden", "clip": "gun fire"}]}],
   "children": [
     {"name": "slide", "components": [{"type": "Probe", "label": "slide"}]},
     {"name": "mark"}]}
]})";

TEST(Clips, PlayMovesTheTracksFiresEventsAndKeepsTheLastPose) {
    Play play;
    play.loadText(kClips);
    auto& clips = play.component<ClipPlayer>("gun");
    clips.stop();
    // The journal is shared by all probes, so a ping logged before this point would satisfy the
    // check below without the clip firing its event.
    Probe::journal().clear();
    ASSERT_TRUE(clips.play("gun fire"));
    play.frames(16);  // 0.25 s
    EXPECT_NEAR(play.object("gun/slide").transform().localPosition().x, 0.5f, 1e-5);
    EXPECT_NE(std::find(Probe::journal().begin(), Probe::journal().end(), "slide ping"),
              Probe::journal().end());
    EXPECT_TRUE(play.object("gun/mark").activeSelf());
    // Together 36 frames, 0.5625 s, which carries the clip past its 0.5 s length.
    play.frames(20);
    EXPECT_FALSE(clips.isPlaying());
    // Compared exactly: the end pose is the last key itself, and rewinding the time to 0 must not
    // move the slide back to x 0.
    EXPECT_EQ(play.object("gun/slide").transform().localPosition().x, 1.0f);
    EXPECT_EQ(clips.clip("gun fire")->time, 0.0f);  // rewound at its end
}

// A time that is not a number (a frame rate or a speed gone wrong) or lies far outside the
// keys poses the first or last key; the sampler never reads past its keys.
TEST(Clips, AnyTimeGivesAPoseWithinTheKeys) {
    const struct {
        const char* name;
        float time;
        float slideX;
    } cases[] = {
        {"not a number", std::numeric_limits<float>::quiet_NaN(), 0},
        {"minus infinity", -std::numeric_limits<float>::infinity(), 0},
        {"before the first key", -1, 0},
        {"far past the last key", 1e30f, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Play play;
        play.loadText(kClips);
        auto& clips = play.component<ClipPlayer>("gun");
        clips.stop();
        clips.setTime("gun fire", c.time);
        // Speed 0 holds the odd time in place, so the single frame below poses the object at that
        // time and not at one already advanced or wrapped.
        clips.setSpeed("gun fire", 0);
        clips.play("gun fire");
        play.frames(1);
        EXPECT_EQ(play.object("gun/slide").transform().localPosition().x, c.slideX);
    }
}

TEST(Clips, StopRewindsAndPlayGoesOnFromTheClipsTimeAtItsSpeed) {
    Play play;
    play.loadText(kClips);
    auto& clips = play.component<ClipPlayer>("gun");
    clips.stop();
    clips.setTime("gun fire", 0.25f);
    clips.setSpeed("gun fire", 2);
    clips.play("gun fire");
    play.frames(4);  // 1/16 s at speed 2: 0.125 s of clip
    // 0.25 set before play() plus 0.125 played gives 0.375, so play() must keep the time it finds
    // and not restart at 0.
    EXPECT_NEAR(clips.clip("gun fire")->time, 0.375f, 1e-6);
    EXPECT_TRUE(clips.isPlaying("gun fire"));
    clips.stop();
    EXPECT_FALSE(clips.isPlaying());
    EXPECT_EQ(clips.clip("gun fire")->time, 0.0f);
    EXPECT_FALSE(clips.play("no such clip"));
}

TEST(Clips, ALoopingClipWraps) {
    Play play;
    play.loadText(kClips);
    auto& clips = play.component<ClipPlayer>("gun");
    clips.stop();
    clips.play("spin");
    play.frames(20);  // 0.3125 s: 0.0625 into the second turn
    EXPECT_TRUE(clips.isPlaying("spin"));
    EXPECT_NEAR(clips.clip("spin")->time, 0.0625f, 1e-5);
    // A quarter of the way through the turn: 0.0625 / 0.25 of 90 degrees is 22.5.
    EXPECT_NEAR(play.object("gun/slide").transform().localEulerAngles().z, 22.5f, 1e-3);
}

TEST(StateMachines, ParametersPickTheStateWhoseClipPlays) {
    Play play;
    play.loadText(kClips);
    auto& machine = play.component<StateMachine>("gun");
    auto& clips = play.component<ClipPlayer>("gun");
    // With the parameter false the first state's condition fails, and "hidden", which has no
    // condition, is the fallback.
    EXPECT_EQ(machine.currentState(), "hidden");
    machine.setBool("ShowReloadButton", true);
    EXPECT_TRUE(machine.getBool("ShowReloadButton"));
    // The new state is looked for after a frame, not straight after setBool().
    play.frames(1);
    EXPECT_EQ(machine.currentState(), "shown");
    EXPECT_TRUE(clips.isPlaying("spin"));
    machine.setBool("ShowReloadButton", false);
    play.frames(1);
    EXPECT_EQ(machine.currentState(), "hidden");
    EXPECT_TRUE(clips.isPlaying("gun fire"));
    std::string error;
    EXPECT_TRUE(play.runScript("expect gun StateMachine.parameters.ShowReloadButton == 0\n", error))
        << error;
    machine.setBool("NoSuchParameter", true);
    // A total of one also shows that the valid calls above logged no errors.
    EXPECT_EQ(play.log().errors().size(), 1u);
}

}  // namespace
}  // namespace sl::test
