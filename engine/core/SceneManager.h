#pragma once
// The game's scene calls (loads, the active scene, keeping and destroying objects) and the
// asynchronous load they hand out.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Scene.h"

namespace sl {

// An asynchronous scene load. The scene is read in the frame after the request (progress 0.9)
// and becomes active at the start of the first frame in which activation is allowed.
class AsyncLoad {
  public:
    explicit AsyncLoad(std::string scene) : scene_(std::move(scene)) {}
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    const std::string& sceneName() const { return scene_; }
    bool allowSceneActivation = true;

  private:
    friend class World;
    std::string scene_;
    std::unique_ptr<Scene> prepared_;
    float progress_ = 0;
    bool done_ = false;
};

// The scene calls of the game, on the running engine: the game's one way to the world, beside
// the lookups of GameObject, Time and Messages.
class SceneManager {
  public:
    static void load(const std::string& name);
    static void load(int buildIndex);
    static std::shared_ptr<AsyncLoad> loadAsync(const std::string& name);
    static std::shared_ptr<AsyncLoad> loadAsync(int buildIndex);
    // A load was asked for and its scene is not active yet.
    static bool isLoading();
    static Scene* activeScene();
    static std::string activeSceneName();
    static int activeSceneIndex();
    // The scene of the objects kept across loads.
    static Scene& keptScene();
    static void keepAcrossLoads(GameObject& object);
    static void destroy(GameObject& object);
    // Called with each scene made active, after its components are enabled; the id removes it.
    static int addSceneLoadedListener(std::function<void(Scene&)> listener);
    static void removeSceneLoadedListener(int id);
};

}  // namespace sl
