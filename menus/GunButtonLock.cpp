/*
 * Shows or hides a gun button's lock image from the saved unlock flag, read at setup and again
 * after each frame while a reward is flagged and the button is still locked.
 */
#include "menus/GunButtonLock.h"

#include <string_view>

#include "engine/content/Registry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "menus/Progress.h"
#include "menus/RewardController.h"

SL_COMPONENT(GunButtonLock);

namespace {
struct ButtonKey {
    std::string_view button, key;
};
// Matched exactly against the object's name: "p3 Button" reads "p3Unlock". A renamed or unlisted
// button matches nothing and keeps its editor isLock and image.
constexpr ButtonKey kKeys[] = {
    {"Sar Button", "SarUnlock"},         {"Dragunov Button", "DragunovUnlock"},
    {"ShotGun Button", "ShotGunUnlock"}, {"p3 Button", "p3Unlock"},
    {"Master Button", "MasterUnlock"},   {"Glock Button", "GlockUnlock"},
};
}  // namespace

void GunButtonLock::describe(sl::Fields& f) {
    f.field("lockImg", lockImg);
    f.field("isLock", isLock);
}

void GunButtonLock::IsLock(bool value) {
    isLock = value;
    if (lockImg) lockImg->setActive(value);
}

void GunButtonLock::readKey() {
    for (const ButtonKey& k : kKeys)
        if (k.button == gameObject().name()) IsLock(!progress::unlocked(k.key));
}

void GunButtonLock::onSetup() {
    readKey();
}

void GunButtonLock::onAfterFrame() {
    if (RewardController::Instance && RewardController::Instance->isReward && isLock) readKey();
}
