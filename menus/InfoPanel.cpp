/*
 * Opens and closes the info panel through the animator's "Show" flag and reports each change of
 * state to the reward controller. The back key shares its two ways out with the scene's named
 * operations.
 */
#include "menus/InfoPanel.h"

#include "bridges/Host.h"
#include "engine/anim/StateMachine.h"
#include "engine/content/Registry.h"
#include "engine/core/Fields.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "menus/RewardController.h"

SL_COMPONENT(InfoPanel);

void InfoPanel::describe(sl::Fields& f) {
    f.field("infoAnimator", infoAnimator);
    f.op("ShowInfo", [this] { ShowInfo(); });
    f.op("HideInfo", [this] { HideInfo(); });
    f.op("InfoLinkPrivacy", [this] { InfoLinkPrivacy(); });
    f.op("BackMainMenu", [this] { BackMainMenu(); });
}

void InfoPanel::onAfterFrame() {
    if (!sl::Input::keyDown(sl::Key::Escape)) return;
    // The flag itself is the record of whether the panel is open, so no second copy can disagree
    // with it. Without an animator the back key goes straight to the main menu.
    if (infoAnimator && infoAnimator->getBool("Show")) {
        HideInfo();
    } else {
        BackMainMenu();
    }
}

void InfoPanel::ShowInfo() {
    if (infoAnimator) infoAnimator->setBool("Show", true);
    RewardController::Report(PlayState::InfoPanel);
}

void InfoPanel::HideInfo() {
    if (infoAnimator) infoAnimator->setBool("Show", false);
    RewardController::ReportGunSelection();
}

void InfoPanel::InfoLinkPrivacy() {
    host::clickYS();
}

void InfoPanel::BackMainMenu() {
    sl::SceneManager::load("MainMenu");
    RewardController::Report(PlayState::MainMenu, "FreeGoldReward");
}
