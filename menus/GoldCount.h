#pragma once
// Shows the gold balance on the text label of its object, rewritten when it changes. Gold that
// comes in shows for a moment as "+N" on the `gain` label, when there is one, fading out: also
// gold paid as its scene starts (a gun scene's visit bonus).
#include "engine/core/Component.h"

namespace sl {
class Text;
}

class GoldCount : public sl::Component {
  public:
    void describe(sl::Fields& f) override;
    void onCreate() override;
    void onSetup() override;
    void onAfterFrame() override;

    sl::Text* goldCountText = nullptr;
    sl::Text* gain = nullptr;

  private:
    void fadeGain();
    int shownGold_ = 0;
    double gainSince_ = -1;  // real time the gain label was last set; below 0: not showing
};
