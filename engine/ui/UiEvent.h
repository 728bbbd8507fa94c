#pragma once
// A UI event: the calls bound in the scene file, then the listeners the code added.
#include <functional>
#include <vector>

#include "engine/core/Fields.h"

namespace sl {

template <class... Args>
class UiEvent {
  public:
    using Listener = std::function<void(Args...)>;
    void addListener(Listener l) { listeners_.push_back(std::move(l)); }
    // Removes the listeners added by code; the scene file's calls stay, as bound content.
    void removeAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }
    void invoke(Args... args) {
        sl::invoke(calls);
        auto copy = listeners_;  // a listener may add or remove listeners
        for (auto& l : copy) l(args...);
    }
    CallList calls;

  private:
    std::vector<Listener> listeners_;
};

}  // namespace sl
