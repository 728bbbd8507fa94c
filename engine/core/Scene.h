#pragma once
// The objects of one loaded scene, or of the set kept across loads.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"

namespace sl {

class Scene {
  public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    ~Scene();

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    bool loaded() const { return loaded_; }

    // A new object at the root or under `parent` (which must be in this scene).
    GameObject& createObject(std::string name, Transform* parent = nullptr);
    std::vector<GameObject*> roots() const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    // By name, or by slash path from a root ("ak47 parts/pivot"), active objects only.
    GameObject* find(std::string_view nameOrPath) const;
    GameObject* findWithTag(std::string_view tag) const;
    void findAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const;

  private:
    friend class World;
    // Moves `root` and its descendants into `to`.
    void moveTree(GameObject& root, Scene& to);
    void removeDestroyed();

    std::string name_;
    int buildIndex_;
    bool loaded_ = false;
    std::vector<std::unique_ptr<GameObject>> objects_;  // creation order
};

}  // namespace sl
