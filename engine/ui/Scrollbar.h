#pragma once
// A horizontal bar with a handle: a value in [0, 1] that the held pointer sets along the bar;
// `size` is the handle's share of the bar. A scroll view keeps it in step with its content.
#include "engine/ui/UiEvent.h"
#include "engine/ui/Widgets.h"

namespace sl {

class RectTransform;

class Scrollbar : public Selectable {
  public:
    void describe(Fields& f) override;
    void onAfterFrame() override { placeHandle(); }
    float value() const { return value_; }
    // Clamped to [0, 1]; listeners hear of a change only.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    // The value at a screen point along the bar, the handle centred on it.
    float valueAt(Vec2 screen) const;
    UiEvent<float> onValueChanged;
    RectTransform* handleRect = nullptr;
    float size = 0.2f;

  private:
    void placeHandle();
    float value_ = 0;
};

}  // namespace sl
