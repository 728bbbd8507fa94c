#include "gun/GunFacing.h"

#include "engine/content/Registry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/store/Preferences.h"
#include "engine/ui/Widgets.h"
#include "gun/CameraZoom.h"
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

// The mirror is the parts root's own x scale turned negative, so every part, collider and
// effect below it follows; it reflects across the camera's first position, where the scene
// centres the gun, so the gun stays where the camera frames it.
void GunFacing::apply(bool left) {
    sl::GameObject* parts = partsRoot();
    if (!parts) return;
    sl::Transform& t = parts->transform();
    sl::Vec3 s = t.localScale();
    if ((s.x < 0) == left) return;
    const float axis = CameraZoom::instance ? CameraZoom::instance->startPosOld.x : 0;
    sl::Vec3 at = t.position();
    t.setPosition({2 * axis - at.x, at.y, at.z});
    t.setLocalScale({-s.x, s.y, s.z});
}
