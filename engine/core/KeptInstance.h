#pragma once
// The one-instance rule of the components a world keeps one of: the first created becomes the
// instance and is kept across scene loads (its object leaving its parent); one created while
// another is the instance removes its own object, and once the instance is destroyed the next
// one created takes its place. The instance is the world's own: another world has its own or none.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace sl {

template <class T>
class KeptInstance {
  public:
    enum class Claim { New, Held, Duplicate };

    // The instance of the running world; null when there is none (or no world runs).
    static T* current() { return World::running() ? slot(World::current()).instance : nullptr; }

    // The instance, created on a new object kept across loads when there is none. T's
    // creation step runs here at once, or, while a scene is being built, right now by hand
    // and again (as Held) when the world gets to it.
    static T& get(const std::string& objectName) {
        if (T* held = current()) return *held;
        World& world = World::current();
        T& created = world.createObject(objectName).template addComponent<T>();
        if (!slot(world).instance) created.onCreate();
        return *slot(world).instance;
    }

    // For T::onCreate: New when `self` just became the instance (and should set itself up),
    // Duplicate when its object is on the way out.
    static Claim claim(T& self) {
        World& world = World::current();
        T*& instance = slot(world).instance;
        if (instance == &self) return Claim::Held;
        if (instance) {
            world.destroy(self.gameObject());
            return Claim::Duplicate;
        }
        instance = &self;
        // Only whole trees are kept: the instance leaves its parent rather than take it along.
        self.transform().setParent(nullptr);
        world.keepAcrossLoads(self.gameObject());
        return Claim::New;
    }

    // For T::onDestroy.
    static void release(T& self) {
        T*& instance = slot(World::current()).instance;
        if (instance == &self) instance = nullptr;
    }

  private:
    struct Slot {
        T* instance = nullptr;
    };
    static Slot& slot(World& world) { return world.local<Slot>(); }
};

}  // namespace sl
