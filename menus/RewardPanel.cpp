/*
 * Each time the panel is enabled, hides its close button and starts a task that brings it back,
 * after a delay and with a short growth if the controller asks for them.
 */
#include "menus/RewardPanel.h"

#include "engine/content/Registry.h"
#include "engine/core/Fields.h"
#include "engine/core/FrameTask.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "menus/RewardController.h"

SL_COMPONENT(RewardPanel);

void RewardPanel::describe(sl::Fields& f) {
    f.field("panelState", panelState);
    f.field("closeBtn", closeBtn);
    f.field("delayTime", delayTime);
}

void RewardPanel::onEnable() {
    // A button set through the field wins; otherwise the child found here is kept for later
    // enables.
    if (!closeBtn)
        if (sl::Transform* t = transform().find("CloseBtn")) closeBtn = &t->gameObject();
    if (!closeBtn) {
        sl::Log::error("未找到指定对象，请添加后再试");
        return;
    }
    startTask(showCloseButton());
}

sl::FrameTask RewardPanel::showCloseButton() {
    RewardController* controller = RewardController::Instance();
    // With no controller, both the delay and the animation apply.
    bool delayed = !controller || controller->isDelayShows;
    bool animated = !controller || controller->isShowAni;
    // While the button is hidden, RewardCanvas does not close the panel on Escape either.
    closeBtn->setActive(false);
    if (delayed) co_await sl::realSeconds(delayTime);
    if (!animated) {
        closeBtn->setActive(true);
        co_return;
    }
    sl::Transform& t = closeBtn->transform();
    t.setLocalScale({0.1f, 0.1f, 1});
    closeBtn->setActive(true);
    // Grows from 0.1 to full size in about nine steps.
    while (t.localScale().x < 1.0f) {
        co_await sl::realSeconds(0.005);
        t.setLocalScale(t.localScale() + sl::Vec3{0.1f, 0.1f, 0});
    }
}
