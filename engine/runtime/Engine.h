#pragma once
// The engine: the composition root above the world. It owns the frame clock, the services
// (input, preferences, application, resources, audio, the build list, the host and the ads)
// and the world, and runs one frame per step() in the documented order.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/FocusNavigation.h"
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
class ContentScenes;

struct EngineOptions {
    std::filesystem::path contentDir = SLIDELOCK_CONTENT_DIR;
    std::filesystem::path dataDir;  // the persistent data folder; empty: the user's default
    // One player's folder holding preferences.json (and the data folder files/ when dataDir is
    // empty); empty: the preferences sit in the folder that holds the data folder.
    std::filesystem::path profileDir;
    double fps = 60;       // frame rate of the virtual clock when no backend sets time
    bool devMode = false;  // "inside the editor": no host calls, developer tools
    std::uint64_t seed = 20261223;
    int screenWidth = 1280, screenHeight = 720;
    // The game's start-up chain runs: a player's launch, not a developer's jump into a scene.
    bool startupChain = false;
    // The preferences' writes at the ends of frames are made on a thread of their own
    // (Preferences::setWriteBehind): no frame waits for the disk.
    bool writePreferencesBehind = false;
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
    // Only sets a lock-free flag, so a signal handler may call it.
    void requestQuit() noexcept { quitRequested_ = true; }

    const EngineOptions& options() const { return options_; }
    Clock& clock() { return clock_; }
    World& world() { return *world_; }
    Input& input() { return *input_; }
    // The keys' and pad's focus in the UI (see FocusNavigation).
    const FocusState& focus() const { return focus_; }
    Preferences& preferences() { return *preferences_; }
    Application& application() { return *application_; }
    Resources& resources() { return *resources_; }
    Audio& audio() { return *audio_; }
    const Audio& audio() const { return *audio_; }
    const BuildList& buildList() const;
    // Whether the scene that became active this frame already asked for the next one: it is
    // passed through, and its frame shows nothing of it (a start that goes on to a notice
    // never flashes the scene before it).
    bool passingThroughScene() const;

    // Platform stand-ins; null when none is attached.
    HostActivity* host() const { return host_; }
    void setHost(HostActivity* host);
    AdsSdk* ads() const { return ads_; }
    void setAds(AdsSdk* ads) { ads_ = ads; }

    // A copy of content/prefabs/<name>.json in the active scene, under `parent` (null: at the
    // root). Every field and reference is in place before the copy's components are created;
    // errors are logged and what could be built is kept. Null when nothing could be built.
    GameObject* instantiate(const std::string& prefab, Transform* parent = nullptr);
    // A copy of a template object (one built from a scene or prefab file) under `parent`, made
    // the same way; see SceneLoader::copyObject.
    GameObject* instantiate(const GameObject& original, Transform* parent = nullptr);
    // Errors met in scene and prefab files by the loads and copies so far, each of them logged:
    // a run that met one did not play the content it was given.
    int loadErrorCount() const;

    // Run once, before the first scene of any engine loads (a startup hook of the game).
    static void addStartupHook(std::function<void()> hook);
    // Makes an already built scene the active one at once (test fixtures); the startup hooks
    // run first when it is the engine's first scene, as for a scene file.
    void activateForTest(std::unique_ptr<Scene> scene);

  private:
    void advanceClock();
    int physicsStepsDue();
    void loadStep();
    void runStartupHooksOnce();
    // Runs `build(loader, errors)` with creation batched, then logs the loader's errors.
    template <class Build>
    GameObject* buildInto(Build&& build);

    EngineOptions options_;
    Backend* backend_ = nullptr;
    Clock clock_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<Preferences> preferences_;
    std::unique_ptr<Application> application_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<ContentScenes> scenes_;
    HostActivity* host_ = nullptr;
    AdsSdk* ads_ = nullptr;
    std::unique_ptr<World> world_;
    PointerState pointer_;
    FocusState focus_;

    double fixedAccumulator_ = 0;
    std::atomic<bool> quitRequested_ = false;
    static_assert(std::atomic<bool>::is_always_lock_free);
    bool firstLoadDone_ = false;
    long sceneOfThisFrame_ = -1;  // World::scenesActivated() of a scene made active this frame
    Engine* previous_ = nullptr;
};

}  // namespace sl
