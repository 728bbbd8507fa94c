/*
 * Registers the group component and exposes its opacity and pointer setting as named fields.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/content/Registry.h"
#include "engine/core/Fields.h"

namespace sl {

SL_COMPONENT(CanvasGroup);

void CanvasGroup::describe(Fields& f) {
    f.field("alpha", alpha);
    f.field("blocksRaycasts", blocksRaycasts);
}

}  // namespace sl
