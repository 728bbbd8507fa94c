/*
 * Both setters clamp, store and then place the handle, but only setValue raises onValueChanged;
 * valueAt is the inverse mapping, from a screen point back to a value.
 */
#include "engine/ui/Scrollbar.h"

#include "engine/content/Registry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace sl {

SL_COMPONENT(Scrollbar);

void Scrollbar::describe(Fields& f) {
    f.field("interactable", interactable);
    f.field("value", value_);
    f.field("size", size);
    f.field("handleRect", handleRect);
    f.field("onValueChanged", onValueChanged.calls);
}

void Scrollbar::setValue(float v) {
    v = clamp01(v);
    if (v == value_) return;
    value_ = v;
    placeHandle();
    onValueChanged.invoke(v);
}

void Scrollbar::setValueWithoutNotify(float v) {
    value_ = clamp01(v);
    placeHandle();
}

float Scrollbar::valueAt(Vec2 screen) const {
    auto* rect = gameObject().getComponent<RectTransform>();
    if (!rect) return value_;
    Rect r = rect->screenRect();
    float track = r.width * (1 - clamp01(size));
    if (track <= 0) return value_;
    // The handle's centre travels only over the bar less one handle width. With x 100, width 200
    // and size 0.2 the track is 160, so a pointer at 200 gives (200 - 100 - 20) / 160 = 0.5.
    return clamp01((screen.x - r.x - r.width * clamp01(size) / 2) / track);
}

void Scrollbar::placeHandle() {
    if (!handleRect) return;
    float s = clamp01(size);
    // Value 0.5 with size 0.2 spans 0.4 to 0.6, and value 1 ends exactly at the bar's right edge.
    handleRect->anchorMin = {value_ * (1 - s), 0};
    handleRect->anchorMax = {value_ * (1 - s) + s, 1};
}

}  // namespace sl
