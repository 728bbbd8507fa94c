/*
 * Steps a gun's fire-mode lever on a tap and keeps four things in line: the lever's angle, the
 * gun's modeOfFire, the button's text and the slider's static travel limit. A tap on the lever's
 * collider and the SetModeClick operation both end in SetMode, provided isDisabled is down. The
 * turning task holds that flag up, so one step finishes before the next begins. Setup must have
 * run first, since it finds the parts and records the full travel.
 */
#include "gun/FireRate.h"

#include "bridges/Host.h"
#include "engine/audio/SoundSource.h"
#include "engine/content/Registry.h"
#include "engine/core/Fields.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Widgets.h"
#include "gun/GunInputGate.h"
#include "gun/Lookup.h"
#include "gun/Repertir.h"
#include "gun/Shot.h"
#include "menus/LocalizationManager.h"

SL_COMPONENT(FireRate);

namespace {
std::string label(const char* key) {
    return LocalizationManager::GetInstance().text(key);
}

// Any value other than 3 or 2 reads as locked.
const char* modeKey(int modeOfFire) {
    if (modeOfFire == 3) return "fire auto";
    if (modeOfFire == 2) return "fire semi";
    return "fire locked";
}
}  // namespace

void FireRate::describe(sl::Fields& f) {
    f.field("numberOfPos", numberOfPos);
    f.field("pos1", pos1);
    f.field("pos2", pos2);
    f.field("pos3", pos3);
    f.field("mode", mode);
    f.field("setMode", setMode);
    f.field("isDisabled", isDisabled);
    f.field("sceneName", sceneName);
    f.op("SetModeClick", [this] { SetModeClick(); });
}

void FireRate::onCreate() {
    instance = this;
}

// Cleared only while it still points here, so a selector that has registered since keeps its
// place.
void FireRate::onDestroy() {
    if (instance == this) instance = nullptr;
}

void FireRate::onSetup() {
    sceneName = sl::SceneManager::activeSceneName();
    sl::GameObject* parts = partsRoot();
    if (!require(rateOfFireGm = sl::GameObject::find("rate_of_fire"),
                 "the lever \"rate_of_fire\"") ||
        !require(sound = componentOn<sl::SoundSource>(sl::GameObject::find("rate of fire")),
                 "\"rate of fire\" with a SoundSource") ||
        !require(slider = componentOn<Repertir>(parts), "the parts root with a Repertir") ||
        !require(shot = componentOn<Shot>(parts), "the parts root with a Shot"))
        return;
    sl::GameObject* button = sl::GameObject::find("Fire Mode Button");
    if (!require(fireModeText = button ? button->getComponentInChildren<sl::Text>() : nullptr,
                 "\"Fire Mode Button\" with a Text label"))
        return;
    isDisabled = false;
    // The lever starts at its highest mode: 2 is unlocked on a two-position lever, 3 is automatic
    // on a three-position one. Both stand at pos1.
    mode = numberOfPos;
    mhorizontalLimit = slider->horizontalLimitSet;
    setMode = shot->SetModeOfFire;
    if (mode == 2 || mode == 3)
        rateOfFireGm->transform().setLocalRotation(sl::Quat::euler(0, 0, pos1));
    // The firing controller may take its starting mode after this setup: name that mode.
    fireModeText->text = label(modeKey(shot->SetModeOfFire));
}

void FireRate::onFrame() {
    if (gunInputBlocked() || !sl::Input::pointerDown()) return;
    sl::Camera* camera = sl::Camera::main();
    if (!camera) return;
    sl::Vec2 screen = sl::Input::pointerPosition();
    sl::Vec3 world = camera->screenToWorld({screen.x, screen.y, 10});
    sl::BoxCollider2D* hit = sl::BoxCollider2D::overlapPoint(world.xy());
    // The collider found must belong to the lever object itself; one on a child or on a part in
    // front does not count.
    if (hit && &hit->gameObject() == rateOfFireGm && !isDisabled) SetMode();
}

void FireRate::SetModeClick() {
    if (!isDisabled) SetMode();
}

// Does not look at isDisabled itself, so callers must check it first.
void FireRate::SetMode() {
    sound->play();
    if (numberOfPos == 2) {
        // With two positions, mode 2 means "not locked" rather than semi-automatic: leaving locked
        // gives the gun setMode, so an automatic gun gets modeOfFire 3 while mode is 2.
        if (mode == 2) {
            mode = 1;
            shot->modeOfFire = 1;
            // Taken from the recorded full travel, not from the current limit, so repeated locking
            // cannot shrink it: a travel of 2 becomes 1, then 2 again.
            Repertir::horizontalLimit = mhorizontalLimit * 0.5f;
            turnLever(pos2);
            fireModeText->text = label("fire locked");
        } else {
            turnLever(pos1);
            mode = 2;
            Repertir::horizontalLimit = mhorizontalLimit;
            shot->modeOfFire = setMode;
            if (setMode == 3) fireModeText->text = label("fire auto");
            if (setMode == 2) fireModeText->text = label("fire semi");
        }
    } else if (numberOfPos == 3) {
        // Three positions cycle 3, 2, 1 and back to 3, and here mode always equals the modeOfFire
        // written to the gun.
        if (mode == 3) {
            Repertir::horizontalLimit = mhorizontalLimit;
            turnLever(pos2);
            fireModeText->text = label("fire semi");
            mode = 2;
            shot->modeOfFire = 2;
        } else if (mode == 2) {
            turnLever(pos3);
            mode = 1;
            fireModeText->text = label("fire locked lever");
            Repertir::horizontalLimit = mhorizontalLimit * 0.5f;
            shot->modeOfFire = 1;
        } else if (mode == 1) {
            turnLever(pos1);
            mode = 3;
            Repertir::horizontalLimit = mhorizontalLimit;
            shot->modeOfFire = 3;
            fireModeText->text = label("fire auto");
        }
    }
    host::wuchu();
}

void FireRate::showMode(bool stockFolded) {
    // Setup finds the gun before it looks up this label, so a label that is set also means shot is
    // set.
    if (fireModeText)
        fireModeText->text = label(stockFolded ? "fire folded" : modeKey(shot->modeOfFire));
}

// Starts from wherever the lever stands now, so the caller gives only the target angle.
void FireRate::turnLever(float degrees) {
    rotateFrom = rateOfFireGm->transform().rotation();
    rotateTo = sl::Quat::euler(0, 0, degrees);
    startTask(RotateObject(&rateOfFireGm->transform(), rotateFrom, rotateTo, 0.2f));
}

sl::FrameTask FireRate::RotateObject(sl::Transform* t, sl::Quat from, sl::Quat to, float time) {
    // Taps during the 0.2 seconds of the turn are dropped, not queued; the flag falls only once
    // the interpolation has ended.
    isDisabled = true;
    co_await sl::interpolate(time, [=](float p) { t->setRotation(sl::nlerp(from, to, p)); });
    isDisabled = false;
}
