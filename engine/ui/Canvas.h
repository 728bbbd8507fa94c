#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace sl {

// The root of a screen-space UI, scaled from its reference resolution to the screen: the
// scale blends the width and height ratios by `match` (0 width, 1 height) geometrically.
class Canvas : public Component {
  public:
    void describe(Fields& f) override;
    float scaleFactor() const;
    Rect canvasRect() const;  // the whole screen in canvas units
    Vec2 screenToCanvas(Vec2 screen) const;

    float referenceWidth = 1920, referenceHeight = 1080;
    float match = 0.5f;
    int sortOrder = 0;  // canvases with a larger order are drawn and hit first
    // While any child is active, the pointer is this canvas's alone: canvases below it and
    // the scene's components see none (a dialog's dimmed screen).
    bool modal = false;
};

}  // namespace sl
