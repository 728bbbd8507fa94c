/*
 * Switches the options menu and passes its state on to the gun. The scene file's item paths are
 * read first and kept as text, then turned into transforms at setup, when the objects can be
 * looked up. Opening or closing sets the animator's integer, isOn, the magazine's touch lock and
 * the shot's options flag together, so the gun parts agree on whether touches count.
 */
#include "gun/MenuScript.h"

#include <nlohmann/json.hpp>

#include "engine/anim/StateMachine.h"
#include "engine/content/Registry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "gun/Reload.h"
#include "gun/Shot.h"

SL_COMPONENT(MenuScript);

void MenuScript::describe(sl::Fields& f) {
    f.field("isOn", isOn);
    f.custom("items",
             [this](const nlohmann::json& v, std::string& error) { return readItems(v, error); });
    f.field("shot", shot);
    f.field("relaod", relaod);
    f.field("sceneName", sceneName);
    f.op("ShowHideMenu", [this] { ShowHideMenu(); });
}

// Reads into a local list and replaces itemPaths only when each entry is valid, so a bad entry
// leaves the earlier paths as they were and gives the reason in error.
bool MenuScript::readItems(const nlohmann::json& v, std::string& error) {
    auto path = [](const nlohmann::json& item, const char* key, std::string& out) {
        if (!item.contains(key) || !item[key].is_object() || !item[key].contains("ref") ||
            !item[key]["ref"].is_string())
            return false;
        out = item[key]["ref"];
        return true;
    };
    std::vector<std::pair<std::string, std::string>> read;
    if (!v.is_array()) {
        error = "expected a list of {\"itemPos\": {\"ref\": path}, \"UiButton\": {\"ref\": path}}";
        return false;
    }
    for (auto& item : v) {
        std::pair<std::string, std::string> p;
        if (!item.is_object() || !path(item, "itemPos", p.first) ||
            !path(item, "UiButton", p.second)) {
            error = "each item needs \"itemPos\" and \"UiButton\" as {\"ref\": path}";
            return false;
        }
        read.push_back(std::move(p));
    }
    itemPaths = std::move(read);
    return true;
}

void MenuScript::onCreate() {
    instance = this;
}

void MenuScript::onDestroy() {
    // Clears the pointer only if it still refers to this menu, so a menu created later keeps its
    // registration.
    if (instance == this) instance = nullptr;
}

void MenuScript::onSetup() {
    sceneName = sl::SceneManager::activeSceneName();
    sl::GameObject* parts = sl::GameObject::find(sceneName + " parts");
    isOn = false;
    canvasAnimator = require(gameObject().getComponent<sl::StateMachine>(),
                             "a StateMachine (\"CanvasInt\") on its own object");
    items.clear();
    for (auto& [marker, follower] : itemPaths) {
        sl::GameObject* m = sl::GameObject::find(marker);
        sl::GameObject* u = sl::GameObject::find(follower);
        if (!require(m, "the item marker \"" + marker + "\"") ||
            !require(u, "the item \"" + follower + "\""))
            return;
        // Keeps the addresses of the transforms, so both objects must live as long as onFrame uses
        // the list.
        items.push_back({&m->transform(), &u->transform()});
    }
    shot = parts ? parts->getComponent<Shot>() : nullptr;
    if (shot && !shot->isRevolver && !shot->isShotgun) {
        // The magazine changer sits on the parts root, above the magazine: search upwards.
        if (sl::GameObject* magazine = sl::GameObject::findWithTag("magazin"))
            relaod = magazine->getComponentInParent<Reload>();
    }
}

void MenuScript::onFrame() {
    // ShowHideMenu sets only 0 and 1, so its own changes never start the following: the value 3
    // has to come from elsewhere.
    if (!canvasAnimator || canvasAnimator->getInteger("CanvasInt") != 3) return;
    for (auto& item : items) item.UiButton->setPosition(item.itemPos->position());
}

void MenuScript::ShowHideMenu() {
    bool opening = !isOn;
    if (canvasAnimator) canvasAnimator->setInteger("CanvasInt", opening ? 1 : 0);
    isOn = opening;
    // The magazine's lock is skipped for a shotgun or where setup found no changer; the shot's
    // flag below is set for any gun.
    if (shot && !shot->isShotgun && relaod) relaod->DisableTouch(opening);
    if (shot) shot->isOptions = opening;
    // Play state 5 (menu open) or 4 (gun handling) is reported here once the reward
    // controller exists.
}
