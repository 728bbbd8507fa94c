/*
 * Raises the overlay before asking for the load; with no LoadingScreen instance, show() does
 * nothing and the load is still requested.
 */
#include "flow/LockedSceneManager.h"

#include "engine/content/Registry.h"
#include "engine/core/Fields.h"
#include "engine/core/SceneManager.h"
#include "flow/LoadingScreen.h"

SL_COMPONENT(LockedSceneManager);

void LockedSceneManager::describe(sl::Fields& f) {
    f.field("gunSceneName", gunSceneName);
    f.op("LoadLevel", [this] { LoadLevel(); });
}

void LockedSceneManager::LoadLevel() {
    LoadingScreen::show();
    sl::SceneManager::load(gunSceneName);
}
