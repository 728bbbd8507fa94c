#pragma once
// The engine: owns the scenes, the frame clock, input, the task scheduler and the platform
// services, and runs one frame per step() in the documented order.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/FrameTask.h"
#include "engine/core/Messages.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/PointerDispatch.h"

namespace sl {

class Backend;
class Input;
class Preferences;
class Application;
class HostActivity;
class AdsSdk;
class Resources;
class Audio;
class BuildList;
class AsyncLoad;

struct EngineOptions {
    std::filesystem::path contentDir = SLIDELOCK_CONTENT_DIR;
    std::filesystem::path dataDir;  // the persistent data folder; empty: the user's default
    double fps = 60;                // frame rate of the virtual clock when no backend sets time
    bool devMode = false;           // "inside the editor": no host calls, developer tools
    std::uint64_t seed = 20261223;
    int screenWidth = 1280, screenHeight = 720;
    // The game's start-up chain runs: a player's launch, not a developer's jump into a scene.
    bool startupChain = false;
};

class Engine {
  public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static bool running();

    // The program's backend: input, clock and drawing. Without one the engine runs headless on
    // its virtual clock.
    void setBackend(Backend* backend) { backend_ = backend; }
    Backend* backend() const { return backend_; }

    void step();
    void runFrames(int frames);
    bool quitRequested() const { return quitRequested_; }
    void requestQuit() { quitRequested_ = true; }

    const EngineOptions& options() const { return options_; }
    Clock& clock() { return clock_; }
    Input& input() { return *input_; }
    Messages& messages() { return messages_; }
    TaskScheduler& tasks() { return tasks_; }
    Preferences& preferences() { return *preferences_; }
    Application& application() { return *application_; }
    Resources& resources() { return *resources_; }
    Audio& audio() { return *audio_; }
    const BuildList& buildList() const { return *buildList_; }

    // Platform stand-ins; null when none is attached.
    HostActivity* host() const { return host_; }
    void setHost(HostActivity* host) { host_ = host; }
    AdsSdk* ads() const { return ads_; }
    void setAds(AdsSdk* ads) { ads_ = ads; }

    // Scenes.
    Scene* activeScene() const { return active_.get(); }
    Scene& keptScene() { return *kept_; }
    void loadScene(std::string name);  // takes effect at the start of the next frame
    // Makes an already built scene the active one at once (test fixtures); the startup hooks
    // run first when it is the engine's first scene, as for a scene file.
    void activateForTest(std::unique_ptr<Scene> scene);
    std::shared_ptr<AsyncLoad> loadSceneAsync(std::string name);
    // A direct load waits for the next frame, or an asynchronous one is not done yet.
    bool loadInProgress() const { return !pendingLoad_.empty() || pendingAsync_ != nullptr; }
    void keepAcrossLoads(GameObject& object);
    void destroy(GameObject& object);
    int addSceneLoadedListener(std::function<void(Scene&)> listener);
    void removeSceneLoadedListener(int id);
    // Objects of the active scene, then those kept across loads.
    GameObject* find(std::string_view nameOrPath) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    // A copy of content/prefabs/<name>.json in the active scene, under `parent` (null: at the
    // root). Every field and reference is in place before the copy's components are created;
    // errors are logged and what could be built is kept. Null when nothing could be built.
    GameObject* instantiate(const std::string& prefab, Transform* parent = nullptr);
    // A copy of a template object (one built from a scene or prefab file) under `parent`, made
    // the same way; see SceneLoader::copyObject.
    GameObject* instantiate(const GameObject& original, Transform* parent = nullptr);
    // Creates an object in the active scene (or the kept set when no scene is loaded).
    GameObject& createObject(std::string name, Transform* parent = nullptr);

    // Lifecycle hooks called by objects and components.
    void componentActivated(Component& c);
    void componentDeactivated(Component& c);
    void componentDestroyed(Component& c);
    std::size_t liveComponentCount() const { return components_.size(); }
    // Whether `object` still exists in a scene of this engine.
    bool exists(const GameObject* object) const;
    PointerState pointer;

    // Run once, before the first scene of any engine loads (a startup hook of the game).
    static void addStartupHook(std::function<void()> hook);

  private:
    void applyPendingLoad();
    void runStartupHooksOnce();
    void activateScene(std::unique_ptr<Scene> scene);
    void flushActivations();  // creates, then enables, what activated while batching
    void unloadActive();
    void runSetups();
    void finishDestroys();
    void advanceClock();

    EngineOptions options_;
    Backend* backend_ = nullptr;
    Clock clock_;
    std::unique_ptr<Input> input_;
    Messages messages_;
    TaskScheduler tasks_;
    std::unique_ptr<Preferences> preferences_;
    std::unique_ptr<Application> application_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<BuildList> buildList_;
    HostActivity* host_ = nullptr;
    AdsSdk* ads_ = nullptr;

    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> kept_;
    std::string pendingLoad_;
    std::shared_ptr<AsyncLoad> pendingAsync_;
    std::vector<std::pair<int, std::function<void(Scene&)>>> loadedListeners_;
    int nextListenerId_ = 0;

    std::vector<Component*> components_;     // created components, in creation order
    std::vector<Component*> awaitingSetup_;  // created, not set up yet, in creation order
    std::vector<Component*> pendingActivation_;
    bool batching_ = false;
    bool anyDestroyed_ = false;
    bool anyComponentGone_ = false;
    double fixedAccumulator_ = 0;
    bool quitRequested_ = false;
    bool firstLoadDone_ = false;
    Engine* previous_ = nullptr;
};

}  // namespace sl
