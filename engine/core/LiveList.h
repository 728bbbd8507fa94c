#pragma once
// The enabled instances of a component type in the running world, in the order they were
// enabled: the type adds itself in onEnable and removes itself in onDisable, so queries (the
// main camera, ray casts) walk only what can answer. Each world keeps its own lists.
#include <algorithm>
#include <vector>

#include "engine/core/World.h"

namespace sl {

template <class T>
class LiveList {
  public:
    static std::vector<T*>& all() { return World::current().local<Items>().items; }
    static void add(T* item) { all().push_back(item); }
    static void remove(T* item) { std::erase(all(), item); }

  private:
    struct Items {
        std::vector<T*> items;
    };
};

}  // namespace sl
