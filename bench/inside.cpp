// Entering the field strip on each gun, warm (the gun's scene loaded and the strip entered and
// left once before): the tap's work, from the button's call to the tray and the first step's
// line shown, and the whole frame that follows with the strip's screen up, drawn offscreen at
// 1280x720 in software; then leaving again, untimed. Goal: under 16 ms, a frame at 60 fps.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "bench/support/DrawnFrame.h"
#include "bench/support/Goals.h"
#include "bench/support/TempData.h"
#include "engine/backend/headless/Player.h"
#include "engine/backend/sdl/Offscreen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/runtime/Engine.h"
#include "inside/FieldStrip.h"

namespace {

const char* const kGuns[] = {"ak47", "bush", "master",  "dragunov", "glock",
                             "sar",  "p3",   "shotgun", "colt"};

sl::EngineOptions options(const bench::TempData& data) {
    sl::Log::setQuiet(true);
    sl::EngineOptions o;
    o.dataDir = data.path / "files";
    o.fps = 64;
    return o;
}

void EnterFieldStrip(benchmark::State& state, const std::string& gun) {
    bench::TempData data;
    sl::Engine engine(options(data));
    sl::Player player(engine);
    player.load(gun);
    player.wait(1.5);
    sl::World::Current world(engine.world());
    sl::GameObject* root = engine.world().find("Field Strip");
    FieldStrip* strip = root ? root->getComponent<FieldStrip>() : nullptr;
    if (!strip || !strip->enter()) {
        state.SkipWithError(("scene " + gun + " does not enter its field strip").c_str());
        return;
    }
    sl::Offscreen screen(bench::kDrawWidth, bench::kDrawHeight);
    if (!screen.ok()) {
        state.SkipWithError(screen.error().c_str());
        return;
    }
    // Drawn once with the strip's screen up, so rasters made on first use are not counted.
    engine.step();
    screen.draw(engine);
    strip->leave();
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        auto t0 = Clock::now();
        const bool entered = strip->enter();
        engine.step();
        screen.draw(engine);
        auto t1 = Clock::now();
        strip->leave();
        if (!entered) {
            state.SkipWithError("the strip did not start");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
}

int registerAll() {
    for (const char* gun : kGuns)
        benchmark::RegisterBenchmark(("EnterFieldStrip/" + std::string(gun)).c_str(),
                                     EnterFieldStrip, std::string(gun))
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    return 0;
}
const int registered = registerAll();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench::Results r;
    benchmark::RunSpecifiedBenchmarks(&r);
    std::printf("\nentering the field strip, warm:\n");
    for (const char* gun : kGuns) {
        const std::string name = std::string("EnterFieldStrip/") + gun + "/manual_time";
        if (auto ns = r.ns(name)) bench::printUnder(name, *ns / 1e3, 16000, "us");
    }
    benchmark::Shutdown();
}
