/*
 * Gives each component a key of integers, stored back to back in one vector, and compares keys
 * lexicographically to get hierarchy order. Root indices are remembered for the life of the
 * TreeOrder, so it must not be kept across changes to a scene's object list.
 */
#include "engine/core/TreeOrder.h"

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace sl {

int TreeOrder::rootIndex(const GameObject& root) {
    for (auto& [object, index] : roots_)
        if (object == &root) return index;
    // A root that is not found in a scene sorts after those that are.
    int index = std::numeric_limits<int>::max();
    if (const Scene* s = root.scene()) {
        auto& objects = s->objects();
        for (std::size_t i = 0; i < objects.size(); ++i)
            if (objects[i].get() == &root) index = static_cast<int>(i);
    }
    roots_.emplace_back(&root, index);
    return index;
}

TreeOrder::Entry TreeOrder::appendKey(int primary, const Component& c, std::size_t item) {
    std::size_t begin = keys_.size();
    const GameObject& object = c.gameObject();
    // Built from the component up to the root, then turned around.
    auto& components = object.components();
    // The component's position in its object's list, which breaks ties within one object.
    int place = 0;
    while (place < static_cast<int>(components.size()) && components[place].get() != &c) ++place;
    // Below every sibling index, so an object's own components come before its children.
    keys_.push_back(place - std::numeric_limits<int>::max());
    const Transform* t = &object.transform();
    for (; t->parent(); t = t->parent()) keys_.push_back(t->siblingIndex());
    keys_.push_back(rootIndex(t->gameObject()));
    keys_.push_back(object.scene() == last_ ? 1 : 0);
    keys_.push_back(primary);
    // Primary 0, root 4, child 1, component 0, outside the last scene: pushed as -max, 1, 4, 0, 0
    // and reversed to 0, 0, 4, 1, -max. A component on the root itself has -max where this key has
    // 1, so it comes first.
    std::reverse(keys_.begin() + static_cast<std::ptrdiff_t>(begin), keys_.end());
    return {begin, keys_.size(), item};
}

bool TreeOrder::less(const Entry& a, const Entry& b) const {
    return std::lexicographical_compare(keys_.begin() + static_cast<std::ptrdiff_t>(a.begin),
                                        keys_.begin() + static_cast<std::ptrdiff_t>(a.end),
                                        keys_.begin() + static_cast<std::ptrdiff_t>(b.begin),
                                        keys_.begin() + static_cast<std::ptrdiff_t>(b.end));
}

}  // namespace sl
