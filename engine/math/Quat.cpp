/*
 * Builds, combines, applies and blends rotations held as quaternions. Degrees are turned into
 * half-angle radians on the way in, and eulerAngles() undoes the y * x * z product that euler()
 * forms. The formulas rely on unit length, which nlerp() restores after blending.
 */
#include "engine/math/Quat.h"

#include <numbers>

namespace sl {
namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

// Angles are reported in [0, 360); values a hair below 360 from rounding read as 0.
float wrapDegrees(float a) {
    // fmod keeps the sign, so -30 becomes 330 by the addition. A tiny negative such as -0.00001
    // rounds to 360 there, which the last test turns into 0.
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    if (a >= 359.9999f) a = 0;
    return a;
}
}  // namespace

Quat Quat::axisAngle(Vec3 axis, float degrees) {
    float half = degrees * kDegToRad * 0.5f;
    float s = std::sin(half);
    float len = length(axis);
    // A zero axis has no direction to divide out, so it gives the identity.
    if (len == 0) return {};
    return {axis.x / len * s, axis.y / len * s, axis.z / len * s, std::cos(half)};
}

Quat Quat::euler(Vec3 d) {
    return axisAngle({0, 1, 0}, d.y) * axisAngle({1, 0, 0}, d.x) * axisAngle({0, 0, 1}, d.z);
}

Vec3 Quat::eulerAngles() const {
    // Inverse of euler(): R = Ry * Rx * Rz.
    float sinX = 2 * (w * x - y * z);
    // Rounding can push the sine just past 1, where asin would return NaN.
    sinX = std::clamp(sinX, -1.0f, 1.0f);
    float ax, ay, az;
    // With x within about a degree of straight up or down, y and z turn about the same axis. The
    // whole turn is given to y: euler(90, 30, 10) reads back as about (90, 20, 0).
    if (std::fabs(sinX) > 0.9999f) {
        ax = std::asin(sinX);
        ay = std::atan2(-2 * (x * z - w * y), 1 - 2 * (y * y + z * z));
        az = 0;
    } else {
        ax = std::asin(sinX);
        ay = std::atan2(2 * (x * z + w * y), 1 - 2 * (x * x + y * y));
        az = std::atan2(2 * (x * y + w * z), 1 - 2 * (x * x + z * z));
    }
    return {wrapDegrees(ax * kRadToDeg), wrapDegrees(ay * kRadToDeg), wrapDegrees(az * kRadToDeg)};
}

// The product applies b first, then a.
Quat operator*(Quat a, Quat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vec3 Quat::rotate(Vec3 v) const {
    Vec3 u{x, y, z};
    Vec3 t = cross(u, v) * 2.0f;
    return v + t * w + cross(u, t);
}

Quat nlerp(Quat a, Quat b, float t) {
    t = clamp01(t);
    // Blend along the shorter arc.
    float sign = (a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w) < 0 ? -1.0f : 1.0f;
    Quat q{a.x + (b.x * sign - a.x) * t, a.y + (b.y * sign - a.y) * t, a.z + (b.z * sign - a.z) * t,
           a.w + (b.w * sign - a.w) * t};
    float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (len == 0) return b;
    // Returns b itself, not its negated or renormalised form, so a finished blend compares equal
    // to its target.
    if (t == 1.0f) return b;
    return {q.x / len, q.y / len, q.z / len, q.w / len};
}

}  // namespace sl
