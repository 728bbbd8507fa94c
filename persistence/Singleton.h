/*
 * Finds the component of type T by searching the active scene and then the kept scene, and
 * remembers it per world until it is destroyed. A failed search is not remembered: instance()
 * returns null and searches again on the next call.
 */
#pragma once
// Base of scene-wide single components: the first active loaded component of the type.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/PerWorld.h"
#include "engine/core/SceneManager.h"
#include "engine/runtime/Engine.h"

template <class T>
class Singleton : public sl::Component {
  public:
    static T* instance() {
        if (!s_instance) s_instance = find();
        return s_instance;
    }

    // A subclass that overrides this must call it, or the remembered pointer outlives its object.
    void onDestroy() override {
        if (s_instance == this) s_instance = nullptr;
    }

  protected:
    static inline sl::PerWorld<T*> s_instance;

  private:
    static T* find() {
        if (!sl::Engine::running()) return nullptr;
        for (sl::Scene* scene : {sl::SceneManager::activeScene(), &sl::SceneManager::keptScene()}) {
            if (!scene) continue;
            for (const auto& object : scene->objects())
                if (object->activeInHierarchy() && !object->destroyed())
                    if (T* found = object->getComponent<T>()) return found;
        }
        return nullptr;
    }
};
