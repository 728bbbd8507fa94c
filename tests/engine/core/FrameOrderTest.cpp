/*
 * These tests pin down the order in which the engine calls components, tasks, listeners and
 * messages. Probe components write each call into one static journal, and a test plays some
 * frames, takes the journal and compares it with the expected lines. Since the journal outlives a
 * test, each test clears it before loading, and most empty it again after loading to drop the
 * entries of the load.
 */
#include <gtest/gtest.h>

#include "engine/core/Messages.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Widgets.h"
#include "tests/engine/core/Probe.h"
#include "tests/support/Play.h"

namespace sl::test {
namespace {

const char* kTwoProbes = R"({"objects": [
  {"name": "a", "components": [{"type": "Probe", "label": "a"}]},
  {"name": "b", "components": [{"type": "Probe", "label": "b"}]}
]})";

// Returns a copy and empties the shared journal, so the next take sees only what happened in
// between.
std::vector<std::string> take() {
    auto j = Probe::journal();
    Probe::journal().clear();
    return j;
}

// The journal without physics steps, which fall on frames by the fixed rate, not by the test.
std::vector<std::string> takeWithoutPhysics() {
    auto j = take();
    std::erase_if(j, [](const std::string& s) { return s.find("physics") != std::string::npos; });
    return j;
}

TEST(FrameOrder, LoadCreatesAllThenEnablesAllThenSetsUpBeforeTheFirstFrame) {
    Probe::journal().clear();
    Play play;
    // loadText also plays the first frame, which is why the frame and after steps are already
    // expected below.
    play.loadText(kTwoProbes);
    std::vector<std::string> expected = {"a create",  "b create",  "a enable", "b enable",
                                         "a physics", "b physics", "a setup",  "b setup",
                                         "a frame",   "b frame",   "a after",  "b after"};
    // 1/64 s frames: no physics step is due in the first one (fixed step 0.02 s).
    std::erase_if(expected,
                  [](const std::string& s) { return s.find("physics") != std::string::npos; });
    EXPECT_EQ(take(), expected);
}

TEST(FrameOrder, TasksResumeAfterEveryFrameStepAndBeforeTheAfterFrameStep) {
    Probe::journal().clear();
    Play play;
    play.loadText(
        R"({"objects": [{"name": "a", "components": [{"type": "Probe", "label": "a"}]}]})");
    auto& probe = play.component<Probe>("a");
    take();
    // With two steps asked for, the first is journalled inside startTask and the second in the
    // next frame.
    probe.startTask(probe.countSteps(2));
    // The first step runs at once, in the caller's frame.
    EXPECT_EQ(take(), std::vector<std::string>{"a task step 1"});
    play.frames(1);
    auto j = takeWithoutPhysics();
    EXPECT_EQ(j, (std::vector<std::string>{"a frame", "a task step 2", "a after"}));
}

TEST(FrameOrder, UiListenersAndHostMessagesRunBetweenFramesBeforeAnyComponent) {
    Probe::journal().clear();
    Play play;
    play.loadText(R"({"objects": [
      {"name": "a", "components": [{"type": "Probe", "label": "a"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Button", "components": [
          {"type": "RectTransform", "sizeDelta": [300, 200]},
          {"type": "Image"},
          {"type": "Button", "onClick": [{"target": "a", "component": "Probe", "call": "Ping"}]}]}]}
    ]})");
    take();
    play.player().pressAt({640, 360});
    Messages::send("a", "Say", "RewardSuccess");
    // Drops what the press journalled. The message sent just before is still delivered later, so
    // send queues it instead of calling the component at once.
    take();
    play.release();
    auto j = takeWithoutPhysics();
    // The click fires on release, and its listener runs ahead of the message although the message
    // was sent first.
    EXPECT_EQ(j, (std::vector<std::string>{"a ping", "a say RewardSuccess", "a frame", "a after"}));
}

TEST(FrameOrder, DeactivationDisablesAndStopsTasksReactivationEnablesWithoutANewCreate) {
    Probe::journal().clear();
    Play play;
    play.loadText(
        R"({"objects": [{"name": "a", "components": [{"type": "Probe", "label": "a"}]}]})");
    auto& probe = play.component<Probe>("a");
    probe.startTask(probe.countSteps(10));
    take();
    // Of ten steps only the first has run, so the task would go on in the three frames below if
    // deactivation did not end it.
    probe.gameObject().setActive(false);
    play.frames(3);
    EXPECT_EQ(take(), std::vector<std::string>{"a disable"});
    EXPECT_EQ(play.engine().world().tasks().running(), 0u);
    probe.gameObject().setActive(true);
    EXPECT_EQ(take(), std::vector<std::string>{"a enable"});
}

TEST(FrameOrder, AnInactiveObjectIsCreatedWhenFirstActivated) {
    Probe::journal().clear();
    Play play;
    play.loadText(R"({"objects": [{"name": "a", "active": false,
        "components": [{"type": "Probe", "label": "a"}]}]})");
    EXPECT_TRUE(take().empty());
    // Reached through the scene's roots because lookups by name see only active objects.
    play.engine().world().activeScene()->roots().front()->setActive(true);
    EXPECT_EQ(take(), (std::vector<std::string>{"a create", "a enable"}));
    // Creation and enabling happened inside setActive, but setup waits for the next frame. Two
    // frames of 1/64 s make 0.03125 s, more than one fixed step of 0.02 s, so a physics step must
    // fall within them.
    play.frames(2);
    auto j = take();
    ASSERT_FALSE(j.empty());
    EXPECT_EQ(j.front(), "a setup");
    // Physics steps come after setup too.
    EXPECT_NE(std::find(j.begin(), j.end(), "a physics"), j.end());
}

TEST(FrameOrder, ASceneLoadDestroysTheOldSceneAndEndsItsTasks) {
    Probe::journal().clear();
    Play play;
    play.loadText(
        R"({"objects": [{"name": "a", "components": [{"type": "Probe", "label": "a"}]}]})");
    auto& probe = play.component<Probe>("a");
    // A hundred steps outlast the test, so a count of zero running tasks means that the load ended
    // this one.
    probe.startTask(probe.countSteps(100));
    take();
    play.load("smoke");
    auto j = take();
    EXPECT_EQ(j, (std::vector<std::string>{"a disable", "a destroy"}));
    EXPECT_EQ(play.engine().world().tasks().running(), 0u);
    EXPECT_EQ(SceneManager::activeSceneName(), "smoke");
}

TEST(FrameOrder, DestroyingAnObjectMidFrameEndsItAfterTheFrame) {
    Probe::journal().clear();
    Play play;
    play.loadText(kTwoProbes);
    auto& a = play.component<Probe>("a");
    auto& b = play.component<Probe>("b");
    // "a" runs before "b", so "b" is destroyed before its own step in the same frame. Play only
    // one frame with this callback: a second call would use the reference to "b" after its
    // destruction.
    a.everyFrame = [&] { SceneManager::destroy(b.gameObject()); };
    take();
    play.frames(1);
    auto j = takeWithoutPhysics();
    // b is gone from the moment it is destroyed: no frame step, then disable and destroy.
    EXPECT_EQ(j, (std::vector<std::string>{"a frame", "a after", "b disable", "b destroy"}));
    EXPECT_EQ(play.find("b"), nullptr);
}

}  // namespace
}  // namespace sl::test
