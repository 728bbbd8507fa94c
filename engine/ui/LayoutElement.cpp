/*
 * Binds a layout hint's values to named fields; no code here acts on them.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/content/Registry.h"
#include "engine/core/Fields.h"

namespace sl {

SL_COMPONENT(LayoutElement);

void LayoutElement::describe(Fields& f) {
    f.field("preferredWidth", preferredWidth);
    f.field("ignoreLayout", ignoreLayout);
}

}  // namespace sl
