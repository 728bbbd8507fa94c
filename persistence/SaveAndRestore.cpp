/*
 * Holds the gun's object tree as a snapshot and moves it between the scene and the store. On setup
 * the snapshot comes from the store if the gun's name is a key there, else from the scene. Each
 * StateChanged notice then refreshes it, whole or node by node through the path dictionary, and
 * writes it back as JSON. The object's name is the key for reading and writing, so renaming the
 * gun in between would address another entry. The dictionary points into the snapshot, so a whole
 * tree is replaced only through SetSaveSceneObject, which rebuilds both.
 */
#include "persistence/SaveAndRestore.h"

#include "engine/content/Registry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "persistence/DataManager.h"
#include "persistence/ExtensionsUtils.h"
#include "persistence/ResourceManager.h"
#include "persistence/StateSaveManager.h"

SL_COMPONENT_LIMITED(SaveAndRestore, sl::ComponentLimit::OnePerObject);

void SaveAndRestore::onEnable() {
    subscription_ = StateSaveManager::StateChanged().add(
        [this](const std::vector<sl::GameObject*>* objects, std::optional<bool> isSprite) {
            OnStateChanged(objects, isSprite);
        });
}

void SaveAndRestore::onDisable() {
    StateSaveManager::StateChanged().remove(subscription_);
    // Back to the value the member starts with, so the next onEnable subscribes afresh.
    subscription_ = -1;
}

void SaveAndRestore::onSetup() {
    if (DataManager::HasKey(gameObject().name()))
        LoadFromDataManager();
    else
        SetSaveSceneObject(ExtensionsUtils::ToSave(gameObject()));
}

void SaveAndRestore::Referesh(bool isSceneObjectOnly) {
    if (isSceneObjectOnly)
        Restore(saveSceneObject);
    else
        LoadFromDataManager();
}

// The order of steps matters. The tree is first moved to its final place, then its parent links
// are set, and only then are paths asked for, because fullPath() caches its first answer. The
// dictionary comes last, as its pointers would dangle if the tree moved or its child lists changed
// afterwards.
void SaveAndRestore::SetSaveSceneObject(SaveSceneObject node) {
    saveSceneObject = std::move(node);
    saveSceneObject.LazyLoadSave();
    pathVSaveDictionary.clear();
    std::vector<SaveSceneObject*> pending{&saveSceneObject};
    while (!pending.empty()) {
        SaveSceneObject* at = pending.back();
        pending.pop_back();
        pathVSaveDictionary.try_emplace(at->fullPath(), at);
        // Children pushed last to first, so they are visited in child order.
        for (auto child = at->childs.rbegin(); child != at->childs.rend(); ++child)
            pending.push_back(&*child);
    }
}

void SaveAndRestore::LoadFromDataManager() {
    const std::string& key = gameObject().name();
    std::optional<SaveSceneObject> stored = SaveSceneObject::FromJson(DataManager::GetString(key));
    if (!stored) {
        // Taken as no saved configuration: the scene as authored stays.
        if (DataManager::HasKey(key))
            sl::Log::error("SaveAndRestore: the saved configuration of \"" + key +
                           "\" is not a node tree; keeping the gun as authored");
        SetSaveSceneObject(ExtensionsUtils::ToSave(gameObject()));
        return;
    }
    SetSaveSceneObject(std::move(*stored));
    Restore(saveSceneObject);
}

// A null parent marks the root, which is looked up by name in the scene; below it the first child
// with the node's name is taken. Scene objects that the snapshot does not name are left as they
// are.
void SaveAndRestore::Restore(const SaveSceneObject& node, sl::GameObject* parent) {
    sl::GameObject* object = nullptr;
    if (!parent) {
        object = sl::GameObject::find(node.name);
    } else {
        for (sl::Transform* child : parent->transform().children())
            if (child->gameObject().name() == node.name) {
                object = &child->gameObject();
                break;
            }
    }
    if (!object) {  // gone from the scene (renamed by an update, say): skipped with its subtree
        sl::Log::info("SaveAndRestore: \"" + node.fullPath() +
                      "\" of the saved configuration is not in the scene; skipped");
        return;
    }
    object->setActive(node.isEnabled);
    if (node.spritePart && !node.spritePart->spriteName.empty())
        if (auto* renderer = object->getComponent<sl::SpriteRenderer>()) {
            // A sprite that is gone leaves the part as it is rather than drawing nothing.
            if (const sl::Sprite* sprite = ResourceManager::GetSprite(
                    node.spritePart->spriteName, node.spritePart->texAtlasName))
                renderer->setSprite(sprite);
            else
                sl::Log::info("SaveAndRestore: the saved sprite \"" + node.spritePart->spriteName +
                              "\" of \"" + node.fullPath() +
                              "\" is not among the resources; the part keeps its sprite");
        }
    for (const SaveSceneObject& child : node.childs) Restore(child, object);
}

void SaveAndRestore::OnStateChanged(const std::vector<sl::GameObject*>* sceneObjects,
                                    std::optional<bool> isSprite) {
    if (!sceneObjects || sceneObjects->empty()) {
        SetSaveSceneObject(ExtensionsUtils::ToSave(gameObject()));
        Save();
        return;
    }
    bool handled = false;
    for (sl::GameObject* object : *sceneObjects) {
        auto found = pathVSaveDictionary.find(ExtensionsUtils::GetFullPath(object->transform()));
        if (found != pathVSaveDictionary.end()) {
            SaveSceneObject& node = *found->second;
            node.isEnabled = object->activeSelf();
            // No value counts as true, so only an explicit false leaves the stored sprite alone.
            if (isSprite.value_or(true)) {
                if (!object->getComponent<sl::SpriteRenderer>()) continue;
                node.spritePart = ExtensionsUtils::SpritePartOf(*object);
            }
        }
        handled = true;
    }
    if (handled) Save();
}

void SaveAndRestore::Save() {
    DataManager::SetString(gameObject().name(), saveSceneObject.ToJson());
}
