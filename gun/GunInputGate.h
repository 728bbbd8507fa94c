#pragma once
// Whether the gun's per-frame input (trigger, slide, magazine, lever, trigger pull) is to be
// ignored: the build mode shows (building, a part list or an extra list), the options menu is
// open, or a screen above the gun holds its handling.
#include "builder/BuildController.h"
#include "gun/MenuScript.h"
#include "menus/GunHold.h"

inline bool gunInputBlocked() {
    if (GunHold::any()) return true;
    if (BuildController* b = BuildController::instance;
        b && (b->isBuilding || b->isItemsShowing || b->isItemsExtraShowing))
        return true;
    return MenuScript::instance && MenuScript::instance->isOn;
}
