#pragma once
// The game's view of the frame clock: delta, game time and real time, the same all frame.

namespace sl {

// The frame clock. Values are read once per frame; everything in a frame sees the same ones.
struct Clock {
    float delta = 0;          // scaled duration of the last frame, seconds
    float unscaledDelta = 0;  // real duration of the last frame
    double gameTime = 0;      // scaled time since start
    double realTime = 0;      // unscaled time since start
    float timeScale = 1;
    float fixedDelta = 0.02f;
    long frame = 0;  // frames begun so far; the first frame is 1
};

class Time {
  public:
    static float delta();
    static float unscaledDelta();
    static double gameTime();
    static double realTime();
    static float timeScale();
    static void setTimeScale(float scale);
    static float fixedDelta();
    static long frame();
};

}  // namespace sl
