/*
 * Mirrors the listed canvases for left-handed play and keeps the choice as 0 or 1 in the
 * preferences. Setup reads the stored value, shows it on the toggle and applies it; after that
 * each change of the toggle is stored and applied at once.
 */
#include "gun/Handedness.h"

#include "engine/content/Registry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/store/Preferences.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"
#include "gun/Lookup.h"

SL_COMPONENT(Handedness);

namespace {
constexpr const char* kKey = "left handed";
// The canvases that mirror: the control layer, the build mode and the field strip's buttons and
// screen.
constexpr const char* kCanvases[] = {"Controls", "Build Controller", "Field Strip/Buttons",
                                     "Field Strip/Strip Canvas"};
}  // namespace

void Handedness::describe(sl::Fields&) {}

bool Handedness::leftHanded() {
    // A player who never chose counts as right-handed, as does any stored value but 1.
    return sl::Engine::current().preferences().getInt(kKey, 0) == 1;
}

void Handedness::onSetup() {
    toggle = require(componentOn<sl::Toggle>(sl::GameObject::find("Left-handed Toggle")),
                     "the toggle \"Left-handed Toggle\"");
    if (!toggle) return;
    bool left = leftHanded();
    toggle->setIsOnWithoutNotify(left);
    apply(left);
    toggle->onValueChanged.addListener(*this, [this](bool on) {
        sl::Engine::current().preferences().setInt(kKey, on ? 1 : 0);
        apply(on);
    });
}

void Handedness::apply(bool left) {
    // A canvas the scene lacks is skipped, so one list serves scenes that have only some of them.
    for (const char* name : kCanvases)
        if (auto* canvas = componentOn<sl::Canvas>(sl::GameObject::find(name)))
            canvas->mirrored = left;
}
