/*
 * Registers each enabled box in a shared live list and answers which box lies under a world point.
 * overlapPoint scans that list, testing each live box in its own local space.
 */
#include "engine/physics/BoxCollider2D.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/content/Registry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/LiveList.h"

namespace sl {

SL_COMPONENT(BoxCollider2D);

void BoxCollider2D::describe(Fields& f) {
    f.field("offset", offset);
    f.field("size", size);
}

void BoxCollider2D::onEnable() {
    LiveList<BoxCollider2D>::add(this);
}
void BoxCollider2D::onDisable() {
    LiveList<BoxCollider2D>::remove(this);
}

bool BoxCollider2D::containsWorldPoint(Vec2 world) const {
    // Offset and size are local, so the object's rotation and scale apply. Edges count: size 1
    // reaches local 0.5.
    Vec3 local = transform().inverseTransformPoint({world.x, world.y, transform().position().z});
    return std::fabs(local.x - offset.x) <= size.x / 2 &&
           std::fabs(local.y - offset.y) <= size.y / 2;
}

BoxCollider2D* BoxCollider2D::overlapPoint(Vec2 world) {
    BoxCollider2D* top = nullptr;
    // On equal order the later list entry wins, because of >=.
    for (BoxCollider2D* c : LiveList<BoxCollider2D>::all())
        if (c->isLive() && c->containsWorldPoint(world) &&
            (!top || c->gameObject().order() >= top->gameObject().order()))
            top = c;
    return top;
}

}  // namespace sl
