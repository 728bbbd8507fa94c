#pragma once
// The place of a component in a depth-first walk of the scenes, for lists that are kept by
// enabling (cameras, drawables, canvases) but must be walked in hierarchy order: objects of
// one scene compare by their roots (in creation order), then by sibling index down the tree,
// then by the component's place on its object; the objects of `last` come after every other.
#include <algorithm>
#include <utility>
#include <vector>

namespace sl {

class Component;
class GameObject;
class Scene;

class TreeOrder {
  public:
    explicit TreeOrder(const Scene* last) : last_(last) {}

    // Sorts `items` (pairs of a primary key and a component) by the key, then by tree order.
    template <class T>
    void sort(std::vector<std::pair<int, T*>>& items) {
        keys_.clear();
        entries_.clear();
        for (std::size_t i = 0; i < items.size(); ++i)
            entries_.push_back(appendKey(items[i].first, *items[i].second, i));
        std::sort(entries_.begin(), entries_.end(),
                  [this](const Entry& a, const Entry& b) { return less(a, b); });
        std::vector<std::pair<int, T*>> sorted;
        sorted.reserve(items.size());
        for (const Entry& e : entries_) sorted.push_back(items[e.item]);
        items.swap(sorted);
    }

  private:
    struct Entry {
        std::size_t begin, end, item;
    };
    Entry appendKey(int primary, const Component& c, std::size_t item);
    int rootIndex(const GameObject& root);
    bool less(const Entry& a, const Entry& b) const;

    const Scene* last_;
    std::vector<int> keys_;  // every entry's key, one after another
    std::vector<Entry> entries_;
    std::vector<std::pair<const GameObject*, int>> roots_;  // root indices found so far
};

}  // namespace sl
