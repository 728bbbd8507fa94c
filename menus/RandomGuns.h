#pragma once
// The try-a-new-gun panel's pick: a gun other than the one being played, shown by its picture.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace sl {
class Image;
}

class RandomGuns : public sl::Component {
  public:
    RandomGuns();
    void describe(sl::Fields& f) override;
    void onSetup() override;

    std::vector<std::string> sceneName;  // the roster's gun scenes, in its order
    std::vector<std::string> gunImages;  // sprite paths, in the order of `sceneName`
    sl::Image* rewardImg = nullptr;
    std::string loadName;
};
