#pragma once
// Rotation as a unit quaternion. Euler angles are degrees about x, y and z, applied z first,
// then x, then y, and read back in [0, 360).
#include "engine/math/Vec.h"

namespace sl {

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    static Quat identity() { return {}; }
    static Quat axisAngle(Vec3 axis, float degrees);
    static Quat euler(Vec3 degrees);
    static Quat euler(float x, float y, float z) { return euler(Vec3{x, y, z}); }
    Vec3 eulerAngles() const;
    Quat inverse() const { return {-x, -y, -z, w}; }
    Vec3 rotate(Vec3 v) const;

    friend Quat operator*(Quat a, Quat b);
    friend bool operator==(Quat a, Quat b) = default;
};

// The rotation blend of the game's motions: linear in the four components, then normalised.
Quat nlerp(Quat a, Quat b, float t);

}  // namespace sl
