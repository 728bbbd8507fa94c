/*
 * Builds the ids for part variants, and combines an item's own lock with the stored one.
 */
#include "builder/GlobalHandler.h"

#include "builder/PrefManager.h"
#include "engine/content/Sprite.h"
#include "engine/core/GameObject.h"
#include "persistence/ExtensionsUtils.h"

// Renaming or moving the object changes this id, so an unlock stored under the old one no longer
// applies.
std::string GlobalHandler::GetUniqueID(const sl::GameObject& sceneObject) {
    return ExtensionsUtils::GetFullPath(sceneObject.transform());
}

std::string GlobalHandler::GetUniqueID(const sl::Sprite& sprite) {
    return sprite.texture + sprite.name;
}

bool GlobalHandler::IsItemLocked(const ILockableItem& item) {
    return item.locked() && PrefManager::IsLocked(item.id());
}

void GlobalHandler::SetItemLocked(const ILockableItem& item, bool locked) {
    PrefManager::SetLocked(item.id(), locked);
}
