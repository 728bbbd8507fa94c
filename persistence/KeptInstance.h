#pragma once
// The one-instance rule of the store-like components: the instance is created on first use on a
// new object kept across scene loads, a component created while another is the instance
// removes its own object, and one created first becomes the instance.
#include <mutex>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"

template <class T>
class KeptInstance {
  public:
    enum class Claim { New, Held, Duplicate };

    static T* current() { return instance_; }

    // T's creation step runs here at once, or, while a scene is being built, right now by hand
    // and again (as Held) when the engine gets to it.
    static T& Get(const std::string& objectName) {
        if (instance_) return *instance_;
        std::lock_guard lock(lockObj());
        if (instance_) return *instance_;
        if (!sl::Engine::running()) {
            sl::Log::error(objectName + " used with no engine running");
            std::terminate();
        }
        T& created =
            sl::Engine::current().world().createObject(objectName).template addComponent<T>();
        if (!instance_) created.onCreate();
        return *instance_;
    }

    // For T::onCreate: New when `self` just became the instance (and should load).
    static Claim claim(T& self) {
        if (instance_ == &self) return Claim::Held;
        if (instance_) {
            sl::Engine::current().world().destroy(self.gameObject());
            return Claim::Duplicate;
        }
        instance_ = &self;
        sl::Engine::current().world().keepAcrossLoads(self.gameObject());
        return Claim::New;
    }

    // For T::onDestroy.
    static void release(T& self) {
        if (instance_ == &self) instance_ = nullptr;
    }

    // Serialises the creation of the instance (and whatever else T wants serialised).
    static std::mutex& lockObj() {
        static std::mutex lock;
        return lock;
    }

  private:
    static inline T* instance_ = nullptr;
};
