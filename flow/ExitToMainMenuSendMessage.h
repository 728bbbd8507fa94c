#pragma once
// Leaves for a build index through the two-stage load when the scene has a "ScreenManager",
// else loads build index 0 directly.
#include "engine/core/Component.h"

class ScreenManager;

class ExitToMainMenuSendMessage : public sl::Component {
  public:
    void describe(sl::Fields& f) override;
    void onCreate() override;
    void CallLoadingMenager(int i);

    sl::Handle<ScreenManager> screenManager;  // the one found at creation, while it lives
};
