/*
 * Copies the mode to the icon by polling Shot after each frame, so code that changes the mode need
 * not tell the icon.
 */
#include "gun/FireModeIcon.h"

#include "engine/content/Registry.h"
#include "engine/ui/Widgets.h"
#include "gun/Lookup.h"
#include "gun/Shot.h"

SL_COMPONENT(FireModeIcon);

void FireModeIcon::onSetup() {
    icon = require(gameObject().getComponent<sl::Image>(), "an Image on its own object");
    shot = require(componentOn<Shot>(partsRoot()), "the parts root with a Shot");
}

void FireModeIcon::onAfterFrame() {
    if (!icon || !shot) return;
    switch (shot->modeOfFire) {
        case 1:
            icon->spritePath = "ui/fire_mode_safe";
            break;
        case 2:
            icon->spritePath = "ui/fire_mode_semi";
            break;
        // Mode 3 lands here, as does any value other than 1 and 2.
        default:
            icon->spritePath = "ui/fire_mode_auto";
            break;
    }
}
