/*
 * Works out where a UI object sits by walking up its parents on each query, with nothing cached,
 * so a changed anchor or scale shows in the next one. The walk then comes back down from the
 * canvas's rectangle, placing each rectangle in the one above and handing on the scale and the
 * mirroring. Screen results multiply that by the canvas's scale factor, and rotation enters only
 * when the corners are asked for.
 */
#include "engine/ui/RectTransform.h"

#include "engine/content/Registry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollView.h"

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
    bool mirrored = false;
    Vec2 scale{1, 1};
    return layout(mirrored, scale);
}

Vec2 RectTransform::drawnScale() const {
    Vec2 scale{1, 1};
    for (const Transform* t = &transform(); t; t = t->parent()) {
        // The chain ends where layout starts afresh from the canvas, so both count the same
        // scales.
        if (!t->gameObject().getComponent<RectTransform>()) break;
        scale = {scale.x * t->localScale().x, scale.y * t->localScale().y};
    }
    return scale;
}

Rect RectTransform::layout(bool& mirrored, Vec2& scale) const {
    Rect parent;
    Transform* p = transform().parent();
    RectTransform* parentRect = p ? p->gameObject().getComponent<RectTransform>() : nullptr;
    if (parentRect) {
        parent = parentRect->layout(mirrored, scale);
    } else if (Canvas* c = canvas()) {
        parent = c->canvasRect();
        mirrored = c->mirrored;
    }
    // Up to here both out-parameters describe the parent; below they become what the children
    // inherit. Multiplying the scale in earlier would count it twice, since placedIn applies the
    // object's own scale itself.
    Rect own = (mirrored ? mirroredPlacement() : placement()).placedIn(parent, scale);
    Vec3 s = transform().localScale();
    scale = {scale.x * s.x, scale.y * s.y};
    // A scroll view's content keeps its order and its drag's direction.
    if (mirrored && gameObject().getComponent<ScrollView>()) mirrored = false;
    return own;
}

RectTransform::Placement RectTransform::placement() const {
    return {anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, transform().localScale()};
}

RectTransform::Placement RectTransform::mirroredPlacement() const {
    // The anchors swap ends as they flip, so the minimum stays the smaller: 0 to 0.25 becomes 0.75
    // to 1.
    return {{1 - anchorMax.x, anchorMin.y},
            {1 - anchorMin.x, anchorMax.y},
            {1 - pivot.x, pivot.y},
            {-anchoredPosition.x, anchoredPosition.y},
            sizeDelta,
            transform().localScale()};
}

Rect RectTransform::Placement::placedIn(const Rect& parent, Vec2 inherited) const {
    // The parent's rectangle already carries its scale, so only sizes and offsets take the
    // inherited one. Anchors 0 to 1 with sizeDelta -20 in a parent 400 wide give 380; with the
    // parent doubled, 800 - 40 gives 760.
    Vec2 size{(anchorMax.x - anchorMin.x) * parent.width + sizeDelta.x * inherited.x,
              (anchorMax.y - anchorMin.y) * parent.height + sizeDelta.y * inherited.y};
    Vec2 lo{parent.x + anchorMin.x * parent.width, parent.y + anchorMin.y * parent.height};
    Vec2 hi{parent.x + anchorMax.x * parent.width, parent.y + anchorMax.y * parent.height};
    Vec2 pivotAt{lerp(lo.x, hi.x, pivot.x) + anchoredPosition.x * inherited.x,
                 lerp(lo.y, hi.y, pivot.y) + anchoredPosition.y * inherited.y};
    Vec3 s = scale;
    size = {size.x * s.x, size.y * s.y};
    return {pivotAt.x - size.x * pivot.x, pivotAt.y - size.y * pivot.y, size.x, size.y};
}

Quad RectTransform::screenQuad() const {
    Rect r = screenRect();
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
    return {r.x * k, r.y * k, r.width * k, r.height * k};
}

}  // namespace sl
