#pragma once
// An event: listeners called in the order they were added, each with an id that removes it. A
// listener may belong to an object (its owner): once that object is gone the listener is
// dropped, never called, and when the owner was named a line says so. A listener may add or
// remove listeners while the event is raised: that raise still calls the listeners it began
// with (but none whose owner went meanwhile).
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/ObjectId.h"

namespace sl {

template <class... Args>
class Event {
  public:
    using Listener = std::function<void(Args...)>;

    // A listener of no object (tests, programs, a kept service).
    int add(Listener listener) { return add(ObjectId{}, std::move(listener)); }
    // A listener of `owner`'s object; a non-empty `ownerName` is named in an error line if the
    // object goes before the listener is removed.
    int add(ObjectId owner, Listener listener, std::string ownerName = {}) {
        listeners_.push_back({nextId_, owner, std::move(ownerName), std::move(listener)});
        return nextId_++;
    }
    void remove(int id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    void clear() { listeners_.clear(); }
    std::size_t size() const { return listeners_.size(); }
    bool empty() const { return listeners_.empty(); }

    void invoke(Args... args) {
        std::erase_if(listeners_, [](const Entry& e) {
            if (ownerLives(e)) return false;
            if (!e.ownerName.empty())
                Log::error("listener of " + e.ownerName + ": its object is gone; removed");
            return true;
        });
        auto copy = listeners_;  // the listeners of this raise, whatever they add or remove
        for (const Entry& e : copy)
            if (ownerLives(e)) e.call(args...);
    }

  private:
    struct Entry {
        int id;
        ObjectId owner;  // null: a listener of no object
        std::string ownerName;
        Listener call;
    };
    static bool ownerLives(const Entry& e) { return e.owner.isNull() || e.owner.get(); }

    std::vector<Entry> listeners_;
    int nextId_ = 0;
};

}  // namespace sl
