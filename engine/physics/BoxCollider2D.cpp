#include "engine/physics/BoxCollider2D.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/content/Registry.h"
#include "engine/core/GameObject.h"

namespace sl {

SL_COMPONENT(BoxCollider2D);

namespace {
std::vector<BoxCollider2D*>& live() {
    static std::vector<BoxCollider2D*> colliders;
    return colliders;
}
}  // namespace

void BoxCollider2D::describe(Fields& f) {
    f.field("offset", offset);
    f.field("size", size);
}

void BoxCollider2D::onEnable() {
    live().push_back(this);
}
void BoxCollider2D::onDisable() {
    std::erase(live(), this);
}

bool BoxCollider2D::containsWorldPoint(Vec2 world) const {
    Vec3 local = transform().inverseTransformPoint({world.x, world.y, transform().position().z});
    return std::fabs(local.x - offset.x) <= size.x / 2 &&
           std::fabs(local.y - offset.y) <= size.y / 2;
}

BoxCollider2D* BoxCollider2D::overlapPoint(Vec2 world) {
    BoxCollider2D* top = nullptr;
    for (BoxCollider2D* c : live())
        if (c->isLive() && c->containsWorldPoint(world) &&
            (!top || c->gameObject().order() >= top->gameObject().order()))
            top = c;
    return top;
}

}  // namespace sl
