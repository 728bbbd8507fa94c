#pragma once
// A value of the running world's own, for the layers above it that keep something per world
// (a table read from the world's content, what was reported in it): made on first use, gone
// with the world, so two engines in one program share none. T is a type of its user's own.
#include "engine/core/World.h"

namespace sl {

template <class T>
T& worldLocal() {
    return World::current().local<T>();
}

}  // namespace sl
