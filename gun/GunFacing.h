#pragma once
// The "Gun faces left" option of the gun screen: the gun's parts are drawn as in a mirror, so
// the muzzle points left, while the controls, texts and icons stay as they read. What works
// along the gun's length (a slide pulled back, the revolver's hammer thumbed round its pin, the
// action key's drag, the rack hint) asks `sign()` which way "forward" runs on screen.
// Remembered in the preferences ("gun faces left").
#include "engine/core/Component.h"

namespace sl {
class Toggle;
}  // namespace sl

class GunFacing : public sl::Component {
  public:
    void onSetup() override;
    void describe(sl::Fields& f) override;

    static bool facesLeft();  // as remembered
    // +1 while the muzzle points right, -1 while it points left: a length along the gun's
    // barrel times this is the same length on screen.
    static float sign() { return facesLeft() ? -1.0f : 1.0f; }

  private:
    void apply(bool left);
    sl::Toggle* toggle = nullptr;
};
