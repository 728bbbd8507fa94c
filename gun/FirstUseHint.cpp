#include "gun/FirstUseHint.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/content/Registry.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/store/Preferences.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "gun/GunFacing.h"
#include "gun/Lookup.h"
#include "gun/Malfunction.h"
#include "gun/MenuScript.h"
#include "gun/Shot.h"

SL_COMPONENT(FirstUseHint);

namespace {

sl::Preferences& prefs() {
    return sl::Engine::current().preferences();
}

// The slide, bolt and pump are dragged; everything else is tapped.
std::string arrowFor(const std::string& action) {
    return action == "rack" ? "ui/hint_drag" : "ui/hint_tap";
}

}  // namespace

void FirstUseHint::onSetup() {
    arrow = require(gameObject().getComponent<sl::Image>(), "an Image on its own object");
    rect = require(gameObject().getComponent<sl::RectTransform>(), "a RectTransform");
    shot = require(componentOn<Shot>(partsRoot()), "the parts root with a Shot");
    toggle = require(componentOn<sl::Toggle>(sl::GameObject::find("Hints Toggle")),
                     "the toggle \"Hints Toggle\"");
    if (inert()) return;
    // The shotgun's tube loads from the reload button (the revolver has none).
    if (shot->isShotgun) {
        sl::GameObject* reload = sl::GameObject::find("Reload Button");
        reloadButton = require(componentOn<sl::Button>(reload), "the button \"Reload Button\"");
        reloadRect =
            require(componentOn<sl::RectTransform>(reload), "the \"Reload Button\"'s rectangle");
    }
    if (inert()) return;
    // Where the firing controller finds the chamber rounds: closed, the face lies in the frame
    // window, where a tap opens the cylinder; out, it is what a tap fills.
    if (shot->isRevolver)
        cylinder = require(sl::GameObject::find("parts/pivot/cev pivot/burence"),
                           "the revolver's cylinder \"parts/pivot/cev pivot/burence\"");
    if (inert()) return;
    toggle->setIsOnWithoutNotify(prefs().getInt("hints", 1) == 1);
    toggle->onValueChanged.addListener(*this, [](bool on) { prefs().setInt("hints", on ? 1 : 0); });
    arrow->setEnabled(false);
}

std::string FirstUseHint::nextAction() const {
    if (Malfunction::instance)
        if (std::string jam = Malfunction::instance->hintAction(); !jam.empty()) return jam;
    if (shot->isRevolver) {
        if (shot->countt == 0) return "reload";
        return shot->hammerPos == 0 ? "cock" : "";
    }
    if (shot->isShotgun) {
        // The tube loads from the reload button, which works only with the pump closed.
        if (shot->countt == 0) return reloadButton->interactable ? "load" : "pump";
        return !shot->readyToFire ? "pump" : "";
    }
    if (shot->countt == 0) return "reload";
    return !shot->readyToFire && !shot->magOut ? "rack" : "";
}

std::optional<sl::Vec2> FirstUseHint::screenPointFor(const std::string& action) const {
    if (action == "load") return reloadRect->screenRect().center();
    // The slide, bolt, pump and the revolver's hammer are each the gun's "slider".
    sl::GameObject* part = sl::GameObject::findWithTag("slider");
    if (action == "reload") part = cylinder ? cylinder : sl::GameObject::findWithTag("magazin");
    sl::Camera* camera = sl::Camera::main();
    if (!part || !camera) return std::nullopt;
    return camera->worldToScreen(part->transform().position()).xy();
}

int FirstUseHint::timesToLearn(const std::string& action) {
    // A revolver that looks ready but only clicks until its hammer is cocked: the arrow comes
    // back after each shot until the habit is there.
    return action == "cock" ? kCocksToLearn : 1;
}

std::string FirstUseHint::doneKey(const std::string& action) const {
    // Each kind of jam teaches its own steps, even where they are controls already learnt.
    std::string jam;
    if (Malfunction::instance && Malfunction::instance->current() != Malfunction::Kind::None)
        jam = Malfunction::instance->kind + " " + std::to_string(Malfunction::instance->step) + " ";
    return "hint " + sl::SceneManager::activeSceneName() + " " + jam + action;
}

void FirstUseHint::onAfterFrame() {
    if (inert()) return;
    // While a motion runs or the menu is open the arrow waits, and the hint it showed stays
    // the one to judge when the gun is free again. The revolver's open cylinder holds the busy
    // flag until it is filled, so the hint to fill it shows through that.
    // The arrow a jam that may come shows first is readied meanwhile, so that the jam's first
    // frame rasterizes nothing new.
    std::vector<std::string> upcoming;
    if (Malfunction::instance && toggle->isOn())
        for (const std::string& action : Malfunction::instance->upcomingHintActions())
            if (std::find(upcoming.begin(), upcoming.end(), arrowFor(action)) == upcoming.end())
                upcoming.push_back(arrowFor(action));
    if (upcoming != arrow->upcoming) arrow->upcoming = std::move(upcoming);
    const bool cylinderOut = shot->isRevolver && shot->countt == 0;
    if ((shot->isOptions && !cylinderOut) || (MenuScript::instance && MenuScript::instance->isOn)) {
        arrow->setEnabled(false);
        return;
    }
    const std::string next = nextAction();
    // The hinted state went away: the player did it.
    const std::string nextKey = next.empty() ? "" : doneKey(next);
    if (!shownKey.empty() && nextKey != shownKey)
        prefs().setInt(shownKey, prefs().getInt(shownKey) + 1);
    shown = "";
    shownKey = "";
    const std::optional<sl::Vec2> at = next.empty() ? std::nullopt : screenPointFor(next);
    sl::Canvas* canvas = rect->canvas();
    if (at && canvas && toggle->isOn() && prefs().getInt(nextKey) < timesToLearn(next)) {
        shown = next;
        shownKey = nextKey;
        sl::Vec2 p = canvas->screenToCanvas(*at);
        const float bob = 14.0f * std::sin(static_cast<float>(sl::Time::realTime()) * 6.0f);
        const bool drag = next == "rack";
        arrow->spritePath = arrowFor(next);
        // Above a part that is tapped, pointing down; beside the slide, pointing back (to the
        // right of it when the gun faces left). The arrow hangs from the canvas's lower left,
        // where screen points count from.
        const float back = GunFacing::sign();
        rect->anchoredPosition =
            drag ? sl::Vec2{p.x + back * (40 + bob), p.y} : sl::Vec2{p.x, p.y + 90 + bob};
        sl::Vec3 scale = rect->transform().localScale();
        scale.x = drag ? back * std::fabs(scale.x) : std::fabs(scale.x);
        rect->transform().setLocalScale(scale);
    }
    arrow->setEnabled(!shown.empty());
}
