#pragma once
// The trigger under the player's finger, on the parts root: a touch that lands on the trigger
// pulls it (turning it about z, or sliding it back along x), and the touch's end lets it return.
// Purely visual: the firing controller watches the same touch.
#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"
#include "engine/core/PerWorld.h"
#include "engine/math/Quat.h"

namespace sl {
class GameObject;
class Transform;
}  // namespace sl

class RotateOk : public sl::Component {
  public:
    // Editor values.
    bool isRotateType = true;   // the trigger turns (true) or slides (false)
    float animationValue = 14;  // pull travel: degrees, or local x units for a sliding trigger
    bool hasSecondTrigger = false;
    sl::GameObject* secondTrigger = nullptr;
    float secondTriggerRotValue = -12.75f;  // pull angle of the second trigger

    static inline sl::PerWorld<float>
        rotateOkEndFloat;  // the pull travel, read by the revolver's hammer

    sl::GameObject* triggerGm = nullptr;
    sl::Quat rotateTo;       // the pulled trigger
    sl::Quat rotateToSecTr;  // the pulled second trigger
    sl::Quat rotateFrom;     // the trigger's rotation when it was let go
    sl::Vec3 EndPos;         // the sliding trigger's rest position
    sl::Vec3 startPos;       // ... and its pulled position
    bool isTouching = false;

    void onCreate() override;
    void onFrame() override;
    void describe(sl::Fields& f) override;

  private:
    void pull();
    void letGo();
    sl::FrameTask Turn(sl::Transform* t, sl::Quat from, sl::Quat to, float time);
    sl::FrameTask Slide(sl::Transform* t, sl::Vec3 from, sl::Vec3 to, float time);
};
