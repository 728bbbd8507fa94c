#pragma once
// Keeps the configuration of a built gun: a snapshot of the gun's object tree (which variants
// are active, which sprite each part shows), stored in the key-value store under the gun root's
// name on every equip and put back when the scene starts or a preview is undone.
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "persistence/SaveSceneObject.h"

namespace sl {
class GameObject;
}

class SaveAndRestore : public sl::Component {
  public:
    SaveSceneObject saveSceneObject;
    // Every node of the snapshot by its full path; the first node wins on equal paths.
    std::unordered_map<std::string, SaveSceneObject*> pathVSaveDictionary;

    // true: put the scene back to the snapshot in memory; false: reload it from the store
    // first.
    void Referesh(bool isSceneObjectOnly = false);

    void onEnable() override;
    void onSetup() override;
    void onDisable() override;

  private:
    void SetSaveSceneObject(SaveSceneObject node);
    void LoadFromDataManager();
    void Restore(const SaveSceneObject& node, sl::GameObject* parent = nullptr);
    void OnStateChanged(const std::vector<sl::GameObject*>* sceneObjects,
                        std::optional<bool> isSprite);
    void Save();

    int subscription_ = -1;
};
