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

    // The rectangle in canvas units, with the object's scale applied about its pivot.
    Rect canvasRect() const;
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
        Rect placedIn(const Rect& parent) const;
    };
    // The rectangle in canvas units; `mirrored` says whether this object's children are placed
    // as in a mirror.
    Rect layout(bool& mirrored) const;
    Placement mirroredPlacement() const;
    Rect placedIn(const Rect& parent) const;
};

}  // namespace sl
