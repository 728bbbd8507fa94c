#pragma once
// Carries the change notice of the builder's panels to the gun's keeper (SaveAndRestore).
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace sl {
class GameObject;
}

class StateSaveManager : public sl::Component {
  public:
    // Objects that changed (none: the whole gun), and whether their sprites changed too.
    using Event = sl::Event<const std::vector<sl::GameObject*>*, std::optional<bool>>;
    // The running world's notice.
    static Event& StateChanged();

    // Raises StateChanged with both arguments when anyone listens.
    static void NotifyStateChanged(const std::vector<sl::GameObject*>* sceneObjects = nullptr,
                                   std::optional<bool> isSprite = std::nullopt);

    static StateSaveManager& instance();

    void onCreate() override;
    void onFrame() override;  // the S key saves the whole gun
    void onDestroy() override;
};
