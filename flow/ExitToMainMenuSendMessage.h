#pragma once
#include "engine/core/Component.h"

class ScreenManager;
namespace sl {
class GameObject;
}

// Leaves for a build index through the two-stage load when the scene has a "ScreenManager",
// else loads build index 0 directly.
class ExitToMainMenuSendMessage : public sl::Component {
  public:
    void describe(sl::Fields& f) override;
    void onCreate() override;
    void CallLoadingMenager(int i);

    ScreenManager* screenManager = nullptr;

  private:
    sl::GameObject* screenManagerObject_ = nullptr;  // to tell whether it is still there
};
