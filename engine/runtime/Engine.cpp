#include "engine/runtime/Engine.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/content/BuildList.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Current.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/platform/AdsSdk.h"
#include "engine/platform/Application.h"
#include "engine/platform/HostActivity.h"
#include "engine/runtime/Backend.h"
#include "engine/store/DataFolder.h"
#include "engine/store/Preferences.h"

namespace sl {

// The world's scenes: the build list and the scene files of the content folder.
class ContentScenes : public SceneSource {
  public:
    explicit ContentScenes(const std::filesystem::path& contentDir)
        : loader(contentDir), list(BuildList::read(contentDir)) {}
    std::unique_ptr<Scene> build(const std::string& name,
                                 std::vector<std::string>& errors) override {
        auto scene = loader.loadScene(name, list.indexOf(name), errors);
        loadErrors += static_cast<int>(errors.size());
        return scene;
    }
    std::string nameAt(int buildIndex) const override { return list.nameAt(buildIndex); }

    SceneLoader loader;
    BuildList list;
    int loadErrors = 0;  // of scene and prefab files, since the engine started
};

namespace {
Engine* g_current = nullptr;

// Makes `engine` (or none) the current engine, and its services the ones the static helpers of
// the layers below reach.
void makeCurrent(Engine* engine) {
    g_current = engine;
    Current<Input>::set(engine ? &engine->input() : nullptr);
    Current<Resources>::set(engine ? &engine->resources() : nullptr);
    Current<Audio>::set(engine ? &engine->audio() : nullptr);
    Current<Application>::set(engine ? &engine->application() : nullptr);
}

std::vector<std::function<void()>>& startupHooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}

// Makes an engine and its world the current ones for a frame.
class CurrentEngine {
  public:
    explicit CurrentEngine(Engine& engine) : outer_(g_current), world_(engine.world()) {
        makeCurrent(&engine);
    }
    ~CurrentEngine() { makeCurrent(outer_); }

  private:
    Engine* outer_;
    World::Current world_;
};
}  // namespace

Engine& Engine::current() {
    if (!g_current) {
        Log::error("no engine is running");
        std::abort();
    }
    return *g_current;
}

bool Engine::running() {
    return g_current != nullptr;
}

void Engine::addStartupHook(std::function<void()> hook) {
    startupHooks().push_back(std::move(hook));
}

Engine::Engine(EngineOptions options) : options_(std::move(options)) {
    previous_ = g_current;
    g_current = this;
    if (!options_.profileDir.empty()) options_.profileDir = canonicalFolder(options_.profileDir);
    if (options_.dataDir.empty())
        options_.dataDir =
            options_.profileDir.empty() ? defaultDataFolder() : options_.profileDir / "files";
    options_.dataDir = canonicalFolder(options_.dataDir);
    input_ = std::make_unique<Input>();
    input_->screenWidth = options_.screenWidth;
    input_->screenHeight = options_.screenHeight;
    preferences_ = std::make_unique<Preferences>(options_.profileDir.empty()
                                                     ? preferencesFileFor(options_.dataDir)
                                                     : options_.profileDir / "preferences.json");
    preferences_->setWriteBehind(options_.writePreferencesBehind);
    application_ = std::make_unique<Application>(options_.dataDir, options_.devMode,
                                                 [this] { requestQuit(); });
    resources_ = std::make_unique<Resources>(options_.contentDir);
    audio_ = std::make_unique<Audio>(SoundBook::read(options_.contentDir / "sounds"));
    scenes_ = std::make_unique<ContentScenes>(options_.contentDir);
    world_ = std::make_unique<World>(clock_, *scenes_);
    Random::seed(options_.seed);
    makeCurrent(this);
}

void Engine::setHost(HostActivity* host) {
    host_ = host;
    application_->host = host;
}

Engine::~Engine() {
    // The world goes first: its components' last steps may still use the services, this
    // engine's whichever other one is current.
    Engine* outer = g_current;
    makeCurrent(this);
    world_.reset();
    preferences_->flush();  // what the last frames changed, now that nothing changes any more
    makeCurrent(outer == this ? previous_ : outer);
}

const BuildList& Engine::buildList() const {
    return scenes_->list;
}

// One frame. Every step of the frame is called here, in this order; docs/architecture.md
// describes them.
void Engine::step() {
    CurrentEngine current(*this);
    advanceClock();
    // 1. This frame's input.
    if (backend_) backend_->pollEvents(*this);
    input_->beginFrame();
    // 2. A pending scene load.
    loadStep();
    // 3. UI pointer dispatch; widget listeners run here.
    dispatchPointer(*world_, pointer_, *audio_);
    takePointerForModals(*input_);
    dispatchFocus(*world_, *input_, focus_);
    // 4. The platform stand-ins' timed answers and events, then the messages queued since the
    // last frame.
    if (host_) host_->update();
    if (ads_) ads_->update();
    world_->messages().deliver();
    // 5. Physics steps due at the fixed rate.
    for (int i = physicsStepsDue(); i > 0; --i) world_->physicsStep();
    // 6. Setups, then the frame step.
    world_->runSetups();
    world_->frameStep();
    // 7. Frame tasks whose wait is over; delayed sounds.
    world_->tasks().resumeDue(false);
    audio_->update();
    // 8. The after-frame step.
    world_->afterFrameStep();
    // 9. Drawing, end-of-frame tasks, then what was destroyed goes; the frame's preference
    // changes are written.
    preferences_->landBeforeShown();
    if (backend_) backend_->draw(*this);
    world_->tasks().resumeDue(true);
    world_->finishDestroys();
    preferences_->flushAtEndOfFrame(clock_.realTime);
}

void Engine::runFrames(int frames) {
    for (int i = 0; i < frames && !quitRequested_; ++i) step();
}

void Engine::advanceClock() {
    double real = backend_ ? backend_->frameSeconds() : -1;
    // A long stall of a real clock (a breakpoint, a dragged window) must not turn into one giant
    // step; the virtual clock's frames are as long as asked.
    if (real < 0)
        real = 1.0 / options_.fps;
    else
        real = std::min(real, 0.1);
    clock_.frame += 1;
    clock_.unscaledDelta = static_cast<float>(real);
    clock_.delta = clock_.unscaledDelta * clock_.timeScale;
    clock_.realTime += real;
    clock_.gameTime += real * clock_.timeScale;
}

int Engine::physicsStepsDue() {
    int due = 0;
    fixedAccumulator_ += clock_.unscaledDelta * clock_.timeScale;
    while (fixedAccumulator_ + 1e-9 >= clock_.fixedDelta) {
        fixedAccumulator_ -= clock_.fixedDelta;
        ++due;
    }
    return due;
}

void Engine::runStartupHooksOnce() {
    if (firstLoadDone_) return;
    firstLoadDone_ = true;
    for (auto& hook : startupHooks()) hook();
}

void Engine::loadStep() {
    if (world_->loadRequested()) runStartupHooksOnce();
    long before = world_->scenesActivated();
    world_->applyPendingLoad();
    sceneOfThisFrame_ = world_->scenesActivated() != before ? world_->scenesActivated() : -1;
}

bool Engine::passingThroughScene() const {
    return sceneOfThisFrame_ == world_->scenesActivated() && world_->loadNextFrame();
}

void Engine::activateForTest(std::unique_ptr<Scene> scene) {
    CurrentEngine current(*this);
    runStartupHooksOnce();
    world_->activateForTest(std::move(scene));
}

template <class Build>
GameObject* Engine::buildInto(Build&& build) {
    std::vector<std::string> errors;
    GameObject* made = world_->buildBatched([&] { return build(scenes_->loader, errors); });
    for (auto& e : errors) Log::error(e);
    scenes_->loadErrors += static_cast<int>(errors.size());
    return made;
}

int Engine::loadErrorCount() const {
    return scenes_->loadErrors;
}

GameObject* Engine::instantiate(const std::string& prefab, Transform* parent) {
    Scene* target = parent ? parent->gameObject().scene() : world_->activeScene();
    if (!target) target = &world_->keptScene();
    return buildInto([&](SceneLoader& loader, std::vector<std::string>& errors) {
        return loader.instantiatePrefab(*target, prefab, parent, errors);
    });
}

GameObject* Engine::instantiate(const GameObject& original, Transform* parent) {
    Scene* target = parent ? parent->gameObject().scene() : original.scene();
    if (!target || original.destroyed()) {
        Log::error("cannot copy an object that is gone");
        return nullptr;
    }
    if (!original.definition.base.isNull() && !original.definition.base.get()) {
        Log::error("cannot copy \"" + original.path() +
                   "\": the prefab copy it belongs to is gone");
        return nullptr;
    }
    return buildInto([&](SceneLoader& loader, std::vector<std::string>& errors) {
        return loader.copyObject(*target, original, parent, errors);
    });
}

}  // namespace sl
