// One engine frame of a scene of 500 objects with 10 components each and 50 running frame
// tasks, against a bare loop making the same virtual calls and coroutine resumes.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/support/Goals.h"
#include "engine/core/FrameTask.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"

namespace {

constexpr int kObjects = 500;
constexpr int kComponentsPerObject = 10;
constexpr int kTasks = 50;

// The same small amount of work in both loops, so only the dispatch differs.
struct Work {
    float value = 0;
    void step() { value = value * 0.5f + 1.0f; }
};

class Busy : public sl::Component {
  public:
    void onFrame() override { work.step(); }
    void onAfterFrame() override { work.step(); }
    void onPhysicsStep() override { work.step(); }
    Work work;
};

sl::FrameTask spin(int& counter) {
    for (;;) {
        ++counter;
        co_await sl::nextFrame();
    }
}

// The bare loop's stand-ins: plain virtual calls and plain coroutines.
struct BareBase {
    virtual ~BareBase() = default;
    virtual void onFrame() = 0;
    virtual void onAfterFrame() = 0;
    virtual void onPhysicsStep() = 0;
};
struct BareBusy : BareBase {
    void onFrame() override { work.step(); }
    void onAfterFrame() override { work.step(); }
    void onPhysicsStep() override { work.step(); }
    Work work;
};
struct BareTask {
    struct promise_type {
        BareTask get_return_object() {
            return {sl::co::coroutine_handle<promise_type>::from_promise(*this)};
        }
        sl::co::suspend_always initial_suspend() noexcept { return {}; }
        sl::co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {}
    };
    sl::co::coroutine_handle<promise_type> handle;
};
BareTask bareSpin(int& counter) {
    for (;;) {
        ++counter;
        co_await sl::co::suspend_always{};
    }
}

struct EngineScene {
    EngineScene() : engine(options()) {
        sl::Log::setQuiet(true);
        engine.world().loadScene("smoke");  // any scene: the bench objects are added to it
        engine.step();
        for (int i = 0; i < kObjects; ++i) {
            sl::GameObject& o = engine.world().createObject("object " + std::to_string(i));
            for (int k = 0; k < kComponentsPerObject; ++k) {
                auto& c = o.addComponent<Busy>();
                if (i < kTasks && k == 0) c.startTask(spin(counter));
            }
        }
        engine.step();  // setups
    }
    static sl::EngineOptions options() {
        sl::EngineOptions o;
        o.dataDir = std::filesystem::temp_directory_path() / "slidelock-bench-frame";
        o.fps = 50;  // one physics step per frame, as the bare loop does
        return o;
    }
    sl::Engine engine;
    int counter = 0;
};

void BM_EngineFrame(benchmark::State& state) {
    EngineScene scene;
    for (auto _ : state) scene.engine.step();
    // Three steps a frame per component: physics, frame, after-frame.
    state.counters["component_steps"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kObjects * kComponentsPerObject * 3,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The same component objects as the engine frame, called straight: what remains of the engine
// frame's time beyond this is the engine's own bookkeeping.
void BM_BareLoopSameComponents(benchmark::State& state) {
    EngineScene scene;
    std::vector<sl::Component*> components;
    for (sl::GameObject* root : scene.engine.world().activeScene()->roots())
        for (auto& c : root->components())
            if (dynamic_cast<Busy*>(c.get())) components.push_back(c.get());
    int counter = 0;
    std::vector<BareTask> tasks;
    for (int i = 0; i < kTasks; ++i) tasks.push_back(bareSpin(counter));
    for (auto _ : state) {
        for (auto* c : components) c->onPhysicsStep();
        for (auto* c : components) c->onFrame();
        for (auto& t : tasks) t.handle.resume();
        for (auto* c : components) c->onAfterFrame();
        benchmark::ClobberMemory();
    }
    for (auto& t : tasks) t.handle.destroy();
}

// For reference: the same calls on small objects allocated back to back.
void BM_BareLoopPacked(benchmark::State& state) {
    std::vector<std::unique_ptr<BareBase>> components;
    for (int i = 0; i < kObjects * kComponentsPerObject; ++i)
        components.push_back(std::make_unique<BareBusy>());
    int counter = 0;
    std::vector<BareTask> tasks;
    for (int i = 0; i < kTasks; ++i) tasks.push_back(bareSpin(counter));
    for (auto _ : state) {
        for (auto& c : components) c->onPhysicsStep();
        for (auto& c : components) c->onFrame();
        for (auto& t : tasks) t.handle.resume();
        for (auto& c : components) c->onAfterFrame();
        benchmark::ClobberMemory();
    }
    for (auto& t : tasks) t.handle.destroy();
}

BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareLoopSameComponents)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareLoopPacked)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench::Results r;
    benchmark::RunSpecifiedBenchmarks(&r);
    bench::printRatio("engine frame", r.ns("BM_EngineFrame"), "bare loop on the same components",
                      r.ns("BM_BareLoopSameComponents"), 2);
    benchmark::Shutdown();
}
