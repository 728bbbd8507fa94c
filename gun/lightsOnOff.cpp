/*
 * Switches a gun light when a tap lands on this object's collider. onFrame filters the tap against
 * held guns, a busy Shot and the short lockout, then TurnLight changes the glow and the switch
 * together. isOn is the state both follow, and onSetup resets it to off.
 */
#include "gun/lightsOnOff.h"

#include "engine/audio/SoundSource.h"
#include "engine/content/Registry.h"
#include "engine/core/Fields.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "gun/GunInputGate.h"
#include "gun/Lookup.h"
#include "gun/Shot.h"

SL_COMPONENT(lightsOnOff);

void lightsOnOff::describe(sl::Fields& f) {
    f.field("isOn", isOn);
    f.field("button", button);
    f.field("imgLight", imgLight);
    f.field("inverseButton", inverseButton);
    f.field("translate", translate);
    f.field("EndPosT", EndPosT);
    f.field("startPosT", startPosT);
    f.field("disableM", disableM);
}

void lightsOnOff::onCreate() {
    // Hidden here as well as in onSetup, because onSetup returns early in the scene of build index
    // 0 and would leave the glow as the scene had it.
    if (require(imgLight, "imgLight, the light's glow")) imgLight->setActive(false);
}

void lightsOnOff::onSetup() {
    asleep = sl::SceneManager::activeSceneIndex() == 0;
    if (asleep) return;
    if (!require(button, "button, the light's switch") ||
        !require(shot = componentOn<Shot>(partsRoot()), "the parts root with a Shot") ||
        !require(sound = componentOn<sl::SoundSource>(sl::GameObject::find("light sound")),
                 "\"light sound\" with a SoundSource"))
        return;
    isOn = false;
    disableM = false;
    startPosT = button->transform().localPosition();
    imgLight->setActive(false);
}

void lightsOnOff::onFrame() {
    if (asleep || !sl::Input::pointerDown() || GunHold::any()) return;
    auto hit = sl::Physics::raycastFromScreen(sl::Input::pointerPosition(), 100);
    if (!hit || hit->object != &gameObject() || shot->isOptions || disableM) return;
    TurnLight();
    // The 0.4 second lockout outlasts the 0.1 second slide, so a second tap cannot start an
    // opposite slide while the first still moves the switch.
    startTask(DisableClick(0.4f));
}

void lightsOnOff::TurnLight() {
    sl::Transform* t = &button->transform();
    if (translate) {
        // isOn still holds the old state here: an unlit light shows its glow and slides from
        // startPosT to EndPosT, so the flag may flip only afterwards.
        imgLight->setActive(!isOn);
        startTask(isOn ? Translate(t, EndPosT, startPosT, 0.1f)
                       : Translate(t, startPosT, EndPosT, 0.1f));
        isOn = !isOn;
        return;
    }
    isOn = !isOn;
    button->setActive(isOn ? !inverseButton : inverseButton);
    imgLight->setActive(isOn);
    sound->play();
}

sl::FrameTask lightsOnOff::DisableClick(float time) {
    disableM = true;
    co_await sl::seconds(time);
    disableM = false;
}

sl::FrameTask lightsOnOff::Translate(sl::Transform* t, sl::Vec3 from, sl::Vec3 to, float time) {
    co_await sl::interpolate(time, [=](float p) { t->setLocalPosition(sl::lerp(from, to, p)); });
}
