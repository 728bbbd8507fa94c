// Drawn frames with SDL's software renderer at 1280 x 720 offscreen: what a machine without a
// graphics card pays per frame.
// - Still frames of every scene of the build list, after a second of play, so sprites are
//   rasterized and labels rendered as in a running game. Goal: under 4 ms a frame.
// - Firing frames of every gun with smoke on (the default): the trigger held in automatic
//   mode for a second, and the frame of that burst that took longest to draw, drawn again
//   and again. Goal: under 2 ms a frame.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "bench/support/Goals.h"
#include "engine/backend/headless/Player.h"
#include "engine/backend/sdl/Offscreen.h"
#include "engine/content/BuildList.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/store/Preferences.h"
#include "gun/Shot.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr double kStillGoalMs = 4, kFiringGoalMs = 2;
constexpr int kBurstFrames = 60;  // one second at the default frame rate

std::filesystem::path dataFolder() {
    return std::filesystem::temp_directory_path() /
           ("slidelock-bench-render-" + std::to_string(getpid()));
}

sl::EngineOptions options() {
    sl::EngineOptions o;
    o.dataDir = dataFolder() / "files";
    o.screenWidth = kWidth;
    o.screenHeight = kHeight;
    return o;
}

void BM_DrawFrame(benchmark::State& state, const std::string& scene) {
    sl::Engine engine(options());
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

// A gun whose trigger is held in automatic mode with unlimited rounds, drawn every frame.
class Burst {
  public:
    explicit Burst(const std::string& gun) : engine_(freshOptions()), player_(engine_) {
        engine_.preferences().setInt("ammunition", 1);
        player_.load(gun);
        shot_ = Shot::instance;
        trigger_ = engine_.world().findWithTag("tr");
        if (!shot_ || !trigger_ || !screen_.ok()) return;
        shot_->modeOfFire = 3;
        player_.wait(1.5);
        screen_.draw(engine_);
        player_.press(trigger_->path());
        screen_.draw(engine_);
    }
    bool ok() const { return shot_ && trigger_ && screen_.ok(); }
    // The next frame of the burst, drawn.
    void next() {
        // The revolver fires only with a live chamber under the hammer; keep every gun loaded.
        shot_->readyToFire = true;
        engine_.step();
        screen_.draw(engine_);
    }
    double drawSeconds() {
        auto start = std::chrono::steady_clock::now();
        screen_.draw(engine_);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    void draw() { screen_.draw(engine_); }

  private:
    // Each burst starts from a data folder of its own, so both runs of a gun play alike.
    static sl::EngineOptions freshOptions() {
        std::error_code ec;
        std::filesystem::remove_all(dataFolder(), ec);
        return options();
    }
    sl::Engine engine_;
    sl::Player player_;
    sl::Offscreen screen_{kWidth, kHeight};
    Shot* shot_ = nullptr;
    sl::GameObject* trigger_ = nullptr;
};

void BM_FiringFrame(benchmark::State& state, const std::string& gun) {
    // The burst played once to find its slowest frame (the best of five draws of each)...
    int worst = 0;
    {
        Burst burst(gun);
        if (!burst.ok()) {
            state.SkipWithError(("scene " + gun + " has no firing controller or trigger").c_str());
            return;
        }
        double slowest = 0;
        for (int frame = 1; frame <= kBurstFrames; ++frame) {
            burst.next();
            double best = burst.drawSeconds();
            for (int i = 0; i < 4; ++i) best = std::min(best, burst.drawSeconds());
            if (best > slowest) slowest = best, worst = frame;
        }
    }
    // ...then played again, alike, up to that frame, which is drawn over and over.
    Burst burst(gun);
    for (int frame = 1; frame <= worst; ++frame) burst.next();
    for (auto _ : state) burst.draw();
    state.counters["frame"] = worst;
}

// The scenes of the build list with a firing controller.
bool isGun(const std::string& scene) {
    std::ifstream in(std::filesystem::path(SLIDELOCK_CONTENT_DIR) / "scenes" / (scene + ".json"));
    std::string text((std::istreambuf_iterator<char>(in)), {});
    return text.find("\"type\": \"Shot\"") != std::string::npos;
}

}  // namespace

int main(int argc, char** argv) {
    sl::Log::setQuiet(true);
    sl::LogCapture quiet;
    sl::BuildList list = sl::BuildList::read(SLIDELOCK_CONTENT_DIR);
    for (const std::string& scene : list.scenes())
        benchmark::RegisterBenchmark(("BM_DrawFrame/" + scene).c_str(), BM_DrawFrame, scene)
            ->Unit(benchmark::kNanosecond);
    for (const std::string& scene : list.scenes())
        if (isGun(scene))
            benchmark::RegisterBenchmark(("BM_FiringFrame/" + scene).c_str(), BM_FiringFrame, scene)
                ->Unit(benchmark::kNanosecond);
    benchmark::Initialize(&argc, argv);
    bench::Results results;
    benchmark::RunSpecifiedBenchmarks(&results);
    double still = 0, firing = 0;
    for (const auto& [name, ns] : results.times()) {
        double& slowest = name.starts_with("BM_FiringFrame") ? firing : still;
        slowest = std::max(slowest, ns);
    }
    bench::printUnder("slowest still frame", still * 1e-6, kStillGoalMs, "ms");
    bench::printUnder("slowest firing frame", firing * 1e-6, kFiringGoalMs, "ms");
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(dataFolder(), ec);
}
