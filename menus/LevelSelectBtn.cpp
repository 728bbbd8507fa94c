/*
 * Compares the button's level number with the saved "UnlockLevel" to decide between opening it,
 * refusing it and offering a video. The lock image is refreshed from the same saved number, so an
 * unlock needs no message between buttons.
 */
#include "menus/LevelSelectBtn.h"

#include <limits>

#include "bridges/Host.h"
#include "engine/content/Registry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/runtime/Engine.h"
#include "engine/store/Preferences.h"
#include "engine/ui/Widgets.h"
#include "menus/Progress.h"
#include "menus/RewardController.h"

SL_COMPONENT(LevelSelectBtn);

namespace {
int unlockedLevel() {
    return progress::readInt("UnlockLevel", 1, 0, std::numeric_limits<int>::max());
}
sl::Preferences& prefs() {
    return sl::Engine::current().preferences();
}
}  // namespace

void LevelSelectBtn::describe(sl::Fields& f) {
    f.field("levelName", levelName);
    f.field("lockImg", lockImg);
    f.field("buttonNum", buttonNum);
    f.op("LoadSelectScene", [this] { LoadSelectScene(); });
}

void LevelSelectBtn::onCreate() {
    if (!require(lockImg, "its lockImg") || !require(buttonNum, "its buttonNum label")) return;
    buttonNum->text = std::to_string(levelName);
    if (levelName != 1) return;
    lockImg->setActive(false);
    // A stored 0 would keep even level 1 shut, so the first button raises it to 1. A key that was
    // never stored is left absent.
    if (prefs().hasKey("UnlockLevel") && unlockedLevel() == 0) prefs().setInt("UnlockLevel", 1);
}

void LevelSelectBtn::LoadSelectScene() {
    int u = unlockedLevel();
    bool rewards = RewardController::Instance() && RewardController::Instance()->isReward;
    // With 3 unlocked and rewards in use, level 3 loads, level 4 offers a video and level 5 only
    // shows a tip, so levels cannot be skipped.
    if (levelName <= u) {
        sl::SceneManager::load(std::to_string(levelName));
        prefs().setInt("Current_Level", levelName);
    } else if (!rewards) {
        host::showTip("关卡还未解锁");
    } else if (levelName > u + 1) {
        host::showTip("请先解锁之前的关卡");
    } else {
        // The callback takes a copy of the number, not this button, as the video may end later.
        int level = levelName;
        host::openVideo([level] {
            sl::Log::info("解锁新关卡");
            progress::store("UnlockLevel", level);
        });
    }
}

void LevelSelectBtn::onPhysicsStep() {
    bool locked = unlockedLevel() < levelName;
    if (locked != lockImg->activeSelf()) lockImg->setActive(locked);
}
