/*
 * Passes change notices to the subscribers of the running world's event, and raises one without
 * arguments when S is pressed. The event lives in world-local storage, not in the component, so
 * subscribing and notifying need no instance.
 */
#include "persistence/StateSaveManager.h"

#include "engine/content/Registry.h"
#include "engine/core/KeptInstance.h"
#include "engine/core/WorldLocal.h"
#include "engine/input/Input.h"

SL_COMPONENT_LIMITED(StateSaveManager, sl::ComponentLimit::OnePerScene);

void StateSaveManager::NotifyStateChanged(const std::vector<sl::GameObject*>* sceneObjects,
                                          std::optional<bool> isSprite) {
    StateChanged().invoke(sceneObjects, isSprite);
}

namespace {
struct Notice {
    StateSaveManager::Event event;
};
}  // namespace

StateSaveManager::Event& StateSaveManager::StateChanged() {
    return sl::worldLocal<Notice>().event;
}

StateSaveManager& StateSaveManager::instance() {
    return sl::KeptInstance<StateSaveManager>::get("");
}

void StateSaveManager::onCreate() {
    // Paired with the release in onDestroy, which passes the same object.
    sl::KeptInstance<StateSaveManager>::claim(*this);
}

void StateSaveManager::onFrame() {
    if (sl::Input::keyDown(sl::Key::S)) NotifyStateChanged();
}

void StateSaveManager::onDestroy() {
    sl::KeptInstance<StateSaveManager>::release(*this);
}
