/*
 * Resolves anchors, pivot and size into rectangles. canvasRect recurses up through parent
 * rectangles to the canvas, screenRect multiplies the result by the canvas scale, and screenQuad
 * turns that about the pivot. Nothing is cached, so a change to any ancestor shows in the next
 * call.
 */
#include "engine/ui/RectTransform.h"

#include "engine/content/Registry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace sl {

SL_COMPONENT(RectTransform);

void RectTransform::describe(Fields& f) {
    f.field("anchorMin", anchorMin);
    f.field("anchorMax", anchorMax);
    f.field("pivot", pivot);
    f.field("anchoredPosition", anchoredPosition);
    f.field("sizeDelta", sizeDelta);
}

Canvas* RectTransform::canvas() const {
    return gameObject().getComponentInParent<Canvas>();
}

Rect RectTransform::canvasRect() const {
    Rect parent;
    Transform* p = transform().parent();
    RectTransform* parentRect = p ? p->gameObject().getComponent<RectTransform>() : nullptr;
    if (parentRect)
        parent = parentRect->canvasRect();
    else if (Canvas* c = canvas())
        parent = c->canvasRect();
    // sizeDelta is added to the anchored span: anchors 0 and 1 in a parent 1000 wide with a
    // sizeDelta of -20 give 980.
    Vec2 size{(anchorMax.x - anchorMin.x) * parent.width + sizeDelta.x,
              (anchorMax.y - anchorMin.y) * parent.height + sizeDelta.y};
    Vec2 lo{parent.x + anchorMin.x * parent.width, parent.y + anchorMin.y * parent.height};
    Vec2 hi{parent.x + anchorMax.x * parent.width, parent.y + anchorMax.y * parent.height};
    Vec2 pivotAt{lerp(lo.x, hi.x, pivot.x) + anchoredPosition.x,
                 lerp(lo.y, hi.y, pivot.y) + anchoredPosition.y};
    Vec3 s = transform().localScale();
    size = {size.x * s.x, size.y * s.y};
    // Subtracting the scaled size times the pivot keeps the pivot point fixed while the object's
    // scale changes.
    return {pivotAt.x - size.x * pivot.x, pivotAt.y - size.y * pivot.y, size.x, size.y};
}

Quad RectTransform::screenQuad() const {
    Rect r = screenRect();
    // canvasRect scales about the pivot, so the pivot is still at this fraction of the final
    // rectangle.
    Vec2 at{r.x + pivot.x * r.width, r.y + pivot.y * r.height};
    Quat turn = transform().rotation();
    Quad q{Vec2{r.x, r.y}, Vec2{r.x + r.width, r.y}, Vec2{r.x + r.width, r.y + r.height},
           Vec2{r.x, r.y + r.height}};
    if (turn == Quat::identity()) return q;
    for (Vec2& p : q) p = at + turn.rotate({p.x - at.x, p.y - at.y, 0}).xy();
    return q;
}

Rect RectTransform::screenRect() const {
    Rect r = canvasRect();
    Canvas* c = canvas();
    float k = c ? c->scaleFactor() : 1.0f;
    // The canvas rectangle starts at 0, 0, so scaling alone reaches pixels, with no offset.
    return {r.x * k, r.y * k, r.width * k, r.height * k};
}

}  // namespace sl
