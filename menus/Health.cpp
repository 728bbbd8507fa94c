#include "menus/Health.h"

#include <memory>

#include "bridges/Host.h"
#include "engine/content/Registry.h"
#include "engine/core/Fields.h"
#include "engine/core/FrameTask.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/runtime/Engine.h"
#include "menus/LocalizationManager.h"
#include "menus/RewardController.h"

SL_COMPONENT(Health);

namespace {
// Once per engine that starts the player's way: after its first scene has loaded.
[[maybe_unused]] const bool kForcedOnStart = [] {
    sl::Engine::addStartupHook([] {
        if (!sl::Engine::current().options().startupChain) return;
        auto id = std::make_shared<int>();
        *id = sl::SceneManager::addSceneLoadedListener([id](sl::Scene& scene) {
            sl::SceneManager::removeSceneLoadedListener(*id);
            if (scene.name() != "health") sl::SceneManager::load("health");
        });
    });
    return true;
}();
}  // namespace

void Health::describe(sl::Fields& f) {
    f.field("health", health);
}

void Health::onSetup() {
    std::string channel = host::getChannel();
    bool skipped = channel == "none" || channel == "overseas" || channel == "hwedu";
    if (health) health->setActive(!skipped);
    // The language follows the channel on every start. Through the manager, so labels that
    // already read the language follow too.
    LocalizationManager::GetInstance().setLang(channel == "overseas" ? "en" : "zh");
    if (skipped)
        end();
    else
        startTask(endAfter(3));
}

sl::FrameTask Health::endAfter(double seconds) {
    co_await sl::seconds(seconds);
    end();
}

void Health::end() {
    sl::SceneManager::load("MainMenu");
    RewardController::Report(PlayState::MainMenu, "FreeGoldReward");
}
