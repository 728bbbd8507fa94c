#include "gun/FirstUseHint.h"

#include <cmath>

#include "engine/content/Registry.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/store/Preferences.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "gun/Lookup.h"
#include "gun/MenuScript.h"
#include "gun/Shot.h"

SL_COMPONENT(FirstUseHint);

namespace {

sl::Preferences& prefs() {
    return sl::Engine::current().preferences();
}

}  // namespace

void FirstUseHint::onSetup() {
    arrow = require(gameObject().getComponent<sl::Image>(), "an Image on its own object");
    rect = require(gameObject().getComponent<sl::RectTransform>(), "a RectTransform");
    shot = require(componentOn<Shot>(partsRoot()), "the parts root with a Shot");
    toggle = require(componentOn<sl::Toggle>(sl::GameObject::find("Hints Toggle")),
                     "the toggle \"Hints Toggle\"");
    if (inert()) return;
    toggle->setIsOnWithoutNotify(prefs().getInt("hints", 1) == 1);
    toggle->onValueChanged.addListener(*this, [](bool on) { prefs().setInt("hints", on ? 1 : 0); });
    arrow->setEnabled(false);
}

std::string FirstUseHint::nextAction() const {
    if (shot->isRevolver) return shot->countt > 0 && shot->hammerPos == 0 ? "cock" : "";
    if (shot->isShotgun) return shot->countt > 0 && !shot->readyToFire ? "pump" : "";
    if (shot->countt == 0) return "reload";
    return !shot->readyToFire && !shot->magOut ? "rack" : "";
}

sl::GameObject* FirstUseHint::partFor(const std::string& action) const {
    // The slide, bolt, pump and the revolver's hammer are each the gun's "slider".
    if (action == "reload") return sl::GameObject::findWithTag("magazin");
    return sl::GameObject::findWithTag("slider");
}

std::string FirstUseHint::doneKey(const std::string& action) const {
    return "hint " + sl::SceneManager::activeSceneName() + " " + action;
}

void FirstUseHint::onAfterFrame() {
    if (inert()) return;
    // While a motion runs or the menu is open the arrow waits, and the hint it showed stays
    // the one to judge when the gun is free again.
    if (shot->isOptions || (MenuScript::instance && MenuScript::instance->isOn)) {
        arrow->setEnabled(false);
        return;
    }
    const std::string next = nextAction();
    // The hinted state went away: the player did it.
    if (!shown.empty() && next != shown) prefs().setInt(doneKey(shown), 1);
    shown = "";
    sl::GameObject* part = next.empty() ? nullptr : partFor(next);
    sl::Camera* camera = sl::Camera::main();
    sl::Canvas* canvas = rect->canvas();
    if (part && camera && canvas && toggle->isOn() && prefs().getInt(doneKey(next)) != 1) {
        shown = next;
        sl::Vec3 at = camera->worldToScreen(part->transform().position());
        sl::Vec2 p = canvas->screenToCanvas({at.x, at.y});
        const float bob = 14.0f * std::sin(static_cast<float>(sl::Time::realTime()) * 6.0f);
        const bool drag = next == "rack";
        arrow->spritePath = drag ? "ui/hint_drag" : "ui/hint_tap";
        // Above a part that is tapped, pointing down; beside the slide, pointing back. The
        // arrow hangs from the canvas's lower left, where screen points count from.
        rect->anchoredPosition =
            drag ? sl::Vec2{p.x + 40 + bob, p.y} : sl::Vec2{p.x, p.y + 90 + bob};
    }
    arrow->setEnabled(!shown.empty());
}
