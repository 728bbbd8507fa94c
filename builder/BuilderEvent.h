#pragma once
// An event of the builder's components: listeners added and removed by id, raised in the order
// they were added. A listener may add or remove listeners while the event is raised.
#include <functional>
#include <utility>
#include <vector>

template <class... Args>
class BuilderEvent {
  public:
    using Listener = std::function<void(Args...)>;
    int add(Listener l) {
        listeners_.emplace_back(nextId_, std::move(l));
        return nextId_++;
    }
    void remove(int id) {
        std::erase_if(listeners_, [id](const auto& e) { return e.first == id; });
    }
    void invoke(Args... args) {
        auto copy = listeners_;
        for (auto& [id, l] : copy) l(args...);
    }
    std::size_t size() const { return listeners_.size(); }

  private:
    std::vector<std::pair<int, Listener>> listeners_;
    int nextId_ = 0;
};
