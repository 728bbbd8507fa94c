#pragma once
// Places the active children with a rectangle in a row from the left edge: left padding, each
// child at its preferred width (its LayoutElement's, else its own), `spacing` between, and
// centred vertically. With `fitWidth` the group's own width becomes the row's width plus the
// right padding. Runs after every frame and on demand, so a list is in place before drawing.
#include "engine/core/Component.h"

namespace sl {

class HorizontalLayoutGroup : public Component {
  public:
    struct Padding {
        void describe(Fields& f);
        float left = 0, right = 0;
    };
    void describe(Fields& f) override;
    void onEnable() override { layout(); }
    void onAfterFrame() override { layout(); }
    void layout();

    Padding padding;
    float spacing = 0;
    bool fitWidth = false;
};

}  // namespace sl
