#pragma once
#include "engine/core/Component.h"

namespace sl {
class Text;
}

// Shows the gold balance on the text label of its object, rewritten when it changes.
class GoldCount : public sl::Component {
  public:
    void onSetup() override;
    void onAfterFrame() override;

    sl::Text* goldCountText = nullptr;
};
