/*
 * Forwards the builder's calls; the tap notice and the advertisement test their bridge's instance
 * first and are dropped when it is null, so callers need no check.
 */
#include "builder/HostSeam.h"

#include "bridges/AdsManager.h"
#include "bridges/Constant.h"
#include "menus/HostBridge.h"
#include "menus/RewardController.h"

namespace builderHost {

void wuchu() {
    if (Constant::instance) Constant::instance->wuchu();
}

void openVideo(std::function<void()> rewarded) {
    bridge::openVideo(std::move(rewarded));
}

void ChangeThePanelState(PlayState state) {
    RewardController::Report(state);
}

void ShowOnBuildFinish() {
    if (AdsManager::instance) AdsManager::instance->ShowOnBuildFinish();
}

}  // namespace builderHost
