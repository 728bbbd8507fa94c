#pragma once
#include <algorithm>
#include <vector>

namespace sl {

// The enabled instances of a component type, in the order they were enabled: the type adds
// itself in onEnable and removes itself in onDisable, so queries (the main camera, ray casts)
// walk only what can answer.
template <class T>
class LiveList {
  public:
    static std::vector<T*>& all() {
        static std::vector<T*> items;
        return items;
    }
    static void add(T* item) { all().push_back(item); }
    static void remove(T* item) { std::erase(all(), item); }
};

}  // namespace sl
