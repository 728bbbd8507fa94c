#pragma once
// A half-line: what a camera casts through a screen point and colliders are tested against.
#include "engine/math/Vec.h"

namespace sl {

struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length
};

}  // namespace sl
