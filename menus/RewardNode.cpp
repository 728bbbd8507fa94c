/*
 * Gives the host one lasting object to call RewardSuccess on, and passes that call on to the host
 * bridge, which keeps the video requests; the node stores none itself. Creation claims the shared
 * slot that instance() reads, and destruction releases it.
 */
#include "menus/RewardNode.h"

#include "bridges/Host.h"
#include "engine/content/Registry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/KeptInstance.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/store/Preferences.h"

SL_COMPONENT(RewardNode);

namespace {
using Kept = sl::KeptInstance<RewardNode>;
}

RewardNode* RewardNode::instance() {
    return Kept::current();
}

void RewardNode::describe(sl::Fields& f) {
    f.op("RewardSuccess", [this] { RewardSuccess(); });
}

void RewardNode::onCreate() {
    Kept::claim(*this);
}

void RewardNode::onDestroy() {
    Kept::release(*this);
}

// Wiping every preference is a developer's reset: a player's stray Delete key must not lose
// their unlocks and gold.
void RewardNode::onFrame() {
    if (!sl::Application::isEditor() || !sl::Input::keyDown(sl::Key::Delete)) return;
    sl::Log::info("RewardNode: every preference deleted");
    // Clears the whole store, not just progress; gold(), for one, then reads its default of 0.
    sl::Engine::current().preferences().deleteAll();
}

void RewardNode::RewardSuccess() {
    sl::Log::info("RewardSuccess");
    host::rewardSuccess();
}
