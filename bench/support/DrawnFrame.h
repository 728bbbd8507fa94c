#pragma once
// Times drawing the engine's current frame offscreen at the benchmarks' window size, once
// drawn before timing so rasters made on first use are not counted. Each frame is drawn whole,
// as a new screen's first frame is (`whole`), or over the same frame, where nothing changed.
#include <benchmark/benchmark.h>

#include "engine/backend/sdl/Offscreen.h"
#include "engine/runtime/Engine.h"

namespace bench {

constexpr int kDrawWidth = 1280, kDrawHeight = 720;

inline void timeDrawnFrame(benchmark::State& state, sl::Engine& engine, bool whole = true) {
    sl::Offscreen screen(kDrawWidth, kDrawHeight);
    if (!screen.ok()) {
        state.SkipWithError(screen.error().c_str());
        return;
    }
    screen.draw(engine);
    for (auto _ : state) {
        if (whole) screen.renderer().targetChanged();
        screen.draw(engine);
    }
}

}  // namespace bench
