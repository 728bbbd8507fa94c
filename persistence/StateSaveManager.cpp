#include "persistence/StateSaveManager.h"

#include "engine/content/Registry.h"
#include "engine/input/Input.h"
#include "persistence/KeptInstance.h"

SL_COMPONENT_LIMITED(StateSaveManager, sl::ComponentLimit::OnePerScene);

StateSaveManager::Event StateSaveManager::StateChanged;

int StateSaveManager::Event::add(Listener listener) {
    listeners.emplace_back(nextId, std::move(listener));
    return nextId++;
}

void StateSaveManager::Event::remove(int id) {
    std::erase_if(listeners, [id](const auto& entry) { return entry.first == id; });
}

void StateSaveManager::NotifyStateChanged(const std::vector<sl::GameObject*>* sceneObjects,
                                          std::optional<bool> isSprite) {
    // A copy: a listener may subscribe or leave while the notice goes round.
    auto listeners = StateChanged.listeners;
    for (auto& [id, listener] : listeners) listener(sceneObjects, isSprite);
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
