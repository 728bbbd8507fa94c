#pragma once
// The instance of a service that belongs to the running engine. The engine publishes each of
// its services here while it is current, so the static helpers a component calls
// (`Input::pointerDown`, `Resources::sprite`, `Audio::masterVolume`) reach the running engine's
// service without knowing the engine above them.
#include <cstdlib>

#include "engine/core/Log.h"

namespace sl {

template <class T>
class Current {
  public:
    // The current instance; asking with none current is a fault of the program.
    static T& get() {
        if (!instance_) {
            Log::error("no engine is running");
            std::abort();
        }
        return *instance_;
    }
    static T* find() { return instance_; }
    // Called by the engine only, as it becomes current and as it stops being current.
    static void set(T* instance) { instance_ = instance; }

  private:
    static inline T* instance_ = nullptr;
};

}  // namespace sl
