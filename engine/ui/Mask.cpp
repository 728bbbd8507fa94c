#include "engine/ui/Mask.h"

#include "engine/content/Registry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace sl {

SL_COMPONENT(Mask);

void Mask::describe(Fields& f) {
    f.field("showMaskGraphic", showMaskGraphic);
}

void Mask::onCreate() {
    // Without a rectangle there is nothing to clip to: a content error, said once.
    rect_ = require(gameObject().getComponent<RectTransform>(), "a RectTransform on its object");
}

Rect Mask::clip() const {
    return rect_ ? rect_->screenRect() : Rect{};
}

}  // namespace sl
