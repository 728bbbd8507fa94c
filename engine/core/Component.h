#pragma once
// A behaviour attached to a scene object. The engine calls the lifecycle steps in the order
// documented in docs/architecture.md; a component overrides the ones it needs.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/SlotTable.h"

namespace sl {

class GameObject;
class Transform;
class Fields;
class FrameTask;
class Scene;

class Component {
  public:
    Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onSetup() {}
    virtual void onFrame() {}
    virtual void onAfterFrame() {}
    virtual void onPhysicsStep() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

    // The editor values and named operations of this component type; the registry, the scene
    // loader, script expectations and messages all read this one table.
    virtual void describe(Fields&) {}
    // The registered type name ("Shot").
    const std::string& typeName() const { return typeName_; }

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Scene* scene() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled, on an object active in its hierarchy, not destroyed and not inert.
    inline bool isLive() const;

    // Starts a frame task owned by this component; its first step runs now.
    void startTask(FrameTask task);
    // Starts the parameterless task named `name` of this component's table; false if none.
    bool startTaskByName(std::string_view name);
    // Calls the named operation of this component's table; false if none.
    bool call(std::string_view operation);
    bool call(std::string_view operation, const std::string& argument);

    // For lookups a component cannot work without: on failure logs one error naming the scene,
    // this component and what is missing, and makes the component inert (no further calls).
    template <class T>
    T* require(T* found, std::string_view what) {
        if (!found) reportMissing(what);
        return found;
    }
    bool inert() const { return inert_; }

  private:
    friend class GameObject;
    friend class World;
    void reportMissing(std::string_view what);
    // Caches whether the frame loop calls this component: set up and live.
    void refreshRunnable();

    // The flags first: next to the vtable pointer, in the cache line the frame loop reads. The
    // rarely read ones share a byte, so the handle slot fits before the owner and a small
    // component's own fields stay in that cache line.
    bool runnable_ = false;
    bool enabled_ = true;
    bool destroyed_ = false;
    bool created_ : 1 = false;
    bool enabledCalled_ : 1 = false;
    bool setupDone_ : 1 = false;
    bool inert_ : 1 = false;
    std::uint32_t handleSlot_;  // its slot in the handle table (the key's index)
    GameObject* owner_ = nullptr;
    std::string typeName_;

    friend SlotKey handleKeyOf(const Component& c);
    friend Component* componentAt(SlotKey key);
};

// What a handle on `c` holds: its slot and the slot's generation now.
SlotKey handleKeyOf(const Component& c);
// The component a handle's key was taken for, while it and its object live; else null.
Component* componentAt(SlotKey key);

// A handle on a component that may outlive it, as `ObjectId` is on an object: once the
// component is destroyed, alone or with its object, the handle reads as empty, and a component
// made later in its slot is never mistaken for it.
template <class T>
class Handle {
  public:
    Handle() = default;
    Handle(T* component) : key_(component ? handleKeyOf(*component) : SlotKey{}) {}
    T* get() const { return static_cast<T*>(componentAt(key_)); }
    bool isNull() const { return key_.index == 0; }

  private:
    SlotKey key_;
};

}  // namespace sl
