#pragma once
// The lock image of a gun button, shown while the gun's unlock flag is 0. With reward panels
// in use it looks again after every frame, so a panel's unlock shows at once.
#include "engine/core/Component.h"

namespace sl {
class GameObject;
}

class GunButtonLock : public sl::Component {
  public:
    void describe(sl::Fields& f) override;
    void onSetup() override;
    void onAfterFrame() override;

    bool IsLock() const { return isLock; }
    void IsLock(bool value);

    sl::GameObject* lockImg = nullptr;
    bool isLock = false;

  private:
    void readKey();
};
