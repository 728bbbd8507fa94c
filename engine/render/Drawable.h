#pragma once
#include "engine/core/Component.h"

namespace sl {

class Camera;
class DrawList;
class Scene;

// A component drawn in the world, in its object's draw order. Enabled drawables are kept in a
// live list, so a frame's drawing walks only them.
class Drawable : public Component {
  public:
    void onEnable() override;
    void onDisable() override;
    virtual void draw(const Camera& camera, DrawList& list) const = 0;

    // Every live drawable through `camera`, by draw order and then in hierarchy order (the
    // objects of `last` after the others).
    static void drawAll(const Camera& camera, const Scene* last, DrawList& list);
};

}  // namespace sl
