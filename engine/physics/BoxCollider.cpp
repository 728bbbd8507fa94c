/*
 * Finds where rays meet boxes. Enabled colliders add themselves to a shared live list,
 * Physics::raycast tests each live one with intersect, and the nearest hit wins. raycastFromScreen
 * only builds the ray from the main camera and passes it on.
 */
#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/content/Registry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/LiveList.h"
#include "engine/render/Camera.h"

namespace sl {

SL_COMPONENT(BoxCollider);

void BoxCollider::describe(Fields& f) {
    f.field("center", center);
    f.field("size", size);
}

void BoxCollider::onEnable() {
    LiveList<BoxCollider>::add(this);
}
void BoxCollider::onDisable() {
    LiveList<BoxCollider>::remove(this);
}

std::optional<float> BoxCollider::intersect(const Ray& ray, float maxDistance) const {
    // Slab test in the box's own space; distances are measured back in world space.
    Vec3 o = transform().inverseTransformPoint(ray.origin);
    // Two points are transformed and subtracted, and the result is not normalised, so t keeps its
    // world meaning under scale. For a unit box scaled by 2 and centred 10 ahead, the local origin
    // is 5 away and d is 0.5 long, giving t = 4.5 / 0.5 = 9.
    Vec3 e = transform().inverseTransformPoint(ray.origin + ray.direction);
    Vec3 d = e - o;
    Vec3 lo = center - size * 0.5f, hi = center + size * 0.5f;
    // Starting at 0 rejects boxes behind the origin and gives distance 0 when the ray starts
    // inside.
    float tMin = 0, tMax = std::numeric_limits<float>::infinity();
    const float os[3] = {o.x, o.y, o.z}, ds[3] = {d.x, d.y, d.z};
    const float los[3] = {lo.x, lo.y, lo.z}, his[3] = {hi.x, hi.y, hi.z};
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces cannot be divided by; it misses unless it already
        // runs between them.
        if (std::fabs(ds[i]) < 1e-12f) {
            if (os[i] < los[i] || os[i] > his[i]) return std::nullopt;
            continue;
        }
        float t1 = (los[i] - os[i]) / ds[i], t2 = (his[i] - os[i]) / ds[i];
        if (t1 > t2) std::swap(t1, t2);
        tMin = std::max(tMin, t1);
        tMax = std::min(tMax, t2);
        if (tMin > tMax) return std::nullopt;
    }
    // t is in units of the world direction (unit length), so it is the world distance.
    if (tMin > maxDistance) return std::nullopt;
    return tMin;
}

std::optional<RaycastHit> Physics::raycast(const Ray& ray, float maxDistance) {
    std::optional<RaycastHit> best;
    for (BoxCollider* c : LiveList<BoxCollider>::all()) {
        if (!c->isLive()) continue;
        // The strict comparison keeps the earlier collider in the list when distances are equal.
        if (auto t = c->intersect(ray, maxDistance); t && (!best || *t < best->distance))
            best = RaycastHit{c, &c->gameObject(), *t, ray.origin + ray.direction * *t};
    }
    return best;
}

std::optional<RaycastHit> Physics::raycastFromScreen(Vec2 screen, float maxDistance) {
    Camera* cam = Camera::main();
    if (!cam) return std::nullopt;
    return raycast(cam->screenPointToRay(screen), maxDistance);
}

}  // namespace sl
