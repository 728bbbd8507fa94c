/*
 * Maps points between screen, viewport and world space for an orthographic camera, and picks the
 * main camera from the live list. Screen points become viewport fractions, then local offsets from
 * the view centre, which the camera's rotation turns into world space; worldToScreen runs the same
 * steps backwards.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/Registry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/LiveList.h"
#include "engine/input/Input.h"

namespace sl {

SL_COMPONENT(Camera);

void Camera::describe(Fields& f) {
    f.field("orthographicSize", orthographicSize);
    f.field("isMain", isMain);
    f.custom("background", [this](const nlohmann::json& v, std::string& error) {
        if (!v.is_array() || v.size() != 3) return error = "expected [r, g, b]", false;
        for (int i = 0; i < 3; ++i) {
            if (!v[i].is_number()) return error = "expected [r, g, b]", false;
            background[i] = v[i].get<float>();
        }
        return true;
    });
}

void Camera::onEnable() {
    LiveList<Camera>::add(this);
}
void Camera::onDisable() {
    LiveList<Camera>::remove(this);
}

// Prefers a live camera marked as main, then falls back to the first live one; null when there is
// none.
Camera* Camera::main() {
    for (Camera* c : LiveList<Camera>::all())
        if (c->isMain && c->isLive()) return c;
    for (Camera* c : LiveList<Camera>::all())
        if (c->isLive()) return c;
    return nullptr;
}

float Camera::aspect() const {
    // Treats a zero height as 1 to avoid dividing by zero.
    return static_cast<float>(Screen::width()) / static_cast<float>(std::max(1, Screen::height()));
}

Vec3 Camera::viewCentre() const {
    return transform().position() + transform().rotation().rotate({viewOffset.x, viewOffset.y, 0});
}

Vec3 Camera::viewportToWorld(Vec3 v) const {
    float size = viewSize();
    // viewSize() is half the view's height. With size 5 and aspect 2, viewport {1, 0.5} gives
    // local x 10, y 0.
    Vec3 local{(v.x - 0.5f) * 2 * size * aspect(), (v.y - 0.5f) * 2 * size, v.z};
    return viewCentre() + transform().rotation().rotate(local);
}

Vec3 Camera::screenToWorld(Vec3 s) const {
    return viewportToWorld({s.x / Screen::width(), s.y / Screen::height(), s.z});
}

Vec3 Camera::worldToScreen(Vec3 world) const {
    Vec3 local = transform().rotation().inverse().rotate(world - viewCentre());
    float size = viewSize();
    return {(local.x / (2 * size * aspect()) + 0.5f) * Screen::width(),
            (local.y / (2 * size) + 0.5f) * Screen::height(), local.z};
}

Ray Camera::screenPointToRay(Vec2 screen) const {
    // Orthographic rays are parallel: only the origin varies with the screen point.
    return {screenToWorld({screen.x, screen.y, 0}), transform().rotation().rotate({0, 0, 1})};
}

}  // namespace sl
