/*
 * Forwards the game's static scene calls to whichever world is current, keeping no state of its
 * own. A build index is first turned into a name through the world's scene source, so both kinds
 * of load share one path. A load request is only recorded in the world; the switch comes at its
 * scene-load step.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace sl {
namespace {
World& world() {
    return World::current();
}

// Callers skip the request when this is empty: passing an empty name on would wipe out a plain
// load already pending.
std::string nameOf(int buildIndex) {
    std::string name = world().scenes().nameAt(buildIndex);
    if (name.empty()) Log::error("no scene at build index " + std::to_string(buildIndex));
    return name;
}
}  // namespace

void SceneManager::load(const std::string& name) {
    world().loadScene(name);
}
void SceneManager::load(int buildIndex) {
    if (auto name = nameOf(buildIndex); !name.empty()) world().loadScene(name);
}
std::shared_ptr<AsyncLoad> SceneManager::loadAsync(const std::string& name) {
    return world().loadSceneAsync(name);
}
// Null when the index has no scene, so test the pointer before using it.
std::shared_ptr<AsyncLoad> SceneManager::loadAsync(int buildIndex) {
    auto name = nameOf(buildIndex);
    return name.empty() ? nullptr : world().loadSceneAsync(name);
}
bool SceneManager::isLoading() {
    return world().loadRequested();
}
Scene* SceneManager::activeScene() {
    return world().activeScene();
}
std::string SceneManager::activeSceneName() {
    Scene* s = world().activeScene();
    return s ? s->name() : std::string();
}
int SceneManager::activeSceneIndex() {
    Scene* s = world().activeScene();
    return s ? s->buildIndex() : -1;
}
Scene& SceneManager::keptScene() {
    return world().keptScene();
}
void SceneManager::keepAcrossLoads(GameObject& object) {
    world().keepAcrossLoads(object);
}
void SceneManager::destroy(GameObject& object) {
    world().destroy(object);
}
int SceneManager::addSceneLoadedListener(std::function<void(Scene&)> listener) {
    return world().addSceneLoadedListener(std::move(listener));
}
void SceneManager::removeSceneLoadedListener(int id) {
    world().removeSceneLoadedListener(id);
}

}  // namespace sl
