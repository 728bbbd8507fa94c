/*
 * Connects the buttons, toggles and slider of the gun scene to the gun. onSetup first looks up the
 * controls by name and stops if a required one is missing, then collects the gun components, which
 * may be absent, and wire adds the listeners that suit what was found. From then on the listeners
 * do the work, and onFrame only handles the back key. Firing is indirect: the fire button just
 * sets Shot's canFire, which Shot reads in its own frame step.
 */
#include "gun/SetUpButtonsCS.h"

#include "bridges/Host.h"
#include "engine/content/Registry.h"
#include "engine/core/Fields.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/ui/Widgets.h"
#include "flow/LoadingScreen.h"
#include "gun/CameraZoom.h"
#include "gun/FireRate.h"
#include "gun/GunInputGate.h"
#include "gun/Lookup.h"
#include "gun/MenuScript.h"
#include "gun/Reload.h"
#include "gun/Shot.h"
#include "gun/ShotgunAmmo.h"
#include "menus/RewardController.h"

SL_COMPONENT(SetUpButtonsCS);

void SetUpButtonsCS::describe(sl::Fields& f) {
    f.field("sceneName", sceneName);
    f.op("Back", [this] { Back(); });
}

namespace {
template <class T>
T* control(const char* name) {
    return componentOn<T>(sl::GameObject::find(name));
}
}  // namespace

bool SetUpButtonsCS::findControls() {
    // Stores the result and reports a missing one by name. The calls below are chained with || and
    // &&, so the search ends at the first control that is missing and only that one is reported.
    auto need = [this](auto*& slot, auto* found, const char* name, const char* kind) {
        slot = found;
        return require(found, std::string("\"") + name + "\" with a " + kind) != nullptr;
    };
    if (!need(buttonBuild, control<sl::Button>("Build Button"), "Build Button", "Button") ||
        !need(buttonBuildFinish, control<sl::Button>("Finish Button"), "Finish Button", "Button"))
        return false;
    // The menu and the build controller are optional: they are looked up without need, and their
    // users test them for null.
    menuScript = control<MenuScript>("Canvas new");
    sl::GameObject* build = sl::GameObject::find("Build Controller");
    buildController = build ? build->getComponent("BuildController") : nullptr;
    return need(bOptions, control<sl::Button>("Options Button"), "Options Button", "Button") &&
           need(buttonAmmo, control<sl::Toggle>("Unlimited Toggle"), "Unlimited Toggle",
                "Toggle") &&
           need(buttonSlowMotion, control<sl::Slider>("Slider UI"), "Slider UI", "Slider") &&
           need(buttonSmokeEffect, control<sl::Toggle>("Smoke Toggle"), "Smoke Toggle", "Toggle") &&
           need(buttonVibration, control<sl::Toggle>("Vibration Toggle"), "Vibration Toggle",
                "Toggle") &&
           need(buttonFire, control<sl::Button>("Fire Button"), "Fire Button", "Button") &&
           need(buttonReload, control<sl::Button>("Reload Button"), "Reload Button", "Button") &&
           need(buttonBack, control<sl::Button>("Back Button"), "Back Button", "Button") &&
           need(buttonRateFire, control<sl::Button>("Fire Mode Button"), "Fire Mode Button",
                "Button") &&
           need(buttonZoom, control<sl::Button>("Zoom Button"), "Zoom Button", "Button") &&
           need(buttonClose, control<sl::Button>("Close Button"), "Close Button", "Button");
}

void SetUpButtonsCS::onSetup() {
    sceneName = sl::SceneManager::activeSceneName();
    if (!findControls()) return;
    sl::GameObject* parts = partsRoot();
    // Unlike the controls, these components are not required, since guns differ in what they
    // carry. Each one is tested before use, either in wire or inside the listener.
    shot = componentOn<Shot>(parts);
    reload = componentOn<Reload>(parts);
    rateOfFire = componentOn<FireRate>(parts);
    sl::Camera* camera = sl::Camera::main();
    cameraZoom = camera ? camera->gameObject().getComponent<CameraZoom>() : nullptr;
    wire();
}

namespace {
// The host's tap notice.
void wuchu() {
    host::wuchu();
}
// An option changed in the menu; a change made while it is closed (at setup) is no tap.
void optionTapped() {
    if (MenuScript::instance && MenuScript::instance->isOn) wuchu();
}
}  // namespace

void SetUpButtonsCS::wire() {
    // The reload button has one job per kind of gun: the magazine, nothing for a revolver, or the
    // shotgun's shells. The order matters, as a gun with a Reload component never gets to the
    // later cases.
    if (reload) {
        buttonReload->onClick.addListener(*this, [this] { reload->magazineClick(); });
    } else if (shot && shot->isRevolver) {
        // The revolver reloads through its cylinder; a button that does nothing misleads.
        buttonReload->gameObject().setActive(false);
    } else if (auto* shells = control<ShotgunAmmo>("shotgun ammo")) {
        buttonReload->onClick.addListener(*shells, [shells] { shells->TestAnimClone(); });
    }
    if (cameraZoom) buttonZoom->onClick.addListener(*this, [this] { cameraZoom->mZoom(); });
    if (shot) {
        // The option setters read the controls themselves.
        buttonAmmo->onValueChanged.addListener(*this, [this](bool) {
            shot->SetOptionAmmo();
            optionTapped();
        });
        buttonSlowMotion->onValueChanged.addListener(*this, [this](float) {
            shot->SetTime();
            optionTapped();
        });
        buttonSmokeEffect->onValueChanged.addListener(*this, [this](bool) {
            shot->SetOptionSmoke();
            optionTapped();
        });
        buttonVibration->onValueChanged.addListener(*this, [this](bool) {
            shot->SetOptionVibrate();
            optionTapped();
        });
    }
    // The scene object decides whether the mode button is shown; the FireRate component is tested
    // only when the button is pressed.
    if (sl::GameObject::find("rate_of_fire")) {
        buttonRateFire->onClick.addListener(*this, [this] {
            if (rateOfFire) rateOfFire->SetModeClick();
        });
    } else {
        buttonRateFire->gameObject().setActive(false);
    }
    if (menuScript) {
        // Options and Close share one toggle, so either button opens a closed menu and closes an
        // open one. The two build buttons work the same way.
        bOptions->onClick.addListener(*this, [this] { menuScript->ShowHideMenu(); });
        buttonClose->onClick.addListener(*this, [this] { menuScript->ShowHideMenu(); });
        auto showHideBuild = [this] {
            // The build controller is held as a plain component, so its action is called by name.
            if (buildController) buildController->call("ShowHideBuild");
        };
        buttonBuild->onClick.addListener(*this, showHideBuild);
        buttonBuildFinish->onClick.addListener(*this, showHideBuild);
    }
    // Added before the fire button's EventTrigger is checked, so the way out of the scene works
    // even when that check fails.
    buttonBack->onClick.addListener(*this, [this] { Back(); });
    auto* trigger = buttonFire->gameObject().getComponentInParent<sl::EventTrigger>();
    if (!require(trigger, "an EventTrigger on \"Fire Button\" or above it")) return;
    // Firing needs the press and the release separately, which a click does not give. While
    // canFire stays true Shot tries to fire every frame, and in mode 2 it clears the flag itself
    // after one shot.
    trigger->pointerDown.addListener(*this, [this] {
        if (shot) shot->canFire = true;
        wuchu();
    });
    trigger->pointerUp.addListener(*this, [this] {
        if (shot) shot->canFire = false;
    });
}

void SetUpButtonsCS::onFrame() {
    // Developer mode keeps Escape for the builder's own shortcut.
    if (!sl::Input::keyDown(sl::Key::Escape) || sl::Application::isEditor()) return;
    // A screen holding the gun (its field strip, its info panel) closes on the back key itself.
    if (GunHold::any()) return;
    // An open menu takes the key first, so one press either closes the menu or leaves the scene,
    // not both.
    if (menuScript && menuScript->isOn) {
        menuScript->ShowHideMenu();
    } else if (!leaving && buttonBack->interactable &&
               buttonBack->gameObject().activeInHierarchy()) {
        leaving = true;  // a second press while the load runs would start another
        // Going through the button's own event gives the key the same effect as a tap on Back, and
        // the tests above keep it from acting while the button is hidden or disabled.
        buttonBack->onClick.invoke();
    }
}

void SetUpButtonsCS::Back() {
    // The loading screen goes up before the load is started, so that it covers the change of
    // scene.
    LoadingScreen::show();
    sl::SceneManager::loadAsync(0);
    RewardController::ReportGunSelection();
}
