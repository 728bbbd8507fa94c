/*
 * Handles a tap on a gun button: a free or unlocked gun opens behind the loading screen, any other
 * goes through its video or its price. Both ways save the unlock first and then clear the lock
 * image of the button chosen last.
 */
#include "menus/LoadScene.h"

#include "bridges/Host.h"
#include "engine/content/Registry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "flow/LoadingScreen.h"
#include "menus/GunButtonLock.h"
#include "menus/GunRoster.h"
#include "menus/Progress.h"
#include "menus/UiSound.h"

SL_COMPONENT(LoadScene);

namespace {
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
    // Has to run before "myLoadLevel" for the same tap, since that takes the button whose lock it
    // clears from here.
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
    const roster::Gun* gun = roster::byScene(name);
    // A scene that the roster does not list opens as well, with no unlock check.
    if (!gun || gun->free() || progress::unlocked(gun->unlockKey)) {
        open(name);
        return;
    }
    // The callback holds copies of the name and key, and an id in place of the button pointer, so
    // it relies on neither this component nor the button outliving the video.
    std::string key = gun->unlockKey;
    sl::ObjectId button = currentButton ? currentButton->id() : sl::ObjectId{};
    if (gun->video) {
        ui_sound::play(ui_sound::Cue::Locked);
        host::openVideo([name, key, button] {
            sl::Log::info("解锁" + name);
            progress::unlock(key);
            ui_sound::play(ui_sound::Cue::Unlock);
            showUnlocked(button);
        });
        return;
    }
    // Gold equal to the price is enough: 500 buys a gun priced at 500.
    if (progress::gold() < gun->price) {
        ui_sound::play(ui_sound::Cue::Locked);
        host::showTip("金币不足，请获取足够的金币");
        return;
    }
    sl::Log::info("解锁" + name);
    progress::buy(key, gun->price);
    ui_sound::play(ui_sound::Cue::Unlock);
    showUnlocked(button);
}
