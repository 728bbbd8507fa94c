#pragma once
// A UI event: the calls bound in the scene file, then the listeners the code added.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace sl {

template <class... Args>
class UiEvent {
  public:
    using Listener = std::function<void(Args...)>;
    // A listener that belongs to no object (tests, programs).
    void addListener(Listener l) { listeners_.push_back({{}, {}, std::move(l)}); }
    // A listener of `owner`, which it may use: once the owner's object is gone, the listener
    // is removed at the next invoke, with one error, instead of being called.
    void addListener(const Component& owner, Listener l) {
        listeners_.push_back({owner.gameObject().id(),
                              owner.gameObject().path() + " (" + owner.typeName() + ")",
                              std::move(l)});
    }
    // Removes the listeners added by code; the scene file's calls stay, as bound content.
    void removeAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }
    void invoke(Args... args) {
        sl::invoke(calls);
        std::erase_if(listeners_, [](const Bound& b) {
            if (b.owner.isNull() || b.owner.get()) return false;
            Log::error("listener of " + b.ownerName + ": its object is gone; removed");
            return true;
        });
        auto copy = listeners_;  // a listener may add or remove listeners
        for (auto& l : copy)
            if (l.owner.isNull() || l.owner.get()) l.call(args...);
    }
    CallList calls;

  private:
    struct Bound {
        ObjectId owner;  // null: a listener of no object
        std::string ownerName;
        Listener call;
    };
    std::vector<Bound> listeners_;
};

}  // namespace sl
