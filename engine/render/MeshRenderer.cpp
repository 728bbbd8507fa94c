/*
 * Draws a shape by building its outline around the local origin, mapping each point through the
 * object's transform and the camera, and recording one convex polygon. Size and colour come from
 * the fields.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>
#include <vector>

#include "engine/content/Registry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"

namespace sl {

SL_COMPONENT(MeshRenderer);

namespace {
constexpr int kCircleSegments = 40;
}  // namespace

void MeshRenderer::describe(Fields& f) {
    // draw() treats any other name as a box, so a misspelt shape has to be caught here.
    f.custom("shape", [this](const nlohmann::json& v, std::string& error) {
        if (!v.is_string() || (v != "box" && v != "circle" && v != "capsule"))
            return error = "expected \"box\", \"circle\" or \"capsule\"", false;
        shape = v.get<std::string>();
        return true;
    });
    f.field("size", size);
    f.custom("color",
             [this](const nlohmann::json& v, std::string& e) { return readColor(v, color, e); });
}

void MeshRenderer::draw(const Camera& camera, DrawList& list) const {
    Vec2 half = size * 0.5f;
    std::vector<Vec2> local;
    // Adds segments + 1 points, both ends included, with angles in degrees. A full circle of 40
    // segments steps by 9 degrees and ends on its starting point.
    auto arc = [&](Vec2 centre, Vec2 radius, float from, float to, int segments) {
        for (int i = 0; i <= segments; ++i) {
            float a = (from + (to - from) * i / segments) * std::numbers::pi_v<float> / 180;
            local.push_back({centre.x + radius.x * std::cos(a), centre.y + radius.y * std::sin(a)});
        }
    };
    if (shape == "circle") {
        arc({}, half, 0, 360, kCircleSegments);
    } else if (shape == "capsule") {
        // Round ends on the long axis.
        float r = std::min(half.x, half.y);
        // The arcs run counter-clockwise and the polygon's edges between them form the straight
        // sides. A size of 4 by 2 gives a radius of 1 and centres at x = 1 and -1.
        if (half.x >= half.y) {
            arc({half.x - r, 0}, {r, r}, -90, 90, kCircleSegments / 2);
            arc({r - half.x, 0}, {r, r}, 90, 270, kCircleSegments / 2);
        } else {
            arc({0, half.y - r}, {r, r}, 0, 180, kCircleSegments / 2);
            arc({0, r - half.y}, {r, r}, 180, 360, kCircleSegments / 2);
        }
    } else {
        local = {{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
    }
    const Transform& t = transform();
    for (Vec2& p : local) p = camera.worldToScreen(t.transformPoint({p.x, p.y, 0})).xy();
    list.polygon(local, color);
}

}  // namespace sl
