#pragma once
// Whether the gun's per-frame input (trigger, slide, magazine, lever, trigger pull) is to be
// ignored: the build mode or the options menu is open. The build controller answers here once
// it exists; until then only the options menu blocks the gun.
#include "gun/MenuScript.h"

inline bool gunInputBlocked() {
    return MenuScript::instance && MenuScript::instance->isOn;
}
