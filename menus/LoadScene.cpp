#include "menus/LoadScene.h"

#include <string_view>

#include "engine/content/Registry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "flow/LoadingScreen.h"
#include "menus/GunButtonLock.h"
#include "menus/HostBridge.h"
#include "menus/Progress.h"
#include "menus/UiSound.h"

SL_COMPONENT(LoadScene);

namespace {
struct LockedGun {
    std::string_view scene, key;
    int price;  // 0: a video unlocks it
};
constexpr LockedGun kLocked[] = {
    {"sar", "SarUnlock", 0}, {"dragunov", "DragunovUnlock", 0}, {"shotgun", "ShotGunUnlock", 0},
    {"p3", "p3Unlock", 0},   {"master", "MasterUnlock", 999},   {"glock", "GlockUnlock", 1688},
};

void open(const std::string& name) {
    LoadingScreen::show();
    sl::SceneManager::load(name);
}

// The lock of a button, if the button is still there (a video may end later).
void showUnlocked(sl::ObjectId id) {
    sl::GameObject* button = id.get();
    if (!button) return;
    if (auto* lock = button->getComponent<GunButtonLock>()) lock->IsLock(false);
}
}  // namespace

void LoadScene::describe(sl::Fields& f) {
    f.field("currentButton", currentButton);
    f.op("CurrentGunButton", [this](const std::string& path) {
        sl::GameObject* button = sl::GameObject::find(path);
        if (!button)
            sl::Log::error(gameObject().path() + ": LoadScene: no button \"" + path + "\"");
        CurrentGunButton(button);
    });
    f.op("myLoadLevel", [this](const std::string& name) { myLoadLevel(name); });
}

void LoadScene::CurrentGunButton(sl::GameObject* obj) {
    currentButton = obj;
}

void LoadScene::myLoadLevel(const std::string& name) {
    const LockedGun* gun = nullptr;
    for (const LockedGun& g : kLocked)
        if (g.scene == name) gun = &g;
    if (!gun || progress::unlocked(gun->key)) {
        open(name);
        return;
    }
    std::string key(gun->key);
    sl::ObjectId button = currentButton ? currentButton->id() : sl::ObjectId{};
    if (gun->price == 0) {
        ui_sound::play(ui_sound::Cue::Locked);
        bridge::openVideo([name, key, button] {
            sl::Log::info("解锁" + name);
            progress::unlock(key);
            ui_sound::play(ui_sound::Cue::Unlock);
            showUnlocked(button);
        });
        return;
    }
    if (progress::gold() < gun->price) {
        ui_sound::play(ui_sound::Cue::Locked);
        bridge::showTip("金币不足，请获取足够的金币");
        return;
    }
    sl::Log::info("解锁" + name);
    progress::buy(key, gun->price);
    ui_sound::play(ui_sound::Cue::Unlock);
    showUnlocked(button);
}
