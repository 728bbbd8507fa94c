#pragma once
// Carries the change notice of the builder's panels to the gun's keeper (SaveAndRestore).
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Component.h"

namespace sl {
class GameObject;
}

class StateSaveManager : public sl::Component {
  public:
    // Objects that changed (none: the whole gun), and whether their sprites changed too.
    using Listener = std::function<void(const std::vector<sl::GameObject*>*, std::optional<bool>)>;

    struct Event {
        int add(Listener listener);
        void remove(int id);
        bool empty() const { return listeners.empty(); }
        std::vector<std::pair<int, Listener>> listeners;
        int nextId = 0;
    };
    static Event StateChanged;

    // Raises StateChanged with both arguments when anyone listens.
    static void NotifyStateChanged(const std::vector<sl::GameObject*>* sceneObjects = nullptr,
                                   std::optional<bool> isSprite = std::nullopt);

    static StateSaveManager& instance();

    void onCreate() override;
    void onFrame() override;  // the S key saves the whole gun
    void onDestroy() override;
};
