#pragma once
// Stable ids of part variants and whether a variant is locked now.
#include <string>

#include "builder/Interfaces.h"

namespace sl {
class GameObject;
struct Sprite;
}  // namespace sl

class GlobalHandler {
  public:
    // A scene object: its full path from the scene root. A sprite: its texture's path followed
    // by the sprite's name ("ak47/finishes" + "tan").
    static std::string GetUniqueID(const sl::GameObject& sceneObject);
    static std::string GetUniqueID(const sl::Sprite& sprite);
    // Locked when sold locked and not unlocked since.
    static bool IsItemLocked(const ILockableItem& item);
    static void SetItemLocked(const ILockableItem& item, bool locked = false);
};
