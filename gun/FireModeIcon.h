#pragma once
// The fire-mode button's icon follows the gun's mode: three rounds for automatic, one for
// semi-automatic, a struck-out round while the gun is locked (by the lever or a folded stock).
// It reads the firing controller each frame and writes nothing to the gun.
#include "engine/core/Component.h"

namespace sl {
class Image;
}

class Shot;

class FireModeIcon : public sl::Component {
  public:
    void onSetup() override;
    void onAfterFrame() override;

  private:
    Shot* shot = nullptr;
    sl::Image* icon = nullptr;
};
