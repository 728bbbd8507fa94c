#include "engine/runtime/Engine.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/content/BuildList.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Backend.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/store/DataFolder.h"
#include "engine/store/Preferences.h"
#include "engine/ui/PointerDispatch.h"

namespace sl {
namespace {
Engine* g_current = nullptr;

std::vector<std::function<void()>>& startupHooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}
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
    if (options_.dataDir.empty()) options_.dataDir = defaultDataFolder();
    std::error_code ec;
    std::filesystem::create_directories(options_.dataDir, ec);
    if (ec)
        Log::error("cannot create the data folder " + options_.dataDir.string() + ": " +
                   ec.message());
    input_ = std::make_unique<Input>();
    input_->screenWidth = options_.screenWidth;
    input_->screenHeight = options_.screenHeight;
    preferences_ = std::make_unique<Preferences>(preferencesFileFor(options_.dataDir));
    application_ = std::make_unique<Application>(options_.dataDir, options_.devMode);
    resources_ = std::make_unique<Resources>(options_.contentDir);
    audio_ = std::make_unique<Audio>();
    buildList_ = std::make_unique<BuildList>(BuildList::read(options_.contentDir));
    kept_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    kept_->loaded_ = true;
    Random::seed(options_.seed);
}

Engine::~Engine() {
    tasks_.stopAll();
    unloadActive();
    // Kept objects go last, as at the end of the program.
    for (auto& o : kept_->objects_) o->destroyed_ = true;
    anyDestroyed_ = true;
    finishDestroys();
    kept_.reset();
    g_current = previous_;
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

void Engine::step() {
    Engine* outer = g_current;
    g_current = this;
    advanceClock();
    if (backend_) backend_->pollEvents(*this);
    input_->beginFrame();
    applyPendingLoad();
    dispatchPointer(*this);
    messages_.deliver();

    fixedAccumulator_ += clock_.unscaledDelta * clock_.timeScale;
    while (fixedAccumulator_ + 1e-9 >= clock_.fixedDelta) {
        fixedAccumulator_ -= clock_.fixedDelta;
        // A component's first physics step comes after its setup.
        for (std::size_t i = 0, n = components_.size(); i < n; ++i)
            if (components_[i]->runnable_) components_[i]->onPhysicsStep();
    }

    runSetups();
    for (std::size_t i = 0, n = components_.size(); i < n; ++i) {
        Component* c = components_[i];
        if (c->runnable_) c->onFrame();
    }
    tasks_.resumeDue(false);
    audio_->update();
    for (std::size_t i = 0, n = components_.size(); i < n; ++i) {
        Component* c = components_[i];
        if (c->runnable_) c->onAfterFrame();
    }
    if (backend_) backend_->draw(*this);
    tasks_.resumeDue(true);
    finishDestroys();
    g_current = outer;
}

void Engine::runFrames(int frames) {
    for (int i = 0; i < frames && !quitRequested_; ++i) step();
}

void Engine::runSetups() {
    if (awaitingSetup_.empty()) return;
    // A setup may create components: they wait for the next frame's setups.
    std::vector<Component*> batch;
    batch.swap(awaitingSetup_);
    for (std::size_t i = 0; i < batch.size(); ++i) {
        Component* c = batch[i];
        if (c->destroyed_) continue;
        if (!c->isLive()) {
            awaitingSetup_.push_back(c);  // inactive: set up when it first runs
            continue;
        }
        c->setupDone_ = true;
        c->refreshRunnable();
        c->onSetup();
    }
}

void Engine::componentActivated(Component& c) {
    if (c.destroyed_) return;
    if (batching_) {
        pendingActivation_.push_back(&c);
        return;
    }
    if (!c.created_) {
        c.created_ = true;
        components_.push_back(&c);
        awaitingSetup_.push_back(&c);
        c.onCreate();
    }
    if (c.enabled_ && !c.enabledCalled_ && c.owner_->activeInHierarchy() &&
        !c.owner_->destroyed()) {
        c.enabledCalled_ = true;
        c.onEnable();
    }
}

void Engine::componentDeactivated(Component& c) {
    std::erase(pendingActivation_, &c);
    c.refreshRunnable();
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.onDisable();
    }
    tasks_.stopAllOf(c);
}

void Engine::componentDestroyed(Component& c) {
    if (c.destroyed_) return;
    componentDeactivated(c);
    if (c.created_) c.onDestroy();
    c.destroyed_ = true;
    c.runnable_ = false;
    anyComponentGone_ = true;
}

void Engine::loadScene(std::string name) {
    pendingLoad_ = std::move(name);
}

std::shared_ptr<AsyncLoad> Engine::loadSceneAsync(std::string name) {
    pendingAsync_ = std::make_shared<AsyncLoad>(std::move(name));
    return pendingAsync_;
}

void Engine::runStartupHooksOnce() {
    if (firstLoadDone_) return;
    firstLoadDone_ = true;
    for (auto& hook : startupHooks()) hook();
}

void Engine::activateForTest(std::unique_ptr<Scene> scene) {
    runStartupHooksOnce();
    activateScene(std::move(scene));
}

void Engine::applyPendingLoad() {
    if (!pendingLoad_.empty() || pendingAsync_) runStartupHooksOnce();
    SceneLoader loader(options_.contentDir);
    if (!pendingLoad_.empty()) {
        std::string name = std::move(pendingLoad_);
        pendingLoad_.clear();
        std::vector<std::string> errors;
        auto scene = loader.loadScene(name, buildList_->indexOf(name), errors);
        for (auto& e : errors) Log::error(e);
        activateScene(std::move(scene));
        return;
    }
    if (!pendingAsync_) return;
    auto load = pendingAsync_;
    if (!load->prepared_) {
        std::vector<std::string> errors;
        load->prepared_ = loader.loadScene(load->scene_, buildList_->indexOf(load->scene_), errors);
        for (auto& e : errors) Log::error(e);
        load->progress_ = 0.9f;
        return;
    }
    if (!load->allowSceneActivation) return;
    pendingAsync_.reset();
    activateScene(std::move(load->prepared_));
    load->progress_ = 1;
    load->done_ = true;
}

void Engine::unloadActive() {
    if (!active_) return;
    for (auto& o : active_->objects_) o->destroyed_ = true;
    anyDestroyed_ = true;
    finishDestroys();
    active_.reset();
}

void Engine::activateScene(std::unique_ptr<Scene> scene) {
    unloadActive();
    active_ = std::move(scene);
    active_->loaded_ = true;
    batching_ = true;
    for (GameObject* root : active_->roots()) root->hierarchyChanged();
    flushActivations();
    auto listeners = loadedListeners_;
    for (auto& [id, listener] : listeners) listener(*active_);
}

void Engine::flushActivations() {
    batching_ = false;
    auto pending = std::move(pendingActivation_);
    pendingActivation_.clear();
    // Creation of every component first, then enabling, as a loaded scene promises.
    for (Component* c : pending)
        if (!c->created_ && !c->destroyed_) {
            c->created_ = true;
            components_.push_back(c);
            awaitingSetup_.push_back(c);
            c->onCreate();
        }
    for (Component* c : pending) {
        c->refreshRunnable();
        if (c->destroyed_ || !c->enabled_ || c->enabledCalled_) continue;
        if (!c->owner_->activeInHierarchy() || c->owner_->destroyed()) continue;
        c->enabledCalled_ = true;
        c->onEnable();
    }
}

GameObject* Engine::instantiate(const std::string& prefab, Transform* parent) {
    Scene* target = parent ? parent->gameObject().scene() : active_.get();
    if (!target) target = kept_.get();
    std::vector<std::string> errors;
    batching_ = true;
    GameObject* copy =
        SceneLoader(options_.contentDir).instantiatePrefab(*target, prefab, parent, errors);
    flushActivations();
    for (auto& e : errors) Log::error(e);
    return copy;
}

GameObject* Engine::instantiate(const GameObject& original, Transform* parent) {
    Scene* target = parent ? parent->gameObject().scene() : original.scene();
    if (!target || !exists(&original)) {
        Log::error("cannot copy an object that is gone");
        return nullptr;
    }
    if (original.definition.base && !exists(original.definition.base)) {
        Log::error("cannot copy \"" + original.path() +
                   "\": the prefab copy it belongs to is gone");
        return nullptr;
    }
    std::vector<std::string> errors;
    batching_ = true;
    GameObject* copy =
        SceneLoader(options_.contentDir).copyObject(*target, original, parent, errors);
    flushActivations();
    for (auto& e : errors) Log::error(e);
    return copy;
}

void Engine::keepAcrossLoads(GameObject& object) {
    GameObject* root = &object;
    while (root->transform().parent()) root = &root->transform().parent()->gameObject();
    if (root->scene() && root->scene() != kept_.get()) root->scene()->moveTree(*root, *kept_);
}

void Engine::destroy(GameObject& object) {
    if (object.destroyed_) return;
    std::vector<GameObject*> tree{&object};
    for (std::size_t i = 0; i < tree.size(); ++i) {
        tree[i]->destroyed_ = true;
        for (auto& c : tree[i]->components_) c->runnable_ = false;
        for (Transform* c : tree[i]->transform().children()) tree.push_back(&c->gameObject());
    }
    anyDestroyed_ = true;
}

void Engine::finishDestroys() {
    if (!anyDestroyed_ && !anyComponentGone_) return;
    for (Scene* s : {active_.get(), kept_.get()}) {
        if (!s) continue;
        for (std::size_t i = 0; i < s->objects_.size(); ++i) {
            GameObject& o = *s->objects_[i];
            if (!o.destroyed_) continue;
            for (std::size_t k = 0; k < o.components_.size(); ++k)
                componentDestroyed(*o.components_[k]);
            o.activeInHierarchy_ = false;
        }
    }
    if (anyComponentGone_) {
        std::erase_if(components_, [](Component* c) { return c->destroyed_; });
        std::erase_if(awaitingSetup_, [](Component* c) { return c->destroyed_; });
        anyComponentGone_ = false;
    }
    // Also components removed from live objects.
    for (Scene* s : {active_.get(), kept_.get()})
        if (s) s->removeDestroyed();
    anyDestroyed_ = false;
}

int Engine::addSceneLoadedListener(std::function<void(Scene&)> listener) {
    loadedListeners_.emplace_back(nextListenerId_, std::move(listener));
    return nextListenerId_++;
}

void Engine::removeSceneLoadedListener(int id) {
    std::erase_if(loadedListeners_, [id](auto& l) { return l.first == id; });
}

GameObject* Engine::find(std::string_view nameOrPath) const {
    if (active_)
        if (GameObject* o = active_->find(nameOrPath)) return o;
    return kept_->find(nameOrPath);
}

GameObject* Engine::findWithTag(std::string_view tag) const {
    if (active_)
        if (GameObject* o = active_->findWithTag(tag)) return o;
    return kept_->findWithTag(tag);
}

std::vector<GameObject*> Engine::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    if (active_) active_->findAllWithTag(tag, out);
    kept_->findAllWithTag(tag, out);
    return out;
}

bool Engine::exists(const GameObject* object) const {
    for (Scene* s : {active_.get(), kept_.get()})
        if (s)
            for (auto& o : s->objects_)
                if (o.get() == object) return !o->destroyed();
    return false;
}

GameObject& Engine::createObject(std::string name, Transform* parent) {
    Scene* target = parent ? parent->gameObject().scene() : (active_ ? active_.get() : kept_.get());
    return target->createObject(std::move(name), parent);
}

}  // namespace sl
