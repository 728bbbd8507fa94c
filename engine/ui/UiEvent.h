#pragma once
// A UI event: the calls bound in the scene file, then the listeners the code added.
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

namespace sl {

template <class... Args>
class UiEvent {
  public:
    using Listener = typename Event<Args...>::Listener;
    // A listener that belongs to no object (tests, programs).
    void addListener(Listener l) { listeners_.add(std::move(l)); }
    // A listener of `owner`, which it may use: once the owner's object is gone, the listener
    // is removed at the next invoke, with one error, instead of being called.
    void addListener(const Component& owner, Listener l) {
        listeners_.add(owner.gameObject().id(), std::move(l),
                       owner.gameObject().path() + " (" + owner.typeName() + ")");
    }
    // Removes the listeners added by code; the scene file's calls stay, as bound content.
    void removeAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }
    void invoke(Args... args) {
        sl::invoke(calls);
        listeners_.invoke(args...);
    }
    CallList calls;

  private:
    Event<Args...> listeners_;
};

}  // namespace sl
