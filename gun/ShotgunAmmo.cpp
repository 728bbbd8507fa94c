/*
 * Loads the shotgun one shell per tap: it checks the pump and the round count, adds the round to
 * Shot, then plays a throwaway animated copy of the shell at the loading point. onSetup has to
 * find Shot, Repertir and the pump first, because the later methods read them. The flag delay
 * spaces the loads: a load clears it and a timed task sets it again.
 */
#include "gun/ShotgunAmmo.h"

#include "engine/anim/ClipPlayer.h"
#include "engine/audio/SoundSource.h"
#include "engine/content/Registry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Widgets.h"
#include "gun/Lookup.h"
#include "gun/Repertir.h"
#include "gun/Shot.h"

SL_COMPONENT(ShotgunAmmo);

void ShotgunAmmo::describe(sl::Fields& f) {
    f.field("point", point);
    f.field("shellTemplate", shellTemplate);
    f.field("waitForSoundToPlay", waitForSoundToPlay);
    f.field("delay", delay);
    f.field("sceneName", sceneName);
    f.op("TestAnimClone", [this] { TestAnimClone(); });
}

void ShotgunAmmo::onCreate() {
    instance = this;
}

void ShotgunAmmo::onDestroy() {
    if (instance == this) instance = nullptr;
}

void ShotgunAmmo::onSetup() {
    delay = true;
    sceneName = sl::SceneManager::activeSceneName();
    sl::GameObject* parts = partsRoot();
    if (!require(point, "point, where a loaded shell shows") ||
        !require(shot = componentOn<Shot>(parts), "the parts root with a Shot") ||
        !require(slider = componentOn<Repertir>(parts), "the parts root with a Repertir") ||
        !require(sliderGm = sl::GameObject::findWithTag("slider"), "the pump (tag \"slider\")") ||
        !require(reloadButton = componentOn<sl::Button>(sl::GameObject::find("Reload Button")),
                 "\"Reload Button\" with a Button") ||
        !require(shellInSound = componentOn<sl::SoundSource>(sl::GameObject::find("shell in")),
                 "\"shell in\" with a SoundSource"))
        return;
}

bool ShotgunAmmo::pumpClosed() const {
    // The comparison is exact: the pump counts as closed only when its x is RepOffSetX itself, so
    // a pump resting a hair away still blocks loading.
    return sliderGm->transform().localPosition().x == slider->RepOffSetX;
}

void ShotgunAmmo::onPhysicsStep() {
    reloadButton->interactable = pumpClosed();
}

void ShotgunAmmo::TestAnimClone() {
    if (inert() || !pumpClosed()) return;
    if (shot->countt == shot->Count || !delay) return;
    if (shot->countt == 0) {
        // A shell in an empty tube has to be pumped into the chamber.
        shot->readyToFire = false;
        if (Repertir::instance) Repertir::instance->firstTimeRep = false;
    }
    delay = false;
    shot->addRound();
    // The round is already counted here, so a missing copy costs only the picture; the one-second
    // wait and the sound still follow.
    if (sl::GameObject* shell = copyShell()) {
        shell->transform().setPosition(point->position());
        shell->transform().setRotation(point->rotation());
        if (auto* clips = shell->getComponent<sl::ClipPlayer>()) clips->play("shotgun ammo in");
        startTask(RemoveShell(shell->id()));
    }
    startTask(ReleaseDelay());
    shellInSound->playDelayed(waitForSoundToPlay);
    // With Count 8 and 7 rounds left, this load makes 8, and further taps return early until a
    // round is spent.
    if (shot->countt == shot->Count) shot->HideReloadButtonAnimator();
}

// A copy of the shell prefab at the scene root.
sl::GameObject* ShotgunAmmo::copyShell() {
    return sl::Engine::current().instantiate(shellTemplate);
}

sl::FrameTask ShotgunAmmo::ReleaseDelay() {
    co_await sl::seconds(1);
    delay = true;
}

sl::FrameTask ShotgunAmmo::RemoveShell(sl::ObjectId shell) {
    co_await sl::seconds(4.03);
    // The task holds an id rather than a pointer, because the copy may be gone before the wait
    // ends.
    if (sl::GameObject* o = shell.get()) sl::SceneManager::destroy(*o);
}
