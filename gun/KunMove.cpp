/*
 * Turns a tap on the component's own object into the part's next step. onFrame filters the tap; a
 * sprite stock then runs only its animation, while other parts also move item1 and lock taps for
 * 0.6 seconds. The animation is handed stepSpriteStock as a callback, which acts for sprite stocks
 * alone: it sets the animator's bool and can change the gun's slide limit and fire mode.
 */
#include "gun/KunMove.h"

#include "engine/anim/StateMachine.h"
#include "engine/audio/SoundSource.h"
#include "engine/content/Registry.h"
#include "engine/core/Fields.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "gun/FireRate.h"
#include "gun/GunInputGate.h"
#include "gun/Lookup.h"
#include "gun/Repertir.h"
#include "gun/Shot.h"

SL_COMPONENT(KunMove);

void KunMove::Type::describe(sl::Fields& f) {
    Reload::Typez::describe(f);
    f.field("isSprite", isSprite);
}

void KunMove::ItemRotaionValues::describe(sl::Fields& f) {
    f.field("startRotZ", startRotZ);
    f.field("endRotZ", endRotZ);
    f.field("affectFireing", affectFireing);
}

void KunMove::describe(sl::Fields& f) {
    f.field("item1", item1);
    f.field("startPos1", startPos1);
    f.field("middlePos", middlePos);
    f.field("endPos1", endPos1);
    f.field("isOn1", isOn1);
    f.field("isRotationType", isRotationType);
    f.record("setttings", setttings);
    f.record("rotation", rotation);
    f.field("currentPosMove", currentPosMove);
    f.field("currentPosRotate", currentPosRotate);
    f.field("disableM", disableM);
    f.field("lastModeOfFire", lastModeOfFire);
}

void KunMove::onSetup() {
    sl::GameObject* parts = partsRoot();
    Type& s = setttings;
    if (!require(shot = componentOn<Shot>(parts), "the parts root with a Shot") ||
        !require(repertir = componentOn<Repertir>(parts), "the parts root with a Repertir") ||
        !require(kundakOpenAudio =
                     componentOn<sl::SoundSource>(sl::GameObject::find("sounds/kundak open")),
                 "\"sounds/kundak open\" with a SoundSource") ||
        !require(kundakCloseAudio =
                     componentOn<sl::SoundSource>(sl::GameObject::find("sounds/kundak close")),
                 "\"sounds/kundak close\" with a SoundSource"))
        return;
    s.kunAnimator = gameObject().getComponent<sl::StateMachine>();
    // item1 is needed wherever stepToNextPosition can run: for a part that is no sprite, and for a
    // sprite stock with isOn1. The order of the tests counts: OnOff is among the reasons to
    // require gm, so the last test looks for a renderer only on a gm that exists.
    if (((!s.isSprite || isOn1) && !require(item1, "item1, the part it moves")) ||
        (s.isSprite && !require(s.kunAnimator, "a StateMachine (\"kundak\") on its own object")) ||
        ((s.rotate || s.translate || s.scale || s.OnOff) &&
         !require(s.gm, "setttings.gm, the part its animation moves")) ||
        (s.OnOff && !require(s.gm->getComponent<sl::SpriteRenderer>(),
                             "a SpriteRenderer on setttings.gm to blink")))
        return;
    rotateFrom = sl::Quat::identity();
    if (isRotationType) {
        rotation.StartRot = sl::Quat::euler(0, 0, rotation.startRotZ);
        rotation.EndRot = sl::Quat::euler(0, 0, rotation.endRotZ);
    }
    // Gives the restoring half of stepSpriteStock a mode to put back even if it runs before one
    // was saved there.
    lastModeOfFire = shot->modeOfFire;
    mhorizontalLimit = repertir->horizontalLimitSet;
    if (isOn1) {
        // Positions read from the data are dropped, so the silent first step leaves from the
        // start: a sliding part goes to middlePos, a turning part to EndRot, each then at position
        // 1.
        currentPosMove = currentPosRotate = 0;
        stepToNextPosition(false);
    }
}

void KunMove::onFrame() {
    if (!sl::Input::pointerDown() || GunHold::any()) return;
    auto hit = sl::Physics::raycastFromScreen(sl::Input::pointerPosition(), 1000);
    if (!hit || hit->object != &gameObject() || shot->isOptions || disableM) return;
    if (setttings.isSprite)
        startTask(Animate());
    else
        stepToNextPosition(true);
}

void KunMove::stepToNextPosition(bool withSound) {
    startTask(Animate());
    // The 0.6 second lock outlasts the longest move below, 0.3 seconds, so a tap cannot start a
    // second move while the first is under way.
    startTask(DisableClick());
    sl::Transform* t = &item1->transform();
    if (isRotationType) {
        bool closing = currentPosRotate == 0;
        startTask(closing ? Rotate(t, rotation.StartRot, rotation.EndRot, 0.3f)
                          : Rotate(t, rotation.EndRot, rotation.StartRot, 0.3f));
        currentPosRotate = closing ? 1 : 0;
        if (withSound) (closing ? kundakCloseAudio : kundakOpenAudio)->play();
        return;
    }
    // The index names the stop being moved to and changes as the move starts, so position() runs
    // ahead of the part. Three taps go from 0 to 1, 2 and back to 0, the last straight from
    // endPos1 to startPos1.
    if (currentPosMove == 0) {
        startTask(MoveObject(t, startPos1, middlePos, 0.3f));
        currentPosMove = 1;
    } else if (currentPosMove == 1) {
        startTask(MoveObject(t, middlePos, endPos1, 0.2f));
        currentPosMove = 2;
    } else {
        startTask(MoveObject(t, endPos1, startPos1, 0.3f));
        currentPosMove = 0;
    }
}

sl::FrameTask KunMove::Animate() {
    // The record names no object for the press; the part of the animation moves out and back.
    return setttings.play(*this, setttings.gm ? &setttings.gm->transform() : nullptr, 0.4f,
                          rotateFrom, rotateTo, [this] { stepSpriteStock(); });
}

void KunMove::stepSpriteStock() {
    Type& s = setttings;
    if (!s.isSprite) return;
    if (s.onOffValue) {
        s.kunAnimator->setBool("kundak", true);
        if (rotation.affectFireing) {
            // The quarter is taken from the stored full travel, not from the present limit: a
            // travel of 2 becomes 0.5, and shortening again still gives 0.5, not 0.125.
            Repertir::horizontalLimit = mhorizontalLimit * 0.25f;
            // Saved before the next line overwrites it; in the other order the restoring half
            // would put back 1.
            lastModeOfFire = shot->modeOfFire;
            shot->modeOfFire = 1;
            if (FireRate::instance) FireRate::instance->showMode(true);
        }
    } else {
        Repertir::horizontalLimit = mhorizontalLimit;
        s.kunAnimator->setBool("kundak", false);
        shot->modeOfFire = lastModeOfFire;
        if (rotation.affectFireing && FireRate::instance) FireRate::instance->showMode();
    }
    // The flip makes successive runs alternate between the two halves.
    s.onOffValue = !s.onOffValue;
}

sl::FrameTask KunMove::DisableClick() {
    disableM = true;
    co_await sl::seconds(0.6);
    disableM = false;
}

sl::FrameTask KunMove::MoveObject(sl::Transform* t, sl::Vec3 from, sl::Vec3 to, float time) {
    return Reload::Typez::move(t, from, to, time);
}

sl::FrameTask KunMove::Rotate(sl::Transform* t, sl::Quat from, sl::Quat to, float time) {
    return Reload::Typez::turn(t, from, to, time);
}
