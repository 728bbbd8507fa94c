#pragma once
// Whether the gun's per-frame input (trigger, slide, magazine, lever, trigger pull) is to be
// ignored: the build mode or the options menu is open. The build controller and the options
// menu answer here once they exist; until then nothing blocks the gun.
inline bool gunInputBlocked() {
    return false;
}
