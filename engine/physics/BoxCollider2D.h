#pragma once
// A flat box in its object's x-y plane, for point tests.
#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace sl {

class BoxCollider2D : public Component {
  public:
    void describe(Fields& f) override;
    void onEnable() override;
    void onDisable() override;
    bool containsWorldPoint(Vec2 world) const;

    // The live 2D collider containing a world point (the last one drawn on top), or null.
    static BoxCollider2D* overlapPoint(Vec2 world);

    Vec2 offset;
    Vec2 size{1, 1};
};

}  // namespace sl
