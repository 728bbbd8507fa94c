#pragma once
// The scene-wide holder through which the confirmation pop-up is reached.
#include "engine/core/Component.h"

class ConfirmationPopUp;

class UIManager : public sl::Component {
  public:
    static UIManager* instance;
    void describe(sl::Fields& f) override;
    void onCreate() override { instance = this; }
    void onDestroy() override;
    ConfirmationPopUp* confirmationPopUp() const { return confirmationPopUp_; }

  private:
    ConfirmationPopUp* confirmationPopUp_ = nullptr;
};
