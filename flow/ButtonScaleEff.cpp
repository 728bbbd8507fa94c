/*
 * The pulse task moves the scale and the physics step picks the direction; they share only `isAdd`
 * and the transform.
 */
#include "flow/ButtonScaleEff.h"

#include "engine/content/Registry.h"
#include "engine/core/Fields.h"
#include "engine/core/FrameTask.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

SL_COMPONENT(ButtonScaleEff);

void ButtonScaleEff::describe(sl::Fields& f) {
    f.field("scaleStartValue", scaleStartValue);
    f.field("scaleEndValue", scaleEndValue);
    f.field("scaleCD", scaleCD);
    f.field("isAdd", isAdd);
}

void ButtonScaleEff::onEnable() {
    // Negating the comparison also rejects equal bounds and NaN.
    if (!(scaleStartValue < scaleEndValue)) {
        sl::Log::error("缩放参数错误，请重新设置");
        scaleStartValue = 1;
        scaleEndValue = 1.4f;
    }
    startTask(pulse());
}

sl::FrameTask ButtonScaleEff::pulse() {
    // With the defaults, 1 to 1.4 is 40 steps.
    const sl::Vec3 step{0.01f, 0.01f, 0.01f};
    for (;;) {
        sl::Vec3 s = transform().localScale();
        transform().setLocalScale(isAdd ? s + step : s - step);
        co_await sl::seconds(scaleCD);
    }
}

void ButtonScaleEff::onPhysicsStep() {
    float x = transform().localScale().x;
    // The scale may overshoot between physics steps; testing `isAdd` too stops it flipping back
    // while still out of bounds.
    if (x >= scaleEndValue && isAdd)
        isAdd = false;
    else if (x <= scaleStartValue && !isAdd)
        isAdd = true;
}
