#pragma once
// Makes a control pulse while enabled: its scale steps by 0.01 every `scaleCD` seconds of game
// time, and the physics step turns it round at the bounds of the x scale.
#include "engine/core/Component.h"

namespace sl {
class FrameTask;
}

class ButtonScaleEff : public sl::Component {
  public:
    void describe(sl::Fields& f) override;
    void onEnable() override;
    void onPhysicsStep() override;

    float scaleStartValue = 1;
    float scaleEndValue = 1.4f;
    float scaleCD = 0.015f;
    bool isAdd = true;

  private:
    sl::FrameTask pulse();
};
