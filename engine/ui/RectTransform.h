#pragma once
// The layout rectangle of a UI object, placed in its parent's rectangle (or the canvas) by
// anchors, pivot, anchored position and size. Units are canvas units (1920 x 1080 reference).
#include "engine/core/Component.h"
#include "engine/math/Vec.h"
#include "engine/render/DrawList.h"

namespace sl {

class Canvas;

class RectTransform : public Component {
  public:
    void describe(Fields& f) override;

    Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};

    // The rectangle in canvas units, with the object's scale applied about its pivot. A
    // parent's scale carries to everything below it, as a panel that grows grows its contents.
    Rect canvasRect() const;
    // The scale this object is drawn at: its own times its parents' up to the canvas, so a
    // label's letters grow with the panel that holds it.
    Vec2 drawnScale() const;
    // The rectangle in screen pixels.
    Rect screenRect() const;
    // Its corners on screen, turned about the pivot with the object.
    Quad screenQuad() const;
    Canvas* canvas() const;

  private:
    // Where a rectangle goes in its parent's.
    struct Placement {
        Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Vec3 scale;
        // `inherited`: the parents' scale, which the offsets and sizes in canvas units take.
        Rect placedIn(const Rect& parent, Vec2 inherited) const;
    };
    // The rectangle in canvas units; `mirrored` says whether this object's children are placed
    // as in a mirror, `scale` is the scale they inherit.
    Rect layout(bool& mirrored, Vec2& scale) const;
    Placement placement() const;
    Placement mirroredPlacement() const;
};

}  // namespace sl
