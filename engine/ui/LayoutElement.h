#pragma once
// What a layout group should give this object; a negative value leaves the object's own size.
#include "engine/core/Component.h"

namespace sl {

class LayoutElement : public Component {
  public:
    void describe(Fields& f) override;
    float preferredWidth = -1;
    // Placed by its own anchors, as if the group were not there (a badge in a row's corner).
    bool ignoreLayout = false;
};

}  // namespace sl
