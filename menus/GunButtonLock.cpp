/*
 * Finds the button's gun by the object's name and turns its saved unlock flag into the state of
 * the lock image.
 */
#include "menus/GunButtonLock.h"

#include "engine/content/Registry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "menus/GunRoster.h"
#include "menus/Progress.h"
#include "menus/RewardController.h"

SL_COMPONENT(GunButtonLock);

void GunButtonLock::describe(sl::Fields& f) {
    f.field("lockImg", lockImg);
    f.field("isLock", isLock);
}

void GunButtonLock::IsLock(bool value) {
    isLock = value;
    if (lockImg) lockImg->setActive(value);
}

void GunButtonLock::readKey() {
    const roster::Gun* gun = roster::byButton(gameObject().name());
    // A free gun's button, or one that no roster entry names, keeps the lock state its scene gave
    // it.
    if (gun && !gun->free()) IsLock(!progress::unlocked(gun->unlockKey));
}

void GunButtonLock::onSetup() {
    readKey();
}

void GunButtonLock::onAfterFrame() {
    if (RewardController::Instance() && RewardController::Instance()->isReward && isLock) readKey();
}
