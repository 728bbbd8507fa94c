/*
 * Keeps one overlay object for the whole run and switches its image on and off through static
 * calls, which do nothing while no instance is registered.
 */
#include "flow/LoadingScreen.h"

#include "engine/content/Registry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

SL_COMPONENT(LoadingScreen);

void LoadingScreen::describe(sl::Fields& f) {
    f.field("loadingScreenImage", loadingScreenImage);
    f.op("show", [] { show(); });
    f.op("hide", [] { hide(); });
}

void LoadingScreen::onCreate() {
    if (!require(loadingScreenImage, "its loadingScreenImage")) return;
    loadingScreenImage->setActive(true);
    if (instance && instance != this) {
        sl::SceneManager::destroy(gameObject());
        // `instance` is still the earlier overlay here, so this hides that one's image while the
        // duplicate's object goes.
        hide();
        return;
    }
    instance = this;
    loadingScreenImage->setActive(false);
    sl::SceneManager::keepAcrossLoads(gameObject());
}

void LoadingScreen::onFrame() {
    if (!sl::SceneManager::isLoading() || sl::SceneManager::activeSceneIndex() == 0) hide();
}

void LoadingScreen::onDestroy() {
    // A duplicate being destroyed must not clear the pointer to the overlay that stays.
    if (instance == this) instance = nullptr;
}

void LoadingScreen::show() {
    if (instance && instance->loadingScreenImage) instance->loadingScreenImage->setActive(true);
}

void LoadingScreen::hide() {
    if (instance && instance->loadingScreenImage) instance->loadingScreenImage->setActive(false);
}
