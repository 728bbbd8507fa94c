/*
 * Lays children out in a row by moving a running x from the left padding across each one that
 * counts, overwriting its anchors, width and position on every pass.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include "engine/content/Registry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace sl {

SL_COMPONENT(HorizontalLayoutGroup);

void HorizontalLayoutGroup::Padding::describe(Fields& f) {
    f.field("left", left);
    f.field("right", right);
}

void HorizontalLayoutGroup::describe(Fields& f) {
    f.record("padding", padding);
    f.field("spacing", spacing);
    f.field("fitWidth", fitWidth);
}

void HorizontalLayoutGroup::layout() {
    float x = padding.left;
    bool first = true;
    for (Transform* child : transform().children()) {
        GameObject& o = child->gameObject();
        auto* rect = o.getComponent<RectTransform>();
        if (!rect || !o.activeSelf() || o.destroyed()) continue;
        auto* element = o.getComponent<LayoutElement>();
        if (element && element->ignoreLayout) continue;
        if (!first) x += spacing;
        first = false;
        float width = rect->sizeDelta.x;
        // A negative preferred width means none is set, so the child's own width stays.
        if (element && element->preferredWidth >= 0) width = element->preferredWidth;
        rect->anchorMin = {0, 0.5f};
        rect->anchorMax = {0, 0.5f};
        rect->sizeDelta.x = width;
        // The position is that of the pivot, hence the width share. With left padding 10, spacing
        // 5, widths 100 and 50 and centred pivots, children land at 60 and 140.
        rect->anchoredPosition = {x + width * rect->pivot.x, 0};
        x += width;
    }
    if (fitWidth)
        if (auto* own = gameObject().getComponent<RectTransform>())
            own->sizeDelta.x = x + padding.right;
}

}  // namespace sl
