/*
 * On the frame a press begins, unless gun input is blocked, casts a ray from the pointer and runs
 * onTap if it hits this component's own object.
 */
#include "gun/TapEvent.h"

#include "engine/content/Registry.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "gun/GunInputGate.h"

SL_COMPONENT(TapEvent);

void TapEvent::describe(sl::Fields& f) {
    f.field("onTap", onTap);
}

void TapEvent::onFrame() {
    if (!sl::Input::pointerDown() || gunInputBlocked()) return;
    auto hit = sl::Physics::raycastFromScreen(sl::Input::pointerPosition(), 1000);
    if (hit && hit->object == &gameObject()) sl::invoke(onTap);
}
