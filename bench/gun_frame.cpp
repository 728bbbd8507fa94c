// One headless frame of each gun scene while its trigger is held in automatic mode: the shots,
// their motions, sounds and particles, the action and every other component of the scene.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/backend/headless/Player.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/store/Preferences.h"
#include "gun/Shot.h"

namespace {

const char* const kGuns[] = {"ak47", "bush", "master",  "dragunov", "glock",
                             "sar",  "p3",   "shotgun", "colt"};

// A data folder of its own for each run, removed afterwards.
struct TempData {
    TempData() {
        std::random_device rd;
        path = std::filesystem::temp_directory_path() / ("slidelock-bench-" + std::to_string(rd()));
    }
    ~TempData() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

void GunFrame(benchmark::State& state, const std::string& gun) {
    sl::Log::setQuiet(true);
    TempData data;
    sl::EngineOptions options;
    options.dataDir = data.path / "files";
    options.fps = 64;
    sl::Engine engine(options);
    // Unlimited ammunition keeps the gun firing for as long as the benchmark runs.
    engine.preferences().setInt("ammunition", 1);
    sl::Player player(engine);
    player.load(gun);
    Shot* shot = Shot::instance;
    sl::GameObject* trigger = engine.world().findWithTag("tr");
    if (!shot || !trigger) {
        state.SkipWithError(("scene " + gun + " has no firing controller or trigger").c_str());
        return;
    }
    shot->modeOfFire = 3;
    player.wait(1.5);
    player.press(trigger->path());
    const int before = engine.audio().count("fire");
    for (auto _ : state) {
        // The revolver fires only with a live chamber under the hammer; keep every gun loaded.
        shot->readyToFire = true;
        engine.step();
    }
    // Shots per frame, to show the gun kept firing at its cadence.
    state.counters["shots"] = benchmark::Counter(engine.audio().count("fire") - before,
                                                 benchmark::Counter::kAvgIterations);
}

int registerAll() {
    for (const char* gun : kGuns)
        benchmark::RegisterBenchmark(("GunFrame/" + std::string(gun)).c_str(), GunFrame,
                                     std::string(gun))
            ->Unit(benchmark::kNanosecond);
    return 0;
}
const int registered = registerAll();

}  // namespace

BENCHMARK_MAIN();
