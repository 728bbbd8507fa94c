/*
 * Runs the parts of a component's life that need its owner, the world or its table of operations.
 * A component holds a slot in one shared handle table from construction to destruction. runnable_
 * caches whether it is set up and live, so code that changes either has to update the cache too.
 * Operations are found by name in a table that describe() fills afresh for each call.
 */
#include "engine/core/Component.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace sl {
namespace {
// One table for every component of the program, as for objects.
SlotTable<Component>& handles() {
    static SlotTable<Component> t;
    return t;
}
}  // namespace

Component::Component() : handleKey_(handles().acquire(*this)) {}

Component::~Component() {
    handles().release(handleKey_);
}

Component* componentAt(SlotKey key) {
    // A component marked destroyed keeps its slot until its destructor runs, so the flags are
    // tested as well as the key.
    Component* c = handles().find(key);
    if (!c || c->destroyed_ || (c->owner_ && c->owner_->destroyed())) return nullptr;
    return c;
}

Transform& Component::transform() const {
    return owner_->transform();
}
Scene* Component::scene() const {
    return owner_->scene();
}

void Component::refreshRunnable() {
    runnable_ = setupDone_ && isLive();
}

void Component::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    refreshRunnable();
    if (!created_ || !owner_->activeInHierarchy() || destroyed_) return;
    if (enabled && !enabledCalled_) {
        // Set before the callback, so a setEnabled(false) made inside onEnable() still gets its
        // onDisable().
        enabledCalled_ = true;
        onEnable();
    } else if (!enabled && enabledCalled_) {
        enabledCalled_ = false;
        onDisable();
    }
}

void Component::startTask(FrameTask task) {
    // A task on an inactive or destroyed object never starts, as it could never be stopped.
    if (destroyed_ || !owner_->activeInHierarchy()) return;
    World::current().tasks().start(*this, std::move(task));
}

bool Component::startTaskByName(std::string_view name) {
    Fields table;
    describe(table);
    const Fields::Operation* op = table.findOperation(name);
    if (!op || !op->task) return false;
    startTask(op->task());
    return true;
}

bool Component::call(std::string_view operation) {
    Fields table;
    describe(table);
    const Fields::Operation* op = table.findOperation(operation);
    if (!op) return false;
    // Without an argument a plain call is preferred, then a task; callWith comes last, with an
    // empty argument.
    if (op->call)
        op->call();
    else if (op->task)
        startTask(op->task());
    else
        op->callWith({});
    return true;
}

bool Component::call(std::string_view operation, const std::string& argument) {
    Fields table;
    describe(table);
    const Fields::Operation* op = table.findOperation(operation);
    if (!op) return false;
    // Here callWith comes first; the other two forms drop the argument.
    if (op->callWith)
        op->callWith(argument);
    else if (op->call)
        op->call();
    else
        startTask(op->task());
    return true;
}

void Component::reportMissing(std::string_view what) {
    // Logs once per component, however many of its lookups fail.
    if (inert_) return;
    inert_ = true;
    runnable_ = false;
    Scene* s = owner_->scene();
    Log::error("scene '" + (s ? s->name() : std::string("?")) + "': " + typeName_ + " on '" +
               owner_->path() + "' is missing " + std::string(what) +
               "; the component stays inert");
}

}  // namespace sl
