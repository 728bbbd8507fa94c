#pragma once
// The selection's info panel: privacy policy and the way back to the main menu.
#include "engine/core/Component.h"

namespace sl {
class StateMachine;
}

class InfoPanel : public sl::Component {
  public:
    void describe(sl::Fields& f) override;
    // The back key closes the open info panel, or else goes back to the main menu.
    // After every onFrame, so a reward panel over the list answers the back key first.
    void onAfterFrame() override;
    void ShowInfo();
    void HideInfo();
    void InfoLinkPrivacy();
    void BackMainMenu();

    sl::StateMachine* infoAnimator = nullptr;
};
