#pragma once
#include "engine/core/Component.h"
#include "engine/core/ObjectId.h"

class ScreenManager;

// Leaves for a build index through the two-stage load when the scene has a "ScreenManager",
// else loads build index 0 directly.
class ExitToMainMenuSendMessage : public sl::Component {
  public:
    void describe(sl::Fields& f) override;
    void onCreate() override;
    void CallLoadingMenager(int i);

    ScreenManager* screenManager = nullptr;

  private:
    sl::ObjectId screenManagerObject_;  // to tell whether it is still there
};
