#pragma once
// On each muzzle variant of a gun: whenever its object is enabled it tells the firing controller
// whether a suppressor is fitted and moves the muzzle smoke to the variant's muzzle point, and
// the flash to the variant's flash point when it has one.
#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"

namespace sl {
class Transform;
}

class Silencer : public sl::Component {
  public:
    sl::Transform* pos = nullptr;  // the variant's muzzle point
    // Where the flash emitter stands with this variant (it draws centred on itself, so half a
    // flash ahead of the tip); none leaves the flash where it is.
    sl::Transform* flashPos = nullptr;
    bool isSilencer = true;    // the variant is a suppressor
    float timeToYield = 0.1f;  // wait before the variant takes effect, seconds

    void onEnable() override;
    void describe(sl::Fields& f) override;

  private:
    sl::FrameTask Apply();
};
