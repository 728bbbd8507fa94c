#pragma once
// The "Left-handed" option of the gun screen: it mirrors the control layer and the build mode
// (the fire button and its counter go left, the lever and zoom column right, the build panel
// and its categories follow), so the thumbs swap their work; the gun's framing follows from
// the controls' canvas. Remembered in the preferences ("left handed").
#include "engine/core/Component.h"

namespace sl {
class Canvas;
class Toggle;
}  // namespace sl

class Handedness : public sl::Component {
  public:
    void onSetup() override;
    void describe(sl::Fields& f) override;

    static bool leftHanded();  // as remembered

  private:
    void apply(bool left);
    sl::Toggle* toggle = nullptr;
};
