#pragma once
// Whether the gun's per-frame input (trigger, slide, magazine, lever, trigger pull) is to be
// ignored: the build mode shows (building, a part list or an extra list) or the options menu
// is open.
#include "builder/BuildController.h"
#include "gun/MenuScript.h"

inline bool gunInputBlocked() {
    if (BuildController* b = BuildController::instance;
        b && (b->isBuilding || b->isItemsShowing || b->isItemsExtraShowing))
        return true;
    return MenuScript::instance && MenuScript::instance->isOn;
}
