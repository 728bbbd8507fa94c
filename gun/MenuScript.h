#pragma once
// The options menu of a gun scene: opens and closes the menu panel, and while it is open tells
// every gun component (through `isOn`) to ignore touches on the gun.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/PerWorld.h"

namespace sl {
class StateMachine;
class Transform;
}  // namespace sl

class Reload;
class Shot;

class MenuScript : public sl::Component {
  public:
    // A UI element that follows a marker in the scene while "CanvasInt" reads 3.
    struct Item {
        sl::Transform* itemPos = nullptr;
        sl::Transform* UiButton = nullptr;
    };

    static inline sl::PerWorld<MenuScript*> instance;

    bool isOn = false;  // the options menu is open
    sl::StateMachine* canvasAnimator = nullptr;
    std::vector<Item> items;
    Shot* shot = nullptr;
    Reload* relaod = nullptr;
    std::string sceneName;

    void onCreate() override;
    void onSetup() override;
    void onFrame() override;
    void onDestroy() override;
    void describe(sl::Fields& f) override;

    void ShowHideMenu();

  private:
    bool readItems(const nlohmann::json& v, std::string& error);
    // Scene paths of the items, resolved at setup once every object exists.
    std::vector<std::pair<std::string, std::string>> itemPaths;
};
