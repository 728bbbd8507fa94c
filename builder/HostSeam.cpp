#include "builder/HostSeam.h"

#include "menus/HostBridge.h"
#include "menus/RewardController.h"

namespace builderHost {

void wuchu() {}

void openVideo(std::function<void()> rewarded) {
    bridge::openVideo(std::move(rewarded));
}

void ChangeThePanelState(int state) {
    RewardController::Report(state);
}

void ShowOnBuildFinish() {}

}  // namespace builderHost
