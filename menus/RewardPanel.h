#pragma once
// A reward panel: what it grants (`panelState`, also the state reported when it closes) and
// its close button, which shows only after `delayTime` seconds of real time.
#include "engine/core/Component.h"

namespace sl {
class GameObject;
class FrameTask;
}  // namespace sl

class RewardPanel : public sl::Component {
  public:
    void describe(sl::Fields& f) override;
    void onEnable() override;

    int panelState = 1;
    sl::GameObject* closeBtn = nullptr;
    float delayTime = 3;

  private:
    sl::FrameTask showCloseButton();
};
