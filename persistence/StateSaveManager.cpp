#include "persistence/StateSaveManager.h"

#include "engine/content/Registry.h"
#include "engine/input/Input.h"
#include "persistence/KeptInstance.h"

SL_COMPONENT_LIMITED(StateSaveManager, sl::ComponentLimit::OnePerScene);

void StateSaveManager::NotifyStateChanged(const std::vector<sl::GameObject*>* sceneObjects,
                                          std::optional<bool> isSprite) {
    StateChanged.invoke(sceneObjects, isSprite);
}

StateSaveManager& StateSaveManager::instance() {
    return KeptInstance<StateSaveManager>::Get("");
}

void StateSaveManager::onCreate() {
    KeptInstance<StateSaveManager>::claim(*this);
}

void StateSaveManager::onFrame() {
    if (sl::Input::keyDown(sl::Key::S)) NotifyStateChanged();
}

void StateSaveManager::onDestroy() {
    KeptInstance<StateSaveManager>::release(*this);
}
