#pragma once
#include "engine/math/Vec.h"

namespace sl {

// A half-line: what a camera casts through a screen point and colliders are tested against.
struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length
};

}  // namespace sl
