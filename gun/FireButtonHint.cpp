#include "gun/FireButtonHint.h"

#include "engine/content/Registry.h"
#include "engine/ui/Widgets.h"
#include "gun/Lookup.h"
#include "gun/Malfunction.h"
#include "gun/Shot.h"
#include "menus/LocalizationManager.h"

SL_COMPONENT(FireButtonHint);

void FireButtonHint::onSetup() {
    label = require(gameObject().getComponent<sl::Text>(), "a Text on its own object");
    fireButton = require(componentOn<sl::Button>(sl::GameObject::find("Fire Button")),
                         "a \"Fire Button\" with a Button");
    shot = require(componentOn<Shot>(partsRoot()), "the parts root with a Shot");
}

void FireButtonHint::onAfterFrame() {
    if (!label || !fireButton || !shot) return;
    const std::string key = reasonKey(*shot, fireButton->interactable);
    label->text = key.empty() ? "" : LocalizationManager::GetInstance().text(key);
    // A press on safe or on a down hammer is still the gun's (a click); it only looks unready.
    fireButton->dimmed = !key.empty();
    // The first frame of a jam then draws its line without rendering it.
    if (Malfunction::instance) {
        std::vector<std::string> upcoming;
        for (const std::string& next : Malfunction::instance->upcomingReasonKeys())
            upcoming.push_back(LocalizationManager::GetInstance().text(next));
        if (upcoming != label->upcoming) label->upcoming = std::move(upcoming);
    }
}

std::string FireButtonHint::reasonKey(const Shot& shot, bool fireButtonLive) {
    // A jam says what it is and the next step of its clearing, whatever the button shows.
    if (Malfunction::instance)
        if (std::string jam = Malfunction::instance->reasonKey(); !jam.empty()) return jam;
    // The button goes grey for want of a round; the lever's safe and the revolver's down
    // hammer leave it live but dead, and only dimmed.
    if (!fireButtonLive)
        return shot.countt == 0 && !shot.ammo ? "fire why empty" : "fire why not racked";
    if (shot.modeOfFire == 1) return "fire why safe";
    if (shot.isRevolver && shot.countt > 0 && shot.hammerPos == 0) return "fire why not cocked";
    return "";
}
