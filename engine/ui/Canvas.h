#pragma once
// The root of a screen-space UI, scaled from its reference resolution to the screen. By
// default the reference rectangle fits the screen: on a landscape screen at least as wide as
// the reference's shape the scale follows the shorter side (the height), on a narrower one the
// width, so nothing laid out for the reference leaves the screen. With `match` the scale is a
// geometric blend of the width and height ratios (0 width, 1 height).
// Enabled canvases are kept in a live list, so drawing and the pointer walk only them.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace sl {

class DrawList;
class Scene;

class Canvas : public Component {
  public:
    void describe(Fields& f) override;
    void onEnable() override;
    void onDisable() override;
    float scaleFactor() const;
    Rect canvasRect() const;   // the whole screen in canvas units
    bool showsAChild() const;  // whether any object below it is active
    Vec2 screenToCanvas(Vec2 screen) const;

    // The live canvases that are not inside another (which is drawn and hit with its own
    // tree), from the first drawn to the last: by sort order, then in hierarchy order with
    // the objects of `last` after the others.
    static std::vector<Canvas*> topLevel(const Scene* last);
    // Its tree's widgets in hierarchy order, each after its parent.
    void draw(DrawList& list) const;

    float referenceWidth = 1920, referenceHeight = 1080;
    bool blend = false;  // set with `match`
    float match = 0.5f;
    int sortOrder = 0;  // canvases with a larger order are drawn and hit first
    // While any child is active, the pointer is this canvas's alone: canvases below it and
    // the scene's components see none (a dialog's dimmed screen).
    bool modal = false;
    // While any child is active, the arrow keys, Enter and the pad's D-pad, A and left stick are
    // this canvas's screen's own (a screen worked by them): the focus ring neither moves nor
    // presses, and hides.
    bool ownsKeys = false;
    // Left and right swapped: every object below is placed in its parent as in a mirror (its
    // anchors, pivot and offset reflected across), so the layout mirrors as a whole while the
    // pictures and texts themselves read as before. The tiles of a scroll view keep their
    // order and the view its drag, as a text keeps its reading direction.
    bool mirrored = false;
};

}  // namespace sl
