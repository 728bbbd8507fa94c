/*
 * Registers its object with the scene manager once, at setup.
 */
#include "flow/PersistAcrossScenes.h"

#include "engine/content/Registry.h"
#include "engine/core/SceneManager.h"

SL_COMPONENT(PersistAcrossScenes);

void PersistAcrossScenes::onSetup() {
    sl::SceneManager::keepAcrossLoads(gameObject());
}
