/*
 * Runs the magazine change as timed tasks. A tap, a button or a script call leads to
 * changeMagazine, which first offers it to the jam and otherwise starts FinalReloadCor. That task
 * moves the magazine, tilts the gun, refills the shot and sets the action's flags, while shorter
 * tasks animate the parts beside it. MagazineOutCor and MagazineInCor do half a change each. The
 * flag isReloading keeps further taps out during all three, and the shot's isOptions is raised for
 * part of the full change.
 */
#include "gun/Reload.h"

#include "bridges/Host.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/anim/StateMachine.h"
#include "engine/audio/SoundSource.h"
#include "engine/content/Registry.h"
#include "engine/core/Fields.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Widgets.h"
#include "gun/GunInputGate.h"
#include "gun/Lookup.h"
#include "gun/Malfunction.h"
#include "gun/PadRumble.h"
#include "gun/Repertir.h"
#include "gun/Shot.h"

SL_COMPONENT(Reload);

void Reload::Typez::describe(sl::Fields& f) {
    f.field("gm", gm);
    f.field("rotate", rotate);
    f.field("animationValue", animationValue);
    f.field("translate", translate);
    f.field("EndPosT", EndPosT);
    f.field("startPosT", startPosT);
    f.field("scale", scale);
    f.field("scaleValue", scaleValue);
    f.field("OnOff", OnOff);
    f.field("onOffValue", onOffValue);
    f.field("InverseOnOff", InverseOnOff);
}

void Reload::describe(sl::Fields& f) {
    f.record("setttings", setttings);
    f.field("dodatnaRotacija", dodatnaRotacija);
    f.field("isReloading", isReloading);
    f.field("imePuske", imePuske);
    f.op("magazineClick", [this] { magazineClick(); });
    f.op("FinalReload", [this] { FinalReload(); });
    f.op("DisableTouch", [this](const std::string& on) { DisableTouch(on == "true"); });
    f.op("CheckForCount", [this] { CheckForCount(); });
    f.op("SetActive", [this] { SetActive(); });
    f.op("PlaySoundOut", [this] { PlaySoundOut(); });
    f.op("PlaySoundIn", [this] { PlaySoundIn(); });
    f.task("FinalReloadCor", [this] { return FinalReloadCor(); });
}

void Reload::onSetup() {
    magazine = sl::GameObject::findWithTag("magazin");
    if (!require(anim = componentOn<sl::ClipPlayer>(magazine),
                 "a magazine (tag \"magazin\") with a ClipPlayer"))
        return;
    // These objects are only checked for here; no pointer to them is kept.
    for (const char* tag : {"slider", "rate of fire", "tr"})
        if (!require(sl::GameObject::findWithTag(tag),
                     std::string("an object tagged \"") + tag + "\""))
            return;
    // Each test also stores the pointer it finds, and the chain stops at the first one missing, so
    // the pointers after it stay unset.
    if (!require(
            reloadAnimatior = componentOn<sl::StateMachine>(sl::GameObject::find("Reload Button")),
            "\"Reload Button\" with a StateMachine") ||
        !require(fireButton = componentOn<sl::Button>(sl::GameObject::find("Fire Button")),
                 "\"Fire Button\" with a Button") ||
        !require(pivotGm = sl::GameObject::find("pivot"), "\"pivot\""))
        return;
    imePuske = sl::SceneManager::activeSceneName();
    sl::GameObject* parts = partsRoot();
    if (!require(shot = componentOn<Shot>(parts), "the parts root with a Shot") ||
        !require(repertir = componentOn<Repertir>(parts), "the parts root with a Repertir") ||
        !require(MagSoundIn = componentOn<sl::SoundSource>(sl::GameObject::find("sounds/mag in")),
                 "\"sounds/mag in\" with a SoundSource") ||
        !require(MagSoundOut = componentOn<sl::SoundSource>(sl::GameObject::find("sounds/mag out")),
                 "\"sounds/mag out\" with a SoundSource") ||
        !require(magBullet = sl::GameObject::findWithTag("magazin bullet"),
                 "an object tagged \"magazin bullet\"") ||
        !require(dugme = sl::GameObject::find("mag button"), "\"mag button\""))
        return;
    if ((setttings.rotate || setttings.scale || setttings.OnOff) &&
        !require(setttings.gm, "setttings.gm, the part its animation moves"))
        return;
    // The blink task uses this renderer without a test of its own, so it must be present whenever
    // OnOff is set.
    if (setttings.OnOff && !require(setttings.gm->getComponent<sl::SpriteRenderer>(),
                                    "a SpriteRenderer on setttings.gm to blink"))
        return;
    rotateTo = UpEndRotation = rotateFrom = sl::Quat::identity();
    setttings.onOffValue = false;
    isReloading = false;
    // The button's place in the scene replaces any startPosT from the scene file, so a press
    // returns it to where it stood at setup.
    setttings.startPosT = dugme->transform().localPosition();
    // Set last, after all the checks, so instance points only to a changer whose setup ran to its
    // end.
    instance = this;
}

void Reload::onDestroy() {
    if (instance == this) instance = nullptr;
}

void Reload::onFrame() {
    if (gunInputBlocked() || shot->isOptions || isReloading || !sl::Input::pointerDown()) return;
    sl::Camera* camera = sl::Camera::main();
    if (!camera) return;
    sl::Vec2 screen = sl::Input::pointerPosition();
    sl::Vec3 world = camera->screenToWorld({screen.x, screen.y, 10});
    sl::BoxCollider2D* hit = sl::BoxCollider2D::overlapPoint(world.xy());
    if (hit && (&hit->gameObject() == magazine || &hit->gameObject() == dugme)) changeMagazine();
}

// Turned away during a change, unlike FinalReload, which goes on to changeMagazine without looking
// at isReloading.
void Reload::magazineClick() {
    if (isReloading) return;
    changeMagazine();
    host::wuchu();
}

void Reload::FinalReload() {
    changeMagazine();
}

void Reload::changeMagazine() {
    // A jam takes the tap for its own clearing: the magazine is seated, or comes out or goes
    // back in by itself.
    if (Malfunction::instance && Malfunction::instance->takesMagazineTap()) return;
    startTask(FinalReloadCor());
}

// Writes the same flag the change tasks use, so while it is true both onFrame and magazineClick
// ignore taps.
void Reload::DisableTouch(bool setBool) {
    isReloading = setBool;
}

// Acts only when the count is 0: the round drawn on the magazine is hidden. With rounds left, both
// the picture and the action's flag stay as they are.
void Reload::CheckForCount() {
    if (shot->countt != 0) return;
    magBullet->setActive(false);
    repertir->firstTimeRep = false;
}

void Reload::SetActive() {
    magBullet->setActive(true);
}

void Reload::PlaySoundOut() {
    MagSoundOut->play();
}

void Reload::PlaySoundIn() {
    MagSoundIn->play();
    rumbleTick();
}

// Starts from the rotation the pivot has now, so a tilt carries on from wherever the one before it
// ended.
void Reload::turnPivot(sl::Quat to, float time) {
    UpEndRotation = to;
    startTask(RotateObject(&pivotGm->transform(), pivotGm->transform().rotation(), to, time));
}

// Takes 2 seconds in four waits: 0.5, 0.3, 0.5 and 0.7. The tilts and the button's animation are
// started as separate tasks, so they run during these waits and do not lengthen them.
sl::FrameTask Reload::FinalReloadCor() {
    // Magazine out.
    isReloading = true;
    MagSoundOut->play();
    anim->play(imePuske + "SanzerOut");
    // Must come before the refill, while the count is still that of the old magazine. SetActive
    // shows the round again as the new magazine goes in.
    CheckForCount();
    shot->setMagazineOut(true);
    shot->isOptions = true;
    // A gun with a round chambered keeps it and does not tilt down.
    if (!shot->readyToFire) turnPivot(sl::Quat::euler(0, 0, -0.5f * dodatnaRotacija), 0.2f);
    startTask(SettingsAnim());
    co_await sl::seconds(0.5);

    // Magazine in.
    anim->play(imePuske + "SanzerIn");
    SetActive();
    // With dodatnaRotacija at 10 an empty gun tilts to -5 degrees, then to 10, then back to 0; one
    // with a round chambered goes straight to 10.
    turnPivot(sl::Quat::euler(0, 0, dodatnaRotacija), 0.3f);
    co_await sl::seconds(0.3);

    shot->refill();
    turnPivot(sl::Quat::identity(), 0.2f);
    reloadAnimatior->setBool("ShowReloadButton", false);
    // With a round already chambered the gun can fire without a pull of the action, so the button
    // is enabled here.
    if (shot->readyToFire) fireButton->interactable = true;
    startTask(SettingsAnim());
    co_await sl::seconds(0.5);

    shot->setMagazineOut(false);
    if (shot->countt == 0 || !shot->readyToFire) {
        // The chamber is empty: the next pull ejects nothing and chambers a round.
        repertir->firstTimeRep = false;
        repertir->PrviReload = false;
    }
    // Lifted 0.7 seconds before isReloading, so a second magazine change stays shut out until the
    // task ends.
    shot->isOptions = false;
    MagSoundIn->play();
    co_await sl::seconds(0.7);

    shot->refill();
    // With autoReload on, an empty chamber has the action worked from here instead of waiting for
    // the player.
    if (!shot->readyToFire && shot->autoReload) repertir->ClickDetectTarget();
    isReloading = false;
}

// Takes the magazine out and leaves it out: setMagazineOut stays true after the task, until
// MagazineInCor or a full change resets it. There is no refill and no tilt.
sl::FrameTask Reload::MagazineOutCor() {
    isReloading = true;
    MagSoundOut->play();
    anim->play(imePuske + "SanzerOut");
    shot->setMagazineOut(true);
    co_await sl::seconds(0.5);
    isReloading = false;
}

// Puts the magazine back without calling refill, so this task adds no rounds by itself.
sl::FrameTask Reload::MagazineInCor() {
    isReloading = true;
    anim->play(imePuske + "SanzerIn");
    SetActive();
    co_await sl::seconds(0.3);
    shot->setMagazineOut(false);
    // The chamber was cleared with the magazine out: the next pull only chambers.
    repertir->firstTimeRep = false;
    repertir->PrviReload = false;
    MagSoundIn->play();
    isReloading = false;
}

// The two rotations are passed by reference, so play updates this component's members and the next
// call starts from what the last one left.
sl::FrameTask Reload::SettingsAnim() {
    return setttings.play(*this, &dugme->transform(), 0.2f, rotateFrom, rotateTo);
}

sl::FrameTask Reload::Typez::turn(sl::Transform* t, sl::Quat from, sl::Quat to, float time) {
    co_await sl::interpolate(time, [=](float p) { t->setRotation(sl::nlerp(from, to, p)); });
}

sl::FrameTask Reload::Typez::move(sl::Transform* t, sl::Vec3 from, sl::Vec3 to, float time) {
    co_await sl::interpolate(time, [=](float p) { t->setLocalPosition(sl::lerp(from, to, p)); });
}

namespace {

// With inverse false the sprite is hidden for the given time and then shown; with inverse true it
// is shown and then hidden.
sl::FrameTask blink(sl::SpriteRenderer* sprite, bool inverse, float time) {
    sprite->setEnabled(inverse);
    co_await sl::seconds(time);
    sprite->setEnabled(!inverse);
}

}  // namespace

// Runs the enabled effects in order. Turning waits 0.4 seconds and the button's press 0.2, so with
// both on the scale and blink come after 0.6 seconds, before FinalReloadCor starts its second play
// at 0.8. The last move and the blink are separate tasks that may still run when this one ends.
// The references must outlive the task.
sl::FrameTask Reload::Typez::play(sl::Component& owner, sl::Transform* pressed, float blinkTime,
                                  sl::Quat& rotateFrom, sl::Quat& rotateTo,
                                  std::function<void()> beforeBlink) {
    if (rotate) {
        rotateTo = sl::Quat::euler(0, 0, -animationValue);
        owner.startTask(turn(&gm->transform(), rotateFrom, rotateTo, 0.1f));
        co_await sl::seconds(0.4);
        // Reads the angle the part really reached, so the turn back begins there without a jump.
        rotateFrom = gm->transform().rotation();
        rotateTo = sl::Quat::identity();
        owner.startTask(turn(&gm->transform(), rotateFrom, rotateTo, 0.1f));
    }
    if (translate) {
        owner.startTask(move(pressed, startPosT, EndPosT, 0.1f));
        co_await sl::seconds(0.2);
        owner.startTask(move(pressed, EndPosT, startPosT, 0.1f));
    }
    if (scale) {
        // The flag flips at each play. It is false after setup, so the first play gives size 1 and
        // the second gives scaleValue.
        gm->transform().setLocalScale(onOffValue ? sl::Vec3{scaleValue, scaleValue, 1}
                                                 : sl::Vec3{1, 1, 1});
        onOffValue = !onOffValue;
    }
    // An optional hook for the caller, skipped when none is passed, as in SettingsAnim.
    if (beforeBlink) beforeBlink();
    if (OnOff)
        owner.startTask(blink(gm->getComponent<sl::SpriteRenderer>(), InverseOnOff, blinkTime));
}

sl::FrameTask Reload::RotateObject(sl::Transform* t, sl::Quat from, sl::Quat to, float time) {
    return Typez::turn(t, from, to, time);
}
