#pragma once
// The gun buttons of the selection: opens a gun, or unlocks it by a video or by gold. An
// unlock does not open the gun; the next tap does.
#include <string>

#include "engine/core/Component.h"

namespace sl {
class GameObject;
}

class LoadScene : public sl::Component {
  public:
    void describe(sl::Fields& f) override;

    void CurrentGunButton(sl::GameObject* obj);
    void myLoadLevel(const std::string& name);

    sl::GameObject* currentButton = nullptr;
};
