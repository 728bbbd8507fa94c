#pragma once
// The world of a running engine: the active scene and the objects kept across loads, the
// lifecycle lists of their components, the destroy sweep, lookups, frame tasks and messages.
// The engine above it owns the clock and the services and calls the world's steps in the
// frame's order.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/FrameTask.h"
#include "engine/core/Messages.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace sl {

class AsyncLoad;

// Where scenes come from: the build list and the scene files, provided by the content layer.
class SceneSource {
  public:
    virtual ~SceneSource() = default;
    // The scene named `name`, with errors (file, object path, field) added to `errors`; what
    // could be built is kept.
    virtual std::unique_ptr<Scene> build(const std::string& name,
                                         std::vector<std::string>& errors) = 0;
    // The scene at a build index; empty when there is none.
    virtual std::string nameAt(int buildIndex) const = 0;
};

class World {
  public:
    World(Clock& clock, SceneSource& scenes);
    // Destroys every object, those kept across loads last, as at the end of the program.
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world of the running engine; lookups, lifecycle calls and tasks go to it.
    static World& current();
    static bool running();
    // Makes a world the current one while it lives.
    class Current {
      public:
        explicit Current(World& world);
        ~Current();
        Current(const Current&) = delete;
        Current& operator=(const Current&) = delete;

      private:
        World* outer_;
    };

    Clock& clock() { return clock_; }
    TaskScheduler& tasks() { return tasks_; }
    Messages& messages() { return messages_; }
    const SceneSource& scenes() const { return scenes_; }

    // Scenes.
    Scene* activeScene() const { return active_.get(); }
    // How many scenes have been made active so far: a new count is a new scene, even one at
    // the address of the last.
    long scenesActivated() const { return scenesActivated_; }
    Scene& keptScene() { return *kept_; }
    void loadScene(std::string name);  // takes effect at the frame's scene-load step
    std::shared_ptr<AsyncLoad> loadSceneAsync(std::string name);
    bool loadRequested() const { return !pendingLoad_.empty() || pendingAsync_; }
    // Whether a scene (not a background load) becomes active at the next scene-load step.
    bool loadNextFrame() const { return !pendingLoad_.empty(); }
    // The frame's scene-load step.
    void applyPendingLoad();
    // Makes an already built scene the active one at once (test fixtures).
    void activateForTest(std::unique_ptr<Scene> scene) { activateScene(std::move(scene)); }
    void keepAcrossLoads(GameObject& object);
    void destroy(GameObject& object);
    int addSceneLoadedListener(std::function<void(Scene&)> listener);
    void removeSceneLoadedListener(int id);

    // Objects of the active scene, then those kept across loads.
    GameObject* find(std::string_view nameOrPath) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    // Creates an object in the active scene (or the kept set when no scene is loaded).
    GameObject& createObject(std::string name, Transform* parent = nullptr);
    // Runs `build` (which adds objects to the world and returns the first) with creation
    // batched: every component built is created, then all are enabled, as in a loaded scene.
    template <class Build>
    GameObject* buildBatched(Build&& build) {
        batching_ = true;
        GameObject* made = build();
        flushActivations();
        return made;
    }

    // The component steps of a frame, each over the components live when it begins.
    void physicsStep();
    void runSetups();
    void frameStep();
    void afterFrameStep();
    // Removes what was destroyed during the frame.
    void finishDestroys();

    // Lifecycle hooks called by objects and components.
    void componentActivated(Component& c);
    void componentDeactivated(Component& c);
    void componentDestroyed(Component& c);
    std::size_t liveComponentCount() const { return components_.size(); }

    // The world's own value of type T (a type's live instances, a table read from this
    // world's content): made on first use and gone with the world, after its objects, so two
    // worlds in one program share none. T is a type of its user's own, one per purpose.
    template <class T>
    T& local() {
        static const std::size_t slot = newLocalSlot();
        return localAt<T>(slot);
    }
    // The same for a slot of its own (see PerWorld): one T per slot, made on first use.
    template <class T>
    T& localAt(std::size_t slot) {
        if (slot >= locals_.size()) locals_.resize(slot + 1);
        std::unique_ptr<LocalBase>& held = locals_[slot];
        if (!held) held = std::make_unique<Local<T>>();
        return static_cast<Local<T>&>(*held).value;
    }
    // A new slot of the program's, for every world.
    static std::size_t newLocalSlot();

  private:
    struct LocalBase {
        virtual ~LocalBase() = default;
    };
    template <class T>
    struct Local : LocalBase {
        T value{};
    };

    void activateScene(std::unique_ptr<Scene> scene);
    void flushActivations();  // creates, then enables, what activated while batching
    void unloadActive();
    void create(Component& c);

    Clock& clock_;
    SceneSource& scenes_;
    TaskScheduler tasks_;
    Messages messages_;

    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> kept_;
    std::string pendingLoad_;
    std::shared_ptr<AsyncLoad> pendingAsync_;
    Event<Scene&> sceneLoaded_;
    long scenesActivated_ = 0;

    std::vector<Component*> components_;     // created components, in creation order
    std::vector<Component*> awaitingSetup_;  // created, not set up yet, in creation order
    std::vector<Component*> pendingActivation_;
    bool batching_ = false;
    bool anyDestroyed_ = false;
    bool anyComponentGone_ = false;
    World* previous_ = nullptr;
    std::vector<std::unique_ptr<LocalBase>> locals_;  // by slot; a slot per type, program-wide
};

}  // namespace sl
