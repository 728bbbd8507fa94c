#include "flow/ScreenManager.h"

#include "engine/content/Registry.h"
#include "engine/core/Fields.h"
#include "engine/core/FrameTask.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "flow/LoadingSceneManager.h"

SL_COMPONENT(ScreenManager);

void ScreenManager::describe(sl::Fields& f) {
    f.field("m_minDuration", m_minDuration);
    f.op("GoLoading", sl::intArgument(*this, "GoLoading", [this](int num) { GoLoading(num); }));
}

void ScreenManager::onSetup() {
    // Kept for a load of its own only: a scene made active while none runs means its scene was
    // left without it, and a kept copy would stay for the rest of the run.
    sceneLoadedListener_ = sl::SceneManager::addSceneLoadedListener([this](sl::Scene&) {
        if (!loading_) sl::SceneManager::destroy(gameObject());
    });
}

void ScreenManager::onDestroy() {
    if (sceneLoadedListener_ >= 0)
        sl::SceneManager::removeSceneLoadedListener(sceneLoadedListener_);
}

void ScreenManager::GoLoading(int num) {
    startTask(LoadSceneAsync(num));
}

sl::FrameTask ScreenManager::LoadSceneAsync(int sceneName) {
    loading_ = true;
    auto loading = sl::SceneManager::loadAsync("LoadingScreen");
    co_await sl::loadDone(loading);
    auto target = sl::SceneManager::loadAsync(sceneName);
    if (!target) co_return;  // no such build index: logged
    target->allowSceneActivation = false;
    if (!target->isDone()) co_await sl::nextFrame();
    double end = sl::Time::gameTime() + m_minDuration;
    while (sl::Time::gameTime() < end) co_await sl::nextFrame();
    target->allowSceneActivation = true;
    co_await sl::seconds(0.5);
    LoadingSceneManager::UnloadLoadingScene();
    // Kept only to finish this load: the scene it was in has gone, and the next visit of that
    // scene brings its own.
    if (scene() != sl::SceneManager::activeScene()) sl::SceneManager::destroy(gameObject());
}
