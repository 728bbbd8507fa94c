// One drawn frame of every scene of the build list, with SDL's software renderer at 1280 x 720
// offscreen: what a machine without a graphics card pays per frame. The scene runs a second
// of play first, so its sprites are rasterized and its labels rendered, as in a running game.
// Goal: under 4 ms a frame.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdio>
#include <filesystem>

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

class GoalReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (auto& r : runs)
            if (!r.error_occurred)
                slowest_ = std::max(slowest_, r.GetAdjustedRealTime() * 1e-6);  // ns to ms
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("slowest drawn frame: %.2f ms (goal: under %.0f ms)\n", slowest_, kGoalMs);
    }

  private:
    double slowest_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    sl::Log::setQuiet(true);
    sl::LogCapture quiet;
    sl::BuildList list = sl::BuildList::read(SLIDELOCK_CONTENT_DIR);
    for (const std::string& scene : list.scenes())
        benchmark::RegisterBenchmark(("BM_DrawFrame/" + scene).c_str(), BM_DrawFrame, scene)
            ->Unit(benchmark::kNanosecond);
    benchmark::Initialize(&argc, argv);
    GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(dataFolder(), ec);
}
