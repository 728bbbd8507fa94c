/*
 * Runs the lifecycle of scenes, objects and components. An activated component is created, then
 * enabled if it may be, and set up at a later step; while batching_ is set, activations queue up
 * so that flushActivations can create them all before it starts enabling. Destroying an object
 * only marks its tree; finishDestroys later runs the callbacks, purges the raw component pointers
 * and removes the objects. Scene loads are likewise recorded first and applied in
 * applyPendingLoad.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

namespace sl {

void World::noWorld() {
    Log::error("no engine is running");
    std::abort();
}

// Scopes nest like a stack: each remembers the world it displaced, so they must end in the reverse
// order of their start.
World::Current::Current(World& world) : outer_(current_) {
    current_ = &world;
}

World::Current::~Current() {
    current_ = outer_;
}

World::World(Clock& clock, SceneSource& scenes) : clock_(clock), scenes_(scenes) {
    previous_ = current_;
    current_ = this;
    kept_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    kept_->loaded_ = true;
}

World::~World() {
    // The last steps of its components reach this world, whichever other one is current.
    World* outer = current_;
    current_ = this;
    // Tasks stop before any object goes, so none is left running on a component being destroyed.
    tasks_.stopAll();
    unloadActive();
    // Kept objects go last, as at the end of the program.
    for (auto& o : kept_->objects_) o->destroyed_ = true;
    anyDestroyed_ = true;
    finishDestroys();
    kept_.reset();
    locals_.clear();  // the last components' onDestroy may still have used them
    // If this world was the current one, the world before it takes over again; otherwise the one
    // that was current stays so.
    current_ = outer == this ? previous_ : outer;
}

// The number is shared by the whole program, while each world grows its own locals_ to reach it.
// The atomic counter keeps slots distinct even when threads ask at once.
std::size_t World::newLocalSlot() {
    static std::atomic<std::size_t> slots{0};
    return slots++;
}

// The count is taken once, so components created by a callback wait for the next step. Indexing
// survives the list growing meanwhile, which iterators would not.
void World::physicsStep() {
    // A component's first physics step comes after its setup.
    for (std::size_t i = 0, n = components_.size(); i < n; ++i)
        if (components_[i]->runnable_) components_[i]->onPhysicsStep();
}

void World::runSetups() {
    // A setup may create components: they are appended and wait for the next frame's setups.
    // Inactive components stay in the list, in order, without copying it every frame: a scene
    // keeps many of them for as long as it runs.
    const std::size_t due = awaitingSetup_.size();
    // Compacts the list in place. With A live, B inactive and C live, B moves to index 0 and kept
    // ends at 1; the erase then drops [1, 3), leaving B and whatever the setups appended from
    // index 3 on.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < due; ++i) {
        Component* c = awaitingSetup_[i];
        if (c->destroyed_) continue;
        if (!c->isLive()) {
            awaitingSetup_[kept++] = c;  // inactive: set up when it first runs
            continue;
        }
        // Marked before the refresh and the callback, so both already see the setup as done.
        c->setupDone_ = true;
        c->refreshRunnable();
        c->onSetup();
    }
    awaitingSetup_.erase(awaitingSetup_.begin() + static_cast<std::ptrdiff_t>(kept),
                         awaitingSetup_.begin() + static_cast<std::ptrdiff_t>(due));
}

void World::frameStep() {
    for (std::size_t i = 0, n = components_.size(); i < n; ++i) {
        Component* c = components_[i];
        if (c->runnable_) c->onFrame();
    }
}

void World::afterFrameStep() {
    for (std::size_t i = 0, n = components_.size(); i < n; ++i) {
        Component* c = components_[i];
        if (c->runnable_) c->onAfterFrame();
    }
}

// Listed before onCreate runs, so components which that callback creates come after this one in
// both lists.
void World::create(Component& c) {
    c.created_ = true;
    components_.push_back(&c);
    awaitingSetup_.push_back(&c);
    c.onCreate();
}

void World::componentActivated(Component& c) {
    if (c.destroyed_) return;
    if (batching_) {
        pendingActivation_.push_back(&c);
        return;
    }
    if (!c.created_) create(c);
    // Tested only after creation, because onCreate may itself have disabled the component or
    // deactivated its object.
    if (c.enabled_ && !c.enabledCalled_ && c.owner_->activeInHierarchy() &&
        !c.owner_->destroyed()) {
        // Set before the callback, so an activation from inside onEnable does not enable it twice.
        c.enabledCalled_ = true;
        c.onEnable();
    }
}

void World::componentDeactivated(Component& c) {
    // A component switched off while still queued must not be created or enabled by the flush.
    std::erase(pendingActivation_, &c);
    c.refreshRunnable();
    // The flag pairs the calls: onDisable runs only after a matching onEnable.
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.onDisable();
    }
    tasks_.stopAllOf(c);
}

// The order is onDisable, stopping its tasks, then onDestroy, which a component that was never
// created does not get. The pointer stays in the lists until finishDestroys purges them.
void World::componentDestroyed(Component& c) {
    if (c.destroyed_) return;
    componentDeactivated(c);
    if (c.created_) c.onDestroy();
    c.destroyed_ = true;
    c.runnable_ = false;
    anyComponentGone_ = true;
}

// One request is held at a time: a second call before the scene-load step replaces the first.
void World::loadScene(std::string name) {
    pendingLoad_ = std::move(name);
}

std::shared_ptr<AsyncLoad> World::loadSceneAsync(std::string name) {
    pendingAsync_ = std::make_shared<AsyncLoad>(std::move(name));
    return pendingAsync_;
}

// A plain load goes first and leaves an asynchronous one waiting for a later call. The
// asynchronous one needs at least two calls: one builds the scene, another activates it once
// allowed.
void World::applyPendingLoad() {
    if (!pendingLoad_.empty()) {
        std::string name = std::move(pendingLoad_);
        // Emptied before activation, so a load requested by the new scene's callbacks is kept for
        // the next step.
        pendingLoad_.clear();
        std::vector<std::string> errors;
        auto scene = scenes_.build(name, errors);
        for (auto& e : errors) Log::error(e);
        activateScene(std::move(scene));
        return;
    }
    if (!pendingAsync_) return;
    auto load = pendingAsync_;
    if (!load->prepared_) {
        std::vector<std::string> errors;
        load->prepared_ = scenes_.build(load->scene_, errors);
        for (auto& e : errors) Log::error(e);
        load->progress_ = 0.9f;
        return;
    }
    if (!load->allowSceneActivation) return;
    // Released first for the same reason: a callback may start another asynchronous load during
    // activation.
    pendingAsync_.reset();
    activateScene(std::move(load->prepared_));
    load->progress_ = 1;
    load->done_ = true;
}

void World::unloadActive() {
    if (!active_) return;
    for (auto& o : active_->objects_) o->destroyed_ = true;
    anyDestroyed_ = true;
    finishDestroys();
    active_.reset();
}

void World::activateScene(std::unique_ptr<Scene> scene) {
    // The old scene is still active_ while its components get their last callbacks; the new one is
    // installed only afterwards.
    unloadActive();
    active_ = std::move(scene);
    ++scenesActivated_;
    active_->loaded_ = true;
    batching_ = true;
    for (GameObject* root : active_->roots()) root->hierarchyChanged();
    flushActivations();
    sceneLoaded_.invoke(*active_);
}

void World::flushActivations() {
    // Cleared first, so what the callbacks below activate is created and enabled at once instead
    // of joining a list already taken.
    batching_ = false;
    auto pending = std::move(pendingActivation_);
    pendingActivation_.clear();
    // Creation of every component first, then enabling, as a loaded scene promises.
    for (Component* c : pending)
        if (!c->created_ && !c->destroyed_) create(*c);
    for (Component* c : pending) {
        c->refreshRunnable();
        // Creating the others may have destroyed, disabled or already enabled this one, and a
        // component queued twice appears here twice; the flags keep each call single.
        if (c->destroyed_ || !c->enabled_ || c->enabledCalled_) continue;
        if (!c->owner_->activeInHierarchy() || c->owner_->destroyed()) continue;
        c->enabledCalled_ = true;
        c->onEnable();
    }
}

// Moves the whole tree from its root, even when given a child; a tree already kept is left alone.
void World::keepAcrossLoads(GameObject& object) {
    GameObject* root = &object;
    while (root->transform().parent()) root = &root->transform().parent()->gameObject();
    if (root->scene() && root->scene() != kept_.get()) root->scene()->moveTree(*root, *kept_);
}

void World::destroy(GameObject& object) {
    if (object.destroyed_) return;
    std::vector<GameObject*> tree{&object};
    // The list grows as children are found, so this walks the whole tree by index. Clearing
    // runnable_ silences the components for the rest of the frame, while onDisable and onDestroy
    // wait for finishDestroys.
    for (std::size_t i = 0; i < tree.size(); ++i) {
        tree[i]->destroyed_ = true;
        for (auto& c : tree[i]->components_) c->runnable_ = false;
        for (Transform* c : tree[i]->transform().children()) tree.push_back(&c->gameObject());
    }
    anyDestroyed_ = true;
}

void World::finishDestroys() {
    if (!anyDestroyed_ && !anyComponentGone_) return;
    for (Scene* s : {active_.get(), kept_.get()}) {
        if (!s) continue;
        // Sizes are read anew each turn, since a callback may add objects or components.
        for (std::size_t i = 0; i < s->objects_.size(); ++i) {
            GameObject& o = *s->objects_[i];
            if (!o.destroyed_) continue;
            for (std::size_t k = 0; k < o.components_.size(); ++k)
                componentDestroyed(*o.components_[k]);
            o.activeInHierarchy_ = false;
        }
    }
    // These lists hold plain pointers, so they must drop destroyed components before
    // removeDestroyed runs.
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

int World::addSceneLoadedListener(std::function<void(Scene&)> listener) {
    return sceneLoaded_.add(std::move(listener));
}

void World::removeSceneLoadedListener(int id) {
    sceneLoaded_.remove(id);
}

GameObject* World::find(std::string_view nameOrPath) const {
    if (active_)
        if (GameObject* o = active_->find(nameOrPath)) return o;
    return kept_->find(nameOrPath);
}

GameObject* World::findWithTag(std::string_view tag) const {
    if (active_)
        if (GameObject* o = active_->findWithTag(tag)) return o;
    return kept_->findWithTag(tag);
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    if (active_) active_->findAllWithTag(tag, out);
    kept_->findAllWithTag(tag, out);
    return out;
}

GameObject& World::createObject(std::string name, Transform* parent) {
    // The parent's scene wins over the active one, so a child made under a kept object is kept
    // too.
    Scene* target = parent ? parent->gameObject().scene() : (active_ ? active_.get() : kept_.get());
    return target->createObject(std::move(name), parent);
}

}  // namespace sl
