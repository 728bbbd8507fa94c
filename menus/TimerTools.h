#pragma once
// The play timer of a gun scene: a gold bonus of 10 to 49 on entry, and the try-a-new-gun
// state once `timer` seconds of real time have passed and no screen holds the gun.
#include "engine/core/Component.h"

namespace sl {
class FrameTask;
}

class TimerTools : public sl::Component {
  public:
    void describe(sl::Fields& f) override;
    void onSetup() override;

    float timer = 180;
    float currentTime = 0;

  private:
    sl::FrameTask count();
};
