/*
 * Shows a reward panel over the shared backdrop and carries out its buttons. RewardController
 * calls ShowThisRewardPanel, which hides the other panels and starts the opening animation as a
 * task. A reward button goes through afterVideo to the host, whose callback runs grantReward or
 * grantDouble. Both grants end in OnCloseBtnClick, which hides panel and backdrop and reports the
 * panel's state to the host.
 */
#include "menus/RewardCanvas.h"

#include <algorithm>

#include "bridges/Host.h"
#include "engine/content/Registry.h"
#include "engine/core/Fields.h"
#include "engine/core/FrameTask.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "menus/Progress.h"
#include "menus/RandomGuns.h"
#include "menus/RewardController.h"
#include "menus/RewardPanel.h"
#include "menus/UiSound.h"

SL_COMPONENT(RewardCanvas);

void RewardCanvas::describe(sl::Fields& f) {
    f.field("rewardPanels", rewardPanels);
    f.op("ShowThisRewardPanel", [this](const std::string& name) { ShowThisRewardPanel(name); });
    // Button calls carry only a panel name, while the handlers take the panel itself. This wraps a
    // handler so that the name is resolved first; an unknown name is logged by panelNamed and the
    // handler is not run.
    auto withPanel = [this](void (RewardCanvas::*handler)(RewardPanel&)) {
        return [this, handler](const std::string& name) {
            if (RewardPanel* p = panelNamed(name)) (this->*handler)(*p);
        };
    };
    f.op("OnCloseBtnClick", withPanel(&RewardCanvas::OnCloseBtnClick));
    f.op("OnGetRewardBtnClick", withPanel(&RewardCanvas::OnGetRewardBtnClick));
    f.op("OnDoubleRewardBtnClick", withPanel(&RewardCanvas::OnDoubleRewardBtnClick));
}

void RewardCanvas::onSetup() {
    sl::Transform* backdrop = transform().find("RewardPanel");
    // With no backdrop or no panels nothing is hidden and `rewardPanel` is not set here, which is
    // why later uses of it test for null.
    if (!backdrop || rewardPanels.empty()) {
        sl::Log::error("未找到指定对象，无法初始化");
        return;
    }
    rewardPanel = &backdrop->gameObject();
    rewardPanel->setActive(false);
    for (sl::GameObject* p : rewardPanels) p->setActive(false);
}

void RewardCanvas::onFrame() {
    if (!sl::Input::keyDown(sl::Key::Escape)) return;
    for (sl::GameObject* p : rewardPanels) {
        if (!p->activeInHierarchy()) continue;
        // Taken before the close button is looked at, so during the button's delay the key is used
        // up without closing the panel.
        sl::Input::takeKeyDown(sl::Key::Escape);
        auto* panel = p->getComponent<RewardPanel>();
        if (panel && panel->closeBtn && panel->closeBtn->activeInHierarchy())
            OnCloseBtnClick(*panel);
        // The first active panel in list order answers the key; later ones are not looked at.
        return;
    }
}

// An object with the right name but no RewardPanel component is passed over and the search goes
// on.
RewardPanel* RewardCanvas::panelNamed(const std::string& name) const {
    for (sl::GameObject* p : rewardPanels)
        if (p->name() == name)
            if (auto* panel = p->getComponent<RewardPanel>()) return panel;
    sl::Log::error(gameObject().path() + ": RewardCanvas has no reward panel \"" + name + "\"");
    return nullptr;
}

void RewardCanvas::ShowThisRewardPanel(const std::string& name) {
    if (rewardPanels.empty()) {
        sl::Log::error("未找到指定对象，请添加后再试");
        return;
    }
    for (sl::GameObject* p : rewardPanels) {
        if (p->name() == name)
            startTask(open(*p));
        else
            p->setActive(false);
    }
}

sl::FrameTask RewardCanvas::open(sl::GameObject& panel) {
    if (rewardPanel) rewardPanel->setActive(true);
    RewardController* controller = RewardController::Instance();
    auto* group = panel.getComponent<sl::CanvasGroup>();
    // Without a controller the animation plays; only a live one with `isShowAni` off skips it.
    if (controller && !controller->isShowAni) {
        if (group) group->alpha = 1;
        panel.setActive(true);
        co_return;
    }
    sl::Transform& t = panel.transform();
    // The panel's contents grow with its frame and fade in until it reaches its size.
    auto grow = [&](sl::Vec3 scale) {
        t.setLocalScale(scale);
        if (group) group->alpha = std::min(scale.x, 1.0f);
    };
    // Shrunk before it is activated, so the panel does not appear at its old size for a moment.
    grow({0.1f, 0.1f, 1});
    panel.setActive(true);
    // Overshoots, then settles: from 0.1, fifteen steps of 0.075 reach about 1.225, the first
    // value past 1.2. The next loop takes five steps of 0.05 and stops at about 0.975, the first
    // value not above 1. Alpha follows the scale up and is capped at 1, so the overshoot does not
    // affect it.
    while (t.localScale().x < 1.2f) {
        co_await sl::realSeconds(0.01);
        grow(t.localScale() + sl::Vec3{0.075f, 0.075f, 0});
    }
    while (t.localScale().x > 1.0f) {
        co_await sl::realSeconds(0.01);
        t.setLocalScale(t.localScale() - sl::Vec3{0.05f, 0.05f, 0});
    }
}

// The controller does not report a state when it shows a panel instead, so this is where the host
// hears of it. The number sent is the panel's own `panelState`, not the one the controller was
// given.
void RewardCanvas::OnCloseBtnClick(RewardPanel& panel) {
    panel.gameObject().setActive(false);
    if (rewardPanel) rewardPanel->setActive(false);
    host::changeState(panel.panelState);
}

void RewardCanvas::afterVideo(const std::string& name, void (RewardCanvas::*grant)(RewardPanel&)) {
    sl::ObjectId canvas = gameObject().id();
    // Holds the canvas id and the panel name rather than `this` and a reference, which would
    // dangle if either object were destroyed while the video plays.
    auto run = [canvas, name, grant] {
        // The video may end scenes later: the canvas is kept, but look it up again.
        sl::GameObject* object = canvas.get();
        auto* self = object ? object->getComponent<RewardCanvas>() : nullptr;
        if (RewardPanel* p = self ? self->panelNamed(name) : nullptr) (self->*grant)(*p);
    };
    host::openVideo(run);
}

void RewardCanvas::OnGetRewardBtnClick(RewardPanel& panel) {
    afterVideo(panel.gameObject().name(), &RewardCanvas::grantReward);
}

void RewardCanvas::OnDoubleRewardBtnClick(RewardPanel& panel) {
    afterVideo(panel.gameObject().name(), &RewardCanvas::grantDouble);
}

namespace {
// The gold panel gives 500, or 1000 when doubled; the doubled gun panel adds 500 to its gun.
constexpr int kPanelGold = 500;
}  // namespace

// `panelState` alone picks the reward: 7 loads a gun scene, 2 unlocks a gun, 1 pays gold. Any
// other value grants nothing, yet the reward sound still plays and the panel still closes.
void RewardCanvas::grantReward(RewardPanel& panel) {
    sl::Log::info("领取奖励");
    ui_sound::play(ui_sound::Cue::Reward);
    if (panel.panelState == number(PlayState::PlayTimeReward)) {
        sl::Log::info("体验新枪械");
        tryGun(panel);
    } else if (panel.panelState == number(PlayState::GunSelection)) {
        sl::Log::info("解锁新枪械");
        progress::unlockNextVideoGun();
    } else if (panel.panelState == number(PlayState::MainMenu)) {
        sl::Log::info("领取 500 金币");
        progress::addGold(kPanelGold);
        ui_sound::play(ui_sound::Cue::Gold);
    }
    // Comes after the grant and still uses the panel, so the panel must outlive the scene load
    // that tryGun asks for.
    OnCloseBtnClick(panel);
}

// Twice what the panel's own button gives: twice the gold, or the gun and a gold panel's gold.
// A gun to try is tried once either way.
void RewardCanvas::grantDouble(RewardPanel& panel) {
    sl::Log::info("领取双倍奖励");
    ui_sound::play(ui_sound::Cue::Reward);
    if (panel.panelState == number(PlayState::PlayTimeReward)) {
        tryGun(panel);
    } else if (panel.panelState == number(PlayState::GunSelection)) {
        progress::unlockNextVideoGun();
        progress::addGold(kPanelGold);
        ui_sound::play(ui_sound::Cue::Gold);
    } else if (panel.panelState == number(PlayState::MainMenu)) {
        progress::addGold(2 * kPanelGold);
        ui_sound::play(ui_sound::Cue::Gold);
    }
    OnCloseBtnClick(panel);
}

// RandomGuns sits on the panel's own object and has made its pick at setup. With no such component
// or an empty `loadName`, no scene is loaded.
void RewardCanvas::tryGun(RewardPanel& panel) {
    auto* guns = panel.gameObject().getComponent<RandomGuns>();
    if (guns && !guns->loadName.empty()) sl::SceneManager::load(guns->loadName);
}
