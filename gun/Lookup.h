#pragma once
// Scene lookups shared by the gun components.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

// The component of a kind on an object that may be missing.
template <class T>
T* componentOn(sl::GameObject* o) {
    return o ? o->getComponent<T>() : nullptr;
}

// The gun's parts root: the active scene's name followed by " parts".
inline sl::GameObject* partsRoot() {
    return sl::GameObject::find(sl::SceneManager::activeSceneName() + " parts");
}
