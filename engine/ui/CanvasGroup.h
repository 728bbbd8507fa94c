#pragma once
#include "engine/core/Component.h"

namespace sl {

// Draws its object and everything below it at one opacity, as a panel that fades in while
// it opens. Groups inside groups multiply.
class CanvasGroup : public Component {
  public:
    void describe(Fields& f) override;
    float alpha = 1;  // 0 (unseen) to 1
    // False: nothing below takes the pointer, as a panel on its way out.
    bool blocksRaycasts = true;
};

}  // namespace sl
