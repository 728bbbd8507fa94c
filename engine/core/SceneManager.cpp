#include "engine/core/SceneManager.h"

#include "engine/content/BuildList.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"

namespace sl {
namespace {
Engine& engine() {
    return Engine::current();
}

std::string nameOf(int buildIndex) {
    std::string name = engine().buildList().nameAt(buildIndex);
    if (name.empty()) Log::error("no scene at build index " + std::to_string(buildIndex));
    return name;
}
}  // namespace

void SceneManager::load(const std::string& name) {
    engine().loadScene(name);
}
void SceneManager::load(int buildIndex) {
    if (auto name = nameOf(buildIndex); !name.empty()) engine().loadScene(name);
}
std::shared_ptr<AsyncLoad> SceneManager::loadAsync(const std::string& name) {
    return engine().loadSceneAsync(name);
}
std::shared_ptr<AsyncLoad> SceneManager::loadAsync(int buildIndex) {
    auto name = nameOf(buildIndex);
    return name.empty() ? nullptr : engine().loadSceneAsync(name);
}
bool SceneManager::isLoading() {
    return engine().loadInProgress();
}
Scene* SceneManager::activeScene() {
    return engine().activeScene();
}
std::string SceneManager::activeSceneName() {
    Scene* s = engine().activeScene();
    return s ? s->name() : std::string();
}
int SceneManager::activeSceneIndex() {
    Scene* s = engine().activeScene();
    return s ? s->buildIndex() : -1;
}
int SceneManager::sceneCountInBuild() {
    return static_cast<int>(engine().buildList().scenes().size());
}
void SceneManager::keepAcrossLoads(GameObject& object) {
    engine().keepAcrossLoads(object);
}
void SceneManager::destroy(GameObject& object) {
    engine().destroy(object);
}

}  // namespace sl
