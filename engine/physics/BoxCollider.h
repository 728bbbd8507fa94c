#pragma once
// Colliders that rays hit, and the ray casts over the enabled ones.
#include <optional>

#include "engine/core/Component.h"
#include "engine/math/Ray.h"
#include "engine/math/Vec.h"

namespace sl {

class BoxCollider;

struct RaycastHit {
    BoxCollider* collider;
    GameObject* object;
    float distance;
    Vec3 point;
};

// A box in its object's space (centre and size, scaled and turned with the object), hit by
// rays.
class BoxCollider : public Component {
  public:
    void describe(Fields& f) override;
    void onEnable() override;
    void onDisable() override;

    // The distance along `ray` to this box, if the ray meets it within `maxDistance`.
    std::optional<float> intersect(const Ray& ray, float maxDistance) const;

    Vec3 center;
    Vec3 size{1, 1, 1};
};

class Physics {
  public:
    // The nearest live collider along the ray within `maxDistance`.
    static std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance);
    // A ray from the main camera through a screen point.
    static std::optional<RaycastHit> raycastFromScreen(Vec2 screen, float maxDistance);
};

}  // namespace sl
