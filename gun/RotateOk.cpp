/*
 * Moves the gun's trigger with the finger. onCreate works out the rest and pulled poses once;
 * after that onFrame turns a touch that hits the trigger into pull and the end of that touch into
 * letGo, and both start frame tasks that carry the motion on. isTouching links the two, so a
 * release counts only after a pull.
 */
#include "gun/RotateOk.h"

#include "engine/content/Registry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "gun/GunInputGate.h"

SL_COMPONENT(RotateOk);

void RotateOk::describe(sl::Fields& f) {
    f.field("isRotateType", isRotateType);
    f.field("animationValue", animationValue);
    f.field("hasSecondTrigger", hasSecondTrigger);
    f.field("secondTrigger", secondTrigger);
    f.field("secondTriggerRotValue", secondTriggerRotValue);
    f.field("isTouching", isTouching);
    f.field("EndPos", EndPos);
    f.field("startPos", startPos);
}

void RotateOk::onCreate() {
    if (!require(triggerGm = sl::GameObject::findWithTag("tr"), "the trigger (tag \"tr\")")) return;
    if (hasSecondTrigger && !require(secondTrigger, "secondTrigger")) return;
    rotateOkEndFloat = animationValue;
    isTouching = false;
    rotateFrom = sl::Quat::identity();
    // The trigger's place in the scene is taken as its rest, so it must stand unpulled here. With
    // rest x 0.5 and animationValue 0.1 the pulled x is 0.4; for a turning trigger, 14 gives -14
    // degrees about z.
    EndPos = triggerGm->transform().localPosition();
    startPos = {EndPos.x - animationValue, EndPos.y, EndPos.z};
    rotateTo = sl::Quat::euler(0, 0, -animationValue);
    rotateToSecTr = sl::Quat::euler(0, 0, secondTriggerRotValue);
}

void RotateOk::onFrame() {
    if (gunInputBlocked()) return;
    if (sl::Input::pointerDown()) {
        auto hit = sl::Physics::raycastFromScreen(sl::Input::pointerPosition(), 100);
        if (hit && hit->object == triggerGm) {
            isTouching = true;
            pull();
        }
    }
    if (sl::Input::pointerUp() && isTouching) {
        letGo();
        isTouching = false;
    }
}

void RotateOk::pull() {
    sl::Transform& t = triggerGm->transform();
    if (!isRotateType) {
        startTask(Slide(&t, EndPos, startPos, 0.05f));
        return;
    }
    // A slide runs between two fixed positions, but a turn starts from the rotation the trigger
    // has at this moment, which need not be its rest.
    startTask(Turn(&t, t.localRotation(), rotateTo, 0.07f));
    if (hasSecondTrigger) {
        sl::Transform& second = secondTrigger->transform();
        startTask(Turn(&second, second.localRotation(), rotateToSecTr, 0.07f));
    }
}

void RotateOk::letGo() {
    sl::Transform& t = triggerGm->transform();
    if (!isRotateType) {
        startTask(Slide(&t, startPos, EndPos, 0.1f));
        return;
    }
    rotateFrom = t.localRotation();
    startTask(Turn(&t, rotateFrom, sl::Quat::identity(), 0.1f));
    if (hasSecondTrigger) {
        sl::Transform& second = secondTrigger->transform();
        startTask(Turn(&second, second.localRotation(), sl::Quat::identity(), 0.1f));
    }
}

// The turn starts from the trigger's local rotation, the property it interpolates: a world
// start would add the gun's tilt to the trigger for the length of the turn.
sl::FrameTask RotateOk::Turn(sl::Transform* t, sl::Quat from, sl::Quat to, float time) {
    co_await sl::interpolate(time, [=](float p) { t->setLocalRotation(sl::nlerp(from, to, p)); });
    // The pull, the return and the second trigger all end here; letGo sets rotateFrom afresh
    // before using it.
    rotateFrom = sl::Quat::identity();
}

sl::FrameTask RotateOk::Slide(sl::Transform* t, sl::Vec3 from, sl::Vec3 to, float time) {
    co_await sl::interpolate(time, [=](float p) { t->setLocalPosition(sl::lerp(from, to, p)); });
}
