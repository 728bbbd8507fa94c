/*
 * Shows and hides one loading image through static calls that act on the instance held by
 * KeptInstance. Each component tries to claim that place at creation and releases it on
 * destruction, while the frame step takes the image down again.
 */
#include "flow/LoadingScreen.h"

#include "engine/content/Registry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/KeptInstance.h"
#include "engine/core/SceneManager.h"

SL_COMPONENT(LoadingScreen);

namespace {
using Kept = sl::KeptInstance<LoadingScreen>;
}

LoadingScreen* LoadingScreen::instance() {
    return Kept::current();
}

void LoadingScreen::describe(sl::Fields& f) {
    f.field("loadingScreenImage", loadingScreenImage);
    f.op("show", [] { show(); });
    f.op("hide", [] { hide(); });
}

void LoadingScreen::onCreate() {
    if (!require(loadingScreenImage, "its loadingScreenImage")) return;
    loadingScreenImage->setActive(true);
    if (Kept::claim(*this) == Kept::Claim::Duplicate) {
        hide();
        return;
    }
    loadingScreenImage->setActive(false);
}

void LoadingScreen::onFrame() {
    // This runs every frame, so a show() with no load in progress lasts only until the next one.
    if (!sl::SceneManager::isLoading() || sl::SceneManager::activeSceneIndex() == 0) hide();
}

void LoadingScreen::onDestroy() {
    Kept::release(*this);
}

void LoadingScreen::show() {
    LoadingScreen* shown = instance();
    // Without a claimed instance or an image the call does nothing.
    if (shown && shown->loadingScreenImage) shown->loadingScreenImage->setActive(true);
}

void LoadingScreen::hide() {
    LoadingScreen* shown = instance();
    if (shown && shown->loadingScreenImage) shown->loadingScreenImage->setActive(false);
}
