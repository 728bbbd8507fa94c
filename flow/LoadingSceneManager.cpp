/*
 * Destroys the singleton's whole object, and does nothing when there is no instance.
 */
#include "flow/LoadingSceneManager.h"

#include "engine/content/Registry.h"
#include "engine/core/SceneManager.h"

SL_COMPONENT(LoadingSceneManager);

void LoadingSceneManager::UnloadLoadingScene() {
    if (LoadingSceneManager* m = instance()) sl::SceneManager::destroy(m->gameObject());
}
