#pragma once
// A scene object: its name, tag and activity, its components and its place in the transform
// tree, and the file entry it came from.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectId.h"
#include "engine/core/Transform.h"

namespace sl {

class Scene;

// Where an object came from: its entry in a scene or prefab file, kept so the object can be
// copied as a template. `base` is the prefab copy its references are relative to.
struct ObjectDefinition {
    std::shared_ptr<const nlohmann::json> document;
    const nlohmann::json* entry = nullptr;
    std::string file;
    ObjectId base;
};

class GameObject {
  public:
    explicit GameObject(std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    // Lookups in the running engine's scenes: active objects only.
    static GameObject* find(std::string_view nameOrPath);
    static GameObject* findWithTag(std::string_view tag);
    static std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag);

    // A handle that finds this object while it exists, and nothing after.
    ObjectId id() const { return id_; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    int order() const { return order_; }  // draw order: larger is drawn later, on top
    void setOrder(int order) { order_ = order; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const { return scene_; }
    // The path from the scene root, "ak47 parts/pivot/slider".
    std::string path() const;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);
    bool destroyed() const { return destroyed_; }

    // Adds a component; its creation step runs at once when the object is active in a loaded
    // scene.
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        attach(std::move(owned), "");
        return ref;
    }
    Component& attach(std::unique_ptr<Component> component, std::string typeName);

    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    // On this object or its descendants, depth first; inactive ones only when asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (Transform* c : transform_.children())
            if (auto* t = c->gameObject().getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
        for (Transform* c : transform_.children())
            c->gameObject().getComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    T* getComponentInParent() const {
        for (const GameObject* at = this; at;
             at = at->transform_.parent() ? &at->transform_.parent()->gameObject() : nullptr)
            if (auto* t = at->getComponent<T>()) return t;
        return nullptr;
    }
    Component* getComponent(std::string_view typeName) const;
    // Set by the scene loader for objects built from a file; empty for objects made by code.
    ObjectDefinition definition;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  private:
    friend class Transform;
    friend class Scene;
    friend class World;
    void hierarchyChanged();
    void refreshActive(bool parentActive);

    ObjectId id_;
    std::string name_;
    std::string tag_;
    int order_ = 0;
    Transform transform_;
    Scene* scene_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // true once the object sits active in a loaded scene
    bool destroyed_ = false;
    std::vector<std::unique_ptr<Component>> components_;
};

// Inline: the frame loop asks this of every component several times a frame.
inline bool Component::isLive() const {
    return enabled_ && created_ && !inert_ && !destroyed_ && !owner_->destroyed() &&
           owner_->activeInHierarchy();
}

}  // namespace sl
