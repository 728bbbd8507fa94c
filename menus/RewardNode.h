#pragma once
// The receiver of the host's "RewardSuccess": it grants the latest rewarded video request.
// Kept across scene loads; a second one removes its own object, so each success is heard once.
#include "engine/core/Component.h"

class RewardNode : public sl::Component {
  public:
    static RewardNode* instance();

    void onCreate() override;
    void onFrame() override;
    void onDestroy() override;
    void describe(sl::Fields& f) override;

    void RewardSuccess();
};
