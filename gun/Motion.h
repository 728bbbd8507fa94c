#pragma once
// Blends for the timed motions of the gun parts. A motion must end on its target exactly (the
// action compares the slider's x with its rest x), and a + (b - a) * 1 can miss b by an ulp in
// float, so the last step returns the target itself.
#include "engine/math/Vec.h"

inline sl::Vec3 blendTo(sl::Vec3 from, sl::Vec3 to, float progress) {
    return progress >= 1 ? to : sl::lerp(from, to, progress);
}

inline float blendTo(float from, float to, float progress) {
    return progress >= 1 ? to : sl::lerp(from, to, sl::clamp01(progress));
}
