#pragma once
// A component drawn in the world, in its object's draw order. Enabled drawables are kept in a
// live list, so a frame's drawing walks only them.
#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace sl {

class Camera;
class DrawList;
class Scene;
class Transform;

class Drawable : public Component {
  public:
    void onEnable() override;
    void onDisable() override;
    virtual void draw(const Camera& camera, DrawList& list) const = 0;
    // The rectangle it covers in the plane of `space` (its local x and y); false when it has
    // no extent of its own (particles).
    virtual bool bounds(const Transform&, Rect&) const { return false; }

    // Every live drawable through `camera`, by draw order and then in hierarchy order (the
    // objects of `last` after the others).
    static void drawAll(const Camera& camera, const Scene* last, DrawList& list);
};

}  // namespace sl
