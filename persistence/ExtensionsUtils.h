#pragma once
// Snapshots and paths of scene objects.
#include <string>

#include "persistence/SaveSceneObject.h"

namespace sl {
class GameObject;
class Transform;
}  // namespace sl

namespace ExtensionsUtils {

// The object and all its descendants, active or not, in child order. Only the top node gets
// `parent`; the links below are set by LazyLoadSave once the tree is in its final place.
SaveSceneObject ToSave(const sl::GameObject& object, SaveSceneObject* parent = nullptr);

// The names of the object and its parents from the scene root down, joined by "/".
std::string GetFullPath(const sl::Transform& transform);

// The sprite part showing `object`'s sprite renderer's sprite; none without one.
std::optional<SaveSceneObject::SpritePart> SpritePartOf(const sl::GameObject& object);

}  // namespace ExtensionsUtils
