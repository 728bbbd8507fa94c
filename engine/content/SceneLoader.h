#pragma once
// Builds scenes and prefabs from their JSON files (the format is in docs/scene-format.md).
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace sl {

class SceneLoader {
  public:
    explicit SceneLoader(std::filesystem::path contentDir) : contentDir_(std::move(contentDir)) {}

    // The scene file content/scenes/<name>.json. Errors name the file, the object path and the
    // field; what could be built is kept, so one bad value never loses the whole scene.
    std::unique_ptr<Scene> loadScene(const std::string& name, int buildIndex,
                                     std::vector<std::string>& errors);
    // A copy of content/prefabs/<name>.json in `scene`, under `parent` (null: at the root).
    GameObject* instantiatePrefab(Scene& scene, const std::string& name, Transform* parent,
                                  std::vector<std::string>& errors);
    // A copy of an object built from a file (a template), under `parent`: rebuilt from its
    // file entry, with the original's name, local transform and active flag; references into
    // the original point into the copy, others are shared. Objects made by code cannot be
    // copied (an error).
    GameObject* copyObject(Scene& scene, const GameObject& original, Transform* parent,
                           std::vector<std::string>& errors);
    // Objects of a scene file given as text (tests and fixtures).
    std::unique_ptr<Scene> loadSceneText(const std::string& text, const std::string& fileLabel,
                                         const std::string& name, int buildIndex,
                                         std::vector<std::string>& errors);

  private:
    std::filesystem::path contentDir_;
};

}  // namespace sl
