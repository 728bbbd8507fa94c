#pragma once
// A value of the running world's own, for the layers above it that keep something per world
// (a table read from the world's content, what was reported in it): made on first use, gone
// with the world, so two engines in one program share none. T is a type of its user's own.
#include <optional>

#include "engine/core/World.h"

namespace sl {

template <class T>
T& worldLocal() {
    return World::current().local<T>();
}

// A value of the world's own that is made once and then kept, empty until its user fills it:
// a table read from the world's content. T is a type of its user's own, as above.
template <class T>
std::optional<T>& worldCache() {
    struct Cache {
        std::optional<T> value;
    };
    return worldLocal<Cache>().value;
}

}  // namespace sl
