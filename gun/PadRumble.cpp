/*
 * Picks a rumble by the gun's class, testing the shotgun first, and sends it only when the scene
 * has a Shot with vibration on and the application is not the editor.
 */
#include "gun/PadRumble.h"

#include "engine/platform/Application.h"
#include "gun/Shot.h"

namespace {
bool vibrationOn() {
    return Shot::instance && Shot::instance->vibrationOn() && !sl::Application::isEditor();
}
}  // namespace

sl::Rumble shotRumble(const Shot& shot) {
    if (shot.isShotgun) return {1.0f, 0.6f, 180};
    if (shot.isPistol || shot.isRevolver) return {0.25f, 0.45f, 60};
    return {0.45f, 0.9f, 90};
}

void rumbleShot(const Shot& shot) {
    if (vibrationOn()) sl::Input::rumble(shotRumble(shot));
}

void rumbleTick() {
    if (vibrationOn()) sl::Input::rumble({0.0f, 0.2f, 25});
}
