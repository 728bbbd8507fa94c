#pragma once
// Clips its object's children to its rectangle on screen (upright, as RectTransform::
// screenRect gives it): they are drawn, and catch the pointer, only inside it. A mask inside
// another clips to both.
#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace sl {

class RectTransform;

class Mask : public Component {
  public:
    void describe(Fields& f) override;
    void onCreate() override;
    // The screen rectangle its children are clipped to.
    Rect clip() const;
    // Whether the object's own image is drawn; hidden, it still catches the pointer, as a
    // scroll view's viewport does for drags.
    bool showMaskGraphic = true;

  private:
    RectTransform* rect_ = nullptr;
};

}  // namespace sl
