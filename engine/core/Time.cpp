#include "engine/core/Time.h"

#include <algorithm>

#include "engine/runtime/Engine.h"

namespace sl {
namespace {
Clock& clock() {
    return Engine::current().clock();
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
    clock().timeScale = std::max(0.0f, scale);
}
float Time::fixedDelta() {
    return clock().fixedDelta;
}
long Time::frame() {
    return Engine::running() ? clock().frame : 0;
}

}  // namespace sl
