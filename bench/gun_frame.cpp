// One headless frame of each gun scene while its trigger is held in automatic mode: the shots,
// their motions, sounds and particles, the action and every other component of the scene
// (frame_ns), against a floor of the same components called straight (floor_ns); the ratio
// is printed at the end. Shots are per frame, to show the gun kept firing at its cadence.
// Goal: at most 1.5x the floor.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/support/Goals.h"
#include "bench/support/TempData.h"
#include "engine/audio/Audio.h"
#include "engine/backend/headless/Player.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/store/Preferences.h"
#include "gun/Shot.h"

namespace {

const char* const kGuns[] = {"ak47", "bush", "master",  "dragunov", "glock",
                             "sar",  "p3",   "shotgun", "colt"};

// A gun scene past its start delay with the trigger held in automatic mode and unlimited
// ammunition, so it keeps firing for as long as a benchmark runs.
struct FiringGun {
    explicit FiringGun(const std::string& gun) : engine(options(data)), player(engine) {
        engine.preferences().setInt("ammunition", 1);
        player.load(gun);
        shot = Shot::instance;
        sl::GameObject* trigger = engine.world().findWithTag("tr");
        if (!shot || !trigger) return;
        shot->modeOfFire = 3;
        player.wait(1.5);
        player.press(trigger->path());
        firedBefore = fired();
    }
    static sl::EngineOptions options(const bench::TempData& data) {
        sl::Log::setQuiet(true);
        sl::EngineOptions o;
        o.dataDir = data.path / "files";
        o.fps = 64;
        return o;
    }
    int fired() { return engine.audio().count("fire") + engine.audio().count("fire silence"); }

    bench::TempData data;
    sl::Engine engine;
    sl::Player player;
    Shot* shot = nullptr;
    int firedBefore = 0;
};

// The floor: the scene's live components called straight from a plain list, with what they
// read kept moving as a frame moves it (the clock, the input snapshot, physics steps at the
// fixed rate, frame tasks, delayed sounds). What the engine's frame adds beyond this is its own
// work: the scene-load check, pointer dispatch, messages, setups, the runnable flags, the
// destroy sweep and the preference flush.
class Floor {
  public:
    explicit Floor(sl::Engine& engine) : engine_(engine) {}
    // The components live now; taken again before each block of floor frames, as activations
    // change while the gun fires.
    void takeComponents() {
        components_.clear();
        for (sl::Scene* scene : {engine_.world().activeScene(), &engine_.world().keptScene()})
            for (const auto& object : scene->objects())
                for (const auto& c : object->components())
                    if (c->isLive()) components_.push_back(c.get());
    }
    void frame() {
        sl::Clock& clock = engine_.clock();
        clock.frame += 1;
        clock.unscaledDelta = 1.0f / 64;
        clock.delta = clock.unscaledDelta * clock.timeScale;
        clock.realTime += 1.0 / 64;
        clock.gameTime += clock.delta;
        engine_.input().beginFrame();
        for (fixed_ += clock.delta; fixed_ + 1e-9 >= clock.fixedDelta; fixed_ -= clock.fixedDelta)
            for (sl::Component* c : components_) c->onPhysicsStep();
        for (sl::Component* c : components_) c->onFrame();
        engine_.world().tasks().resumeDue(false);
        engine_.audio().update();
        for (sl::Component* c : components_) c->onAfterFrame();
        engine_.world().tasks().resumeDue(true);
    }

  private:
    sl::Engine& engine_;
    std::vector<sl::Component*> components_;
    double fixed_ = 0;
};

// Blocks of engine frames and of floor frames take turns on the same scene, so both see the
// same machine: on a shared machine their times drift a lot from one run to the next.
void GunFrame(benchmark::State& state, const std::string& gun) {
    FiringGun g(gun);
    if (!g.shot) {
        state.SkipWithError(("scene " + gun + " has no firing controller or trigger").c_str());
        return;
    }
    Floor floor(g.engine);
    sl::World::Current world(g.engine.world());
    constexpr int kBlock = 64;
    using Clock = std::chrono::steady_clock;
    double frameSeconds = 0, floorSeconds = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (int i = 0; i < kBlock; ++i) {
            // The revolver fires only with a live chamber under the hammer; keep every gun
            // loaded.
            g.shot->readyToFire = true;
            g.engine.step();
        }
        auto t1 = Clock::now();
        floor.takeComponents();
        auto t2 = Clock::now();
        for (int i = 0; i < kBlock; ++i) {
            g.shot->readyToFire = true;
            floor.frame();
        }
        auto t3 = Clock::now();
        frameSeconds += std::chrono::duration<double>(t1 - t0).count();
        floorSeconds += std::chrono::duration<double>(t3 - t2).count();
    }
    const double frames = static_cast<double>(state.iterations()) * kBlock;
    state.counters["frame_ns"] = frameSeconds * 1e9 / frames;
    state.counters["floor_ns"] = floorSeconds * 1e9 / frames;
    state.counters["shots"] = (g.fired() - g.firedBefore) / (2 * frames);
}

int registerAll() {
    for (const char* gun : kGuns) {
        benchmark::RegisterBenchmark(("GunFrame/" + std::string(gun)).c_str(), GunFrame,
                                     std::string(gun))
            ->Unit(benchmark::kNanosecond);
    }
    return 0;
}
const int registered = registerAll();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench::Results r;
    benchmark::RunSpecifiedBenchmarks(&r);
    std::printf("\ngun-scene frame against the same components called straight (same run):\n");
    for (const char* gun : kGuns) {
        const std::string name = std::string("GunFrame/") + gun;
        bench::printRatio(name, r.counter(name + ".frame_ns"), "its floor",
                          r.counter(name + ".floor_ns"), 1.5);
    }
    benchmark::Shutdown();
}
