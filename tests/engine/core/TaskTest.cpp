/*
 * Runs coroutine tasks on a probe component and checks the exact frame in which each one resumes.
 * A test starts a task, which runs at once up to its first wait, then plays a set number of frames
 * and compares the recorded frame numbers with the one noted at the start. Play drives a virtual
 * clock with frames of equal length, so these numbers can be exact. The tests also cover tasks
 * whose object is destroyed, tasks started by name, and the clock itself.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/runtime/Engine.h"
#include "tests/engine/core/Probe.h"
#include "tests/support/Play.h"

namespace sl::test {
namespace {

const char* kOne = R"({"objects": [{"name": "a", "components": [{"type": "Probe"}]}]})";

struct Recorder {
    std::vector<float> values;
    long endFrame = -1;
};

// The recorder is held by reference across frames, so it must live until the task has ended. The
// lambda refers to `from` and `to`, which as parameters live in the coroutine's own frame and stay
// valid while it waits.
FrameTask blend(float duration, Recorder& r, float from, float to) {
    co_await interpolate(duration, [&](float p) { r.values.push_back(lerp(from, to, p)); });
    r.endFrame = Time::frame();
}

TEST(Interpolate, FirstStepAtOnceClampedLastStepExactThenGoesOnNextFrame) {
    Play play;  // 64 fps
    play.loadText(kOne);
    auto& probe = play.component<Probe>("a");
    Recorder r;
    long start = Time::frame();
    probe.startTask(blend(0.05f, r, 0.1f, 0.3f));
    ASSERT_EQ(r.values.size(), 1u);  // first step in the caller's frame
    play.frames(5);
    // 0.05 s at 1/64 s a frame: progress 0.3125, 0.625, 0.9375, 1.25 -> clamped to 1.
    ASSERT_EQ(r.values.size(), 4u);
    EXPECT_FLOAT_EQ(r.values[0], 0.1f + 0.2f * 0.3125f);
    EXPECT_EQ(r.values.back(), 0.3f);  // exactly `to`
    EXPECT_EQ(r.endFrame, start + 4);  // the frame after the last step
}

TEST(Interpolate, ZeroDurationFinishesInOneStep) {
    Play play;
    play.loadText(kOne);
    auto& probe = play.component<Probe>("a");
    Recorder r;
    long start = Time::frame();
    probe.startTask(blend(0.0f, r, 2.0f, 5.0f));
    ASSERT_EQ(r.values.size(), 1u);
    // With no duration there is no progress to divide up: the single step goes straight to the end
    // value, and the task still goes on only in the next frame.
    EXPECT_EQ(r.values[0], 5.0f);
    play.frames(2);
    EXPECT_EQ(r.values.size(), 1u);
    EXPECT_EQ(r.endFrame, start + 1);
}

FrameTask waitGame(double s, long& done) {
    co_await seconds(s);
    done = Time::frame();
}
FrameTask waitReal(double s, long& done) {
    co_await realSeconds(s);
    done = Time::frame();
}

TEST(Waits, GameTimeFollowsTheTimeScaleRealTimeDoesNot) {
    PlayOptions o;
    o.fps = 60;
    Play play(o);
    play.loadText(kOne);
    auto& probe = play.component<Probe>("a");
    long gameDone = -1, realDone = -1;
    long start = Time::frame();
    // At half speed, 0.5 s of game time takes a full second, 60 frames, while the real wait takes
    // 30. Playing 70 frames leaves room to catch either one resuming late.
    Time::setTimeScale(0.5f);
    probe.startTask(waitGame(0.5, gameDone));
    probe.startTask(waitReal(0.5, realDone));
    play.frames(70);
    // 0.5 s at 60 fps: the 30th frame, not one late from summing 1/60.
    EXPECT_EQ(realDone, start + 30);
    EXPECT_EQ(gameDone, start + 60);
}

TEST(Waits, AWaitOfZeroStillYieldsOneFrame) {
    Play play;
    play.loadText(kOne);
    auto& probe = play.component<Probe>("a");
    long done = -1, start = Time::frame();
    probe.startTask(waitGame(0, done));
    EXPECT_EQ(done, -1);
    play.frames(1);
    EXPECT_EQ(done, start + 1);
}

FrameTask endOfFrameMark(std::vector<std::string>& log) {
    co_await endOfFrame();
    log.push_back("end of frame " + std::to_string(Time::frame()));
}

TEST(Waits, EndOfFrameResumesInTheSameFrameAfterTheAfterFrameStep) {
    Play play;
    play.loadText(kOne);
    auto& probe = play.component<Probe>("a");
    Probe::journal().clear();
    std::vector<std::string> log;
    probe.everyFrame = [&] {
        // Started from inside a frame's own step, the task has a rest of that frame to wait for.
        if (probe.frames == 3) probe.startTask(endOfFrameMark(log));
    };
    play.frames(3);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "end of frame " + std::to_string(Time::frame() - 1));
}

// After destroy() the task must not touch `c` again, since the component goes with its object. The
// second wait is where the task has to be dropped; `after` would turn true if it were resumed.
FrameTask destroySelf(Component& c, bool& after) {
    co_await nextFrame();
    Engine::current().world().destroy(c.gameObject());
    co_await nextFrame();
    after = true;
}

TEST(Tasks, ATaskThatDestroysItsOwnObjectEndsSafely) {
    Play play;
    play.loadText(kOne);
    auto& probe = play.component<Probe>("a");
    bool after = false;
    probe.startTask(destroySelf(probe, after));
    play.frames(4);
    EXPECT_FALSE(after);
    EXPECT_EQ(play.engine().world().tasks().running(), 0u);
}

TEST(Tasks, NamedTasksStartByName) {
    Play play;
    play.loadText(kOne);
    auto& probe = play.component<Probe>("a");
    // The journal belongs to the class and not to one probe, so without this the comparison below
    // would include entries written earlier.
    Probe::journal().clear();
    EXPECT_TRUE(probe.startTaskByName("Count3"));
    EXPECT_FALSE(probe.startTaskByName("NoSuchTask"));
    EXPECT_EQ(Probe::journal(), std::vector<std::string>{"probe task step 1"});
}

}  // namespace
}  // namespace sl::test

namespace sl::test {
namespace {

TEST(VirtualClock, FramesAreAsLongAsTheFrameRateSaysEvenWhenSlow) {
    // Four frames last 1 s at 4 fps and 0.0625 s at 64 fps. The slow rate would show a limit on
    // the length of a frame.
    for (double fps : {4.0, 64.0}) {
        PlayOptions o;
        o.fps = fps;
        Play play(o);
        play.loadText(kOne);
        double start = Time::realTime();
        play.frames(4);
        EXPECT_NEAR(Time::realTime() - start, 4 / fps, 1e-9) << fps;
        EXPECT_FLOAT_EQ(Time::delta(), static_cast<float>(1 / fps));
    }
}

}  // namespace
}  // namespace sl::test
