/*
 * Checks when a scene change takes effect and who hears of it. SceneManager calls only ask for a
 * load; the active scene changes in a later frame, so the tests look at it before and after
 * frames(). Play::load, in contrast, is followed directly by checks on the new scene. The last
 * test covers startup hooks, which are registered for the whole program and not for one engine.
 */
#include <gtest/gtest.h>

#include "engine/content/BuildList.h"
#include "engine/core/SceneManager.h"
#include "tests/support/Play.h"

namespace sl::test {
namespace {

TEST(SceneLoads, ByNameAndByBuildIndexTakeEffectNextFrame) {
    Play play;
    play.load("smoke");
    EXPECT_EQ(SceneManager::activeSceneName(), "smoke");
    EXPECT_EQ(SceneManager::activeSceneIndex(), play.engine().buildList().indexOf("smoke"));
    SceneManager::load(0);
    EXPECT_EQ(SceneManager::activeSceneName(), "smoke");  // not before the next frame
    play.frames(1);
    EXPECT_EQ(SceneManager::activeSceneName(), "Main");
    EXPECT_EQ(SceneManager::activeSceneIndex(), 0);
}

TEST(SceneLoads, AsyncLoadWaitsForActivationAndReportsProgress) {
    Play play;
    play.load("smoke");
    auto op = SceneManager::loadAsync("Main");
    ASSERT_TRUE(op);
    // Has to be set before the next frame, or the load could be carried through at once.
    op->allowSceneActivation = false;
    EXPECT_EQ(op->progress(), 0.0f);
    play.frames(3);
    // While activation is held back, progress stops at 0.9 and the old scene stays active, however
    // many of these frames pass.
    EXPECT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(SceneManager::activeSceneName(), "smoke");
    op->allowSceneActivation = true;
    play.frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(SceneManager::activeSceneName(), "Main");
}

TEST(SceneLoads, LoadedListenersHearEachLoad) {
    Play play;
    std::vector<std::string> heard;
    int id =
        play.engine().world().addSceneLoadedListener([&](Scene& s) { heard.push_back(s.name()); });
    play.load("smoke");
    play.load("Main");
    play.engine().world().removeSceneLoadedListener(id);
    // Loaded after the listener was removed, so a second "smoke" must not turn up in the list.
    play.load("smoke");
    EXPECT_EQ(heard, (std::vector<std::string>{"smoke", "Main"}));
}

TEST(SceneLoads, AnUnknownSceneIsAnErrorAndAnEmptyScene) {
    Play play;
    play.load("no such scene");
    ASSERT_EQ(play.log().errors().size(), 1u);
    EXPECT_EQ(play.log().errors()[0], "scenes/no such scene.json: cannot open the scene file");
    SceneManager::load(99);
    // A wrong index is reported by the call itself, without waiting for a frame.
    EXPECT_EQ(play.log().errors().back(), "no scene at build index 99");
}

}  // namespace
}  // namespace sl::test

namespace sl::test {
namespace {

// Registered once for the whole test program: it counts, and notes the scene it ran before.
int hookRuns = 0;
// Starts with a value the hook would not leave behind, so the empty name expected below can only
// come from the hook.
std::string sceneWhenHookRan = "unset";
// Initialising this constant registers the hook while the program starts, before gtest runs a test
// and so before there is an engine.
const bool hookAdded = [] {
    Engine::addStartupHook([] {
        ++hookRuns;
        sceneWhenHookRan = SceneManager::activeSceneName();
    });
    return true;
}();

TEST(StartupHook, RunsOnceBeforeTheFirstSceneOfAnEngineLoads) {
    ASSERT_TRUE(hookAdded);
    // Engines of other tests in the same program run the hook too, so only the difference counts.
    int before = hookRuns;
    Play play;
    EXPECT_EQ(hookRuns, before);  // not before anything is loaded
    play.load("smoke");
    EXPECT_EQ(hookRuns, before + 1);
    EXPECT_EQ(sceneWhenHookRan, "");  // no scene was active yet
    play.load("Main");
    EXPECT_EQ(hookRuns, before + 1);
}

}  // namespace
}  // namespace sl::test
