/*
 * Keeps lock flags inverted: locking writes 0, the same value IsLocked reads for an id never
 * written.
 */
#include "builder/PrefManager.h"

#include "persistence/DataManager.h"

void PrefManager::SetLocked(const std::string& itemUniqueId, bool locked) {
    DataManager::SetInt(LOCKED_PREFIX + itemUniqueId, locked ? 0 : 1);
}

bool PrefManager::IsLocked(const std::string& itemUniqueID) {
    return DataManager::GetInt(LOCKED_PREFIX + itemUniqueID, 0) == 0;
}
