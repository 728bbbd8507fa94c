#include "gun/GunFacing.h"

#include <cmath>

#include "engine/content/Registry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/store/Preferences.h"
#include "engine/ui/Widgets.h"
#include "gun/Lookup.h"

SL_COMPONENT(GunFacing);

namespace {
constexpr const char* kKey = "gun faces left";
}  // namespace

void GunFacing::describe(sl::Fields&) {}

bool GunFacing::facesLeft() {
    return sl::Engine::current().preferences().getInt(kKey, 0) == 1;
}

void GunFacing::onSetup() {
    toggle = require(componentOn<sl::Toggle>(sl::GameObject::find("Gun faces left Toggle")),
                     "the toggle \"Gun faces left Toggle\"");
    if (!toggle) return;
    bool left = facesLeft();
    toggle->setIsOnWithoutNotify(left);
    apply(left);
    toggle->onValueChanged.addListener(*this, [this](bool on) {
        sl::Engine::current().preferences().setInt(kKey, on ? 1 : 0);
        apply(on);
    });
}

// The mirror is the parts root's own x scale turned negative: every part, collider and
// effect below it follows, and the camera frames the gun from its drawn parts as before.
void GunFacing::apply(bool left) {
    sl::GameObject* parts = partsRoot();
    if (!parts) return;
    sl::Vec3 s = parts->transform().localScale();
    s.x = left ? -std::fabs(s.x) : std::fabs(s.x);
    parts->transform().setLocalScale(s);
}
