/*
 * Reads the current world's clock, so these calls need a running world, except frame, which
 * returns 0 without one.
 */
#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/World.h"

namespace sl {
namespace {
Clock& clock() {
    return World::current().clock();
}
}  // namespace

float Time::delta() {
    return clock().delta;
}
float Time::unscaledDelta() {
    return clock().unscaledDelta;
}
double Time::gameTime() {
    return clock().gameTime;
}
double Time::realTime() {
    return clock().realTime;
}
float Time::timeScale() {
    return clock().timeScale;
}
void Time::setTimeScale(float scale) {
    // Negative scales become 0, so game time can stop but is never asked to run backwards.
    clock().timeScale = std::max(0.0f, scale);
}
float Time::fixedDelta() {
    return clock().fixedDelta;
}
long Time::frame() {
    return World::running() ? clock().frame : 0;
}

}  // namespace sl
