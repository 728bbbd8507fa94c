#pragma once
// A static of a component type whose value belongs to the running world: declared as
// `static inline sl::PerWorld<Shot*> instance;`, it reads and is assigned like the plain static
// it replaces, but each world has its own value, starting empty (null, zero), so two engines in
// one program share none and a new world never meets the last one's.
#include <cstddef>
#include <type_traits>
#include <utility>

#include "engine/core/World.h"

namespace sl {

template <class T>
class PerWorld {
  public:
    PerWorld() : slot_(World::newLocalSlot()) {}
    PerWorld(const PerWorld&) = delete;
    // Assigns the value, as between the plain statics.
    PerWorld& operator=(const PerWorld& other) {
        get() = other.get();
        return *this;
    }

    T& get() const { return World::current().localAt<T>(slot_); }
    operator T&() const { return get(); }
    PerWorld& operator=(T value) {
        get() = std::move(value);
        return *this;
    }
    T operator->() const requires std::is_pointer_v<T> { return get(); }
    PerWorld& operator+=(T by) requires std::is_arithmetic_v<T> {
        get() += by;
        return *this;
    }
    PerWorld& operator-=(T by) requires std::is_arithmetic_v<T> {
        get() -= by;
        return *this;
    }

    friend bool operator==(const PerWorld& a, const T& b) { return a.get() == b; }

  private:
    std::size_t slot_;
};

}  // namespace sl
