/*
 * Decides whether a change of play state shows a reward panel first or goes straight to the host.
 * Setup picks the canvas for the screen's orientation and asks the host whether rewards are in
 * use. Other code calls the static Report functions, which reach the kept instance and its
 * ChangeThePanelState.
 */
#include "menus/RewardController.h"

#include "bridges/Host.h"
#include "engine/content/Registry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/KeptInstance.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "menus/Progress.h"
#include "menus/RewardCanvas.h"

SL_COMPONENT(RewardController);

namespace {
using Kept = sl::KeptInstance<RewardController>;
}

RewardController* RewardController::Instance() {
    return Kept::current();
}

void RewardController::describe(sl::Fields& f) {
    f.field("isPortrait", isPortrait);
    f.field("isShowAni", isShowAni);
    f.field("isDelayShows", isDelayShows);
    f.field("isReward", isReward);
    // Called by name, this passes only the number, so `rewardPanel` stays empty and the state goes
    // directly to the host.
    f.op("ChangeThePanelState", sl::intArgument(*this, "ChangeThePanelState",
                                                [this](int state) { ChangeThePanelState(state); }));
}

void RewardController::onCreate() {
    // Kept objects outlive their scene: a second controller each time its scene is entered
    // again would pile up, so the first one stays.
    Kept::claim(*this);
}

void RewardController::onDestroy() {
    Kept::release(*this);
}

void RewardController::onSetup() {
    sl::Transform* portrait = transform().find("RewardCanvas_Portrait");
    sl::Transform* landscape = transform().find("RewardCanvas_Landscape");
    if (portrait && landscape) {
        sl::Transform* chosen = isPortrait ? portrait : landscape;
        chosen->gameObject().setActive(true);
        (isPortrait ? landscape : portrait)->gameObject().setActive(false);
        // Null if the chosen object has no RewardCanvas; ChangeThePanelState then reports to the
        // host instead.
        currentCanvas = chosen->gameObject().getComponent<RewardCanvas>();
    } else {
        sl::Log::error("未找到指定 Canvas ");
    }
    // The host's answer replaces any value the `isReward` field was given.
    isReward = host::getReward();
}

void RewardController::ChangeThePanelState(int state, const std::string& rewardPanel,
                                           const std::string&) {
    // On the panel path `state` is not sent: the host hears the panel's own `panelState` once it
    // closes.
    if (isReward && !rewardPanel.empty() && currentCanvas)
        currentCanvas->ShowThisRewardPanel(rewardPanel);
    else
        host::changeState(state);
}

void RewardController::Report(PlayState state, const std::string& rewardPanel) {
    if (RewardController* live = Instance())
        live->ChangeThePanelState(number(state), rewardPanel);
    else
        host::changeState(number(state));
}

void RewardController::ReportGunSelection() {
    // The empty name makes ChangeThePanelState report state 2 at once, with no panel in between.
    Report(PlayState::GunSelection, progress::allVideoGunsUnlocked() ? "" : "FreeUnlockReward");
}
