// One drawn frame of every scene of the build list, with SDL's software renderer at 1280 x 720
// offscreen: what a machine without a graphics card pays per frame. The scene runs a second
// of play first, so its sprites are rasterized and its labels rendered, as in a running game.
// Goal: under 4 ms a frame.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <algorithm>
#include <filesystem>

#include "bench/support/Goals.h"
#include "engine/backend/sdl/Offscreen.h"
#include "engine/content/BuildList.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr double kGoalMs = 4;

std::filesystem::path dataFolder() {
    return std::filesystem::temp_directory_path() /
           ("slidelock-bench-render-" + std::to_string(getpid()));
}

void BM_DrawFrame(benchmark::State& state, const std::string& scene) {
    sl::EngineOptions options;
    options.dataDir = dataFolder();
    options.screenWidth = kWidth;
    options.screenHeight = kHeight;
    sl::Engine engine(options);
    engine.world().loadScene(scene);
    engine.runFrames(60);
    sl::Offscreen screen(kWidth, kHeight);
    if (!screen.ok()) {
        state.SkipWithError(screen.error().c_str());
        return;
    }
    screen.draw(engine);
    for (auto _ : state) screen.draw(engine);
}

}  // namespace

int main(int argc, char** argv) {
    sl::Log::setQuiet(true);
    sl::LogCapture quiet;
    sl::BuildList list = sl::BuildList::read(SLIDELOCK_CONTENT_DIR);
    for (const std::string& scene : list.scenes())
        benchmark::RegisterBenchmark(("BM_DrawFrame/" + scene).c_str(), BM_DrawFrame, scene)
            ->Unit(benchmark::kNanosecond);
    benchmark::Initialize(&argc, argv);
    bench::Results results;
    benchmark::RunSpecifiedBenchmarks(&results);
    double slowest = 0;
    for (const auto& [name, ns] : results.times()) slowest = std::max(slowest, ns);
    bench::printUnder("slowest drawn frame", slowest * 1e-6, kGoalMs, "ms");
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(dataFolder(), ec);
}
