#pragma once
// The scene-wide holder through which the confirmation pop-up is reached.
#include "engine/core/Component.h"
#include "engine/core/PerWorld.h"

class ConfirmationPopUp;

class UIManager : public sl::Component {
  public:
    static inline sl::PerWorld<UIManager*> instance;
    void describe(sl::Fields& f) override;
    void onCreate() override { instance = this; }
    void onDestroy() override;
    ConfirmationPopUp* confirmationPopUp() const { return confirmationPopUp_; }

  private:
    ConfirmationPopUp* confirmationPopUp_ = nullptr;
};
