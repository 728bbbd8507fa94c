// Drawn frames with SDL's software renderer at 1280 x 720 offscreen: what a machine without a
// graphics card pays per frame.
// - Still frames of every scene of the build list, after a second of play, so sprites are
//   rasterized and labels rendered as in a running game, each drawn whole. Goal: under 4 ms a
//   frame. The same frames drawn again over themselves, where nothing changed: no goal.
// - A gun under the desktop stand-ins' screens: the host's rewarded video with a toast, its
//   quit question, and the ad network's interstitial card. Goal: that of still frames.
// - Firing frames of every gun with smoke on (the default): the trigger held in automatic
//   mode for a second, each frame drawn once as in play, and the frame of that burst that
//   took longest to draw. Goal: under 2 ms a frame. The same in the cutaway view, its
//   internals riding the cycle; and at 2340 x 1080, a tall phone's screen held sideways:
//   under 3 ms a frame.
// - Entering the cutaway view warm (it has been open once): the press's frame stepped and
//   drawn. Goal: under 16 ms.
// - The engine's share of a still frame: building its draw list, with no drawing.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "bench/support/DrawnFrame.h"
#include "bench/support/Goals.h"
#include "bridges/AdsManager.h"
#include "engine/backend/headless/Player.h"
#include "engine/backend/sdl/Offscreen.h"
#include "engine/content/BuildList.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/SimulatedAds.h"
#include "engine/platform/SimulatedHost.h"
#include "engine/render/DrawList.h"
#include "engine/runtime/DrawFrame.h"
#include "engine/runtime/Engine.h"
#include "engine/store/Preferences.h"
#include "gun/Shot.h"
#include "inside/Cutaway.h"

namespace {

constexpr int kWidth = bench::kDrawWidth, kHeight = bench::kDrawHeight;
constexpr double kStillGoalMs = 4, kFiringGoalMs = 2, kWideFiringGoalMs = 3,
                 kEnterCutawayGoalMs = 16;
constexpr int kWideWidth = 2340, kWideHeight = 1080;
constexpr int kBurstFrames = 60;  // one second at the default frame rate

std::filesystem::path dataFolder() {
    return std::filesystem::temp_directory_path() /
           ("slidelock-bench-render-" + std::to_string(getpid()));
}

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

sl::EngineOptions options(int width = kWidth, int height = kHeight) {
    sl::EngineOptions o;
    o.dataDir = dataFolder() / "files";
    o.screenWidth = width;
    o.screenHeight = height;
    return o;
}

void BM_DrawFrame(benchmark::State& state, const std::string& scene, bool whole) {
    sl::Engine engine(options());
    engine.world().loadScene(scene);
    engine.runFrames(60);
    bench::timeDrawnFrame(state, engine, whole);
}

void BM_OverlayFrame(benchmark::State& state, const std::string& screen) {
    sl::SimulatedHost host;
    sl::SimulatedAds ads;
    sl::Engine engine(options());
    engine.setHost(&host);
    engine.setAds(&ads);
    engine.world().loadScene("ak47");
    engine.runFrames(90);  // the ads are loaded after a second
    if (screen == "video") {
        host.call("openVideo", {});
        host.call("makeToast", {std::string("Item Successfully Unlocked")});
    } else if (screen == "question") {
        host.call("alert", {std::string("Are you sure you want to quit?")});
    } else if (AdsManager::instance()) {
        AdsManager::instance()->ShowInterstitial();
    }
    engine.runFrames(2);
    sl::Offscreen shown(kWidth, kHeight);
    if (!shown.ok() || !(screen == "video"      ? host.showing("toast")
                         : screen == "question" ? host.showing("question")
                                                : ads.showing())) {
        state.SkipWithError(("no " + screen + " screen shows").c_str());
    } else {
        shown.draw(engine);
        for (auto _ : state) {
            shown.renderer().targetChanged();  // drawn whole
            shown.draw(engine);
        }
    }
    engine.setHost(nullptr);
    engine.setAds(nullptr);
}

void BM_BuildDrawList(benchmark::State& state, const std::string& scene) {
    sl::Engine engine(options());
    engine.world().loadScene(scene);
    engine.runFrames(60);
    sl::DrawList list;
    for (auto _ : state) {
        sl::buildDrawList(engine, list);
        benchmark::DoNotOptimize(list.commands.data());
    }
    state.counters["commands"] = static_cast<double>(list.commands.size());
}

// A gun whose trigger is held in automatic mode with unlimited rounds, drawn every frame as in
// play.
class Burst {
  public:
    Burst(const std::string& gun, bool cutaway, int width, int height)
        : engine_(freshOptions(width, height)), player_(engine_), screen_(width, height) {
        engine_.preferences().setInt("ammunition", 1);
        player_.load(gun);
        shot_ = Shot::instance;
        trigger_ = engine_.world().findWithTag("tr");
        if (!ok()) return;
        shot_->modeOfFire = 3;
        if (cutaway) {
            if (!Cutaway::instance || !player_.tap("Cutaway Button")) {
                fail();
                return;
            }
        }
        for (int i = 0; i < kSettleFrames; ++i) {
            engine_.step();
            screen_.draw(engine_);
        }
        player_.press(trigger_->path());
        screen_.draw(engine_);
    }
    bool ok() const { return shot_ && trigger_ && screen_.ok(); }
    void fail() { shot_ = nullptr; }
    // Runs the burst's next frame and draws it once: seconds the drawing took, in this
    // thread's processor time (drawing in software is all done here), which a busy machine
    // stretches less than the clock.
    double next() {
        // The revolver fires only with a live chamber under the hammer; keep every gun loaded.
        shot_->readyToFire = true;
        engine_.step();
        double start = cpuSeconds();
        screen_.draw(engine_);
        return cpuSeconds() - start;
    }

  private:
    // The gun's start delay passes, and the intro's zoom ends with its last rasters made (the
    // dragunov's settles at 91 frames): what is timed is firing, not the intro.
    static constexpr int kSettleFrames = 120;
    // Each burst starts from a data folder of its own, so every run of a gun plays alike.
    static sl::EngineOptions freshOptions(int width, int height) {
        std::error_code ec;
        std::filesystem::remove_all(dataFolder(), ec);
        return options(width, height);
    }
    sl::Engine engine_;
    sl::Player player_;
    sl::Offscreen screen_;
    Shot* shot_ = nullptr;
    sl::GameObject* trigger_ = nullptr;
};

// Every frame of the burst drawn once, as in play, with the drawing's caches as play leaves
// them. The burst is played several times alike and each frame keeps its best time, so a busy
// machine does not make a frame the slowest; the time reported is the slowest frame's.
void BM_FiringFrame(benchmark::State& state, const std::string& gun, bool cutaway, int width,
                    int height) {
    constexpr int kRuns = 5;
    for (auto _ : state) {
        std::vector<double> best(kBurstFrames, 1e9);
        for (int run = 0; run < kRuns; ++run) {
            Burst burst(gun, cutaway, width, height);
            if (!burst.ok()) {
                state.SkipWithError(
                    ("scene " + gun + " has no firing controller, trigger or cutaway").c_str());
                return;
            }
            for (double& b : best) b = std::min(b, burst.next());
        }
        auto worst = std::max_element(best.begin(), best.end());
        state.SetIterationTime(*worst);
        state.counters["frame"] = static_cast<double>(worst - best.begin() + 1);
        double sum = 0;
        for (double b : best) sum += b;
        state.counters["mean_ms"] = sum / best.size() * 1e3;
    }
}

// The cutaway view opened once and closed, then each open timed: the button's frame stepped
// and drawn.
void BM_EnterCutaway(benchmark::State& state, const std::string& gun) {
    sl::Engine engine(options());
    sl::Player player(engine);
    player.load(gun);
    sl::Offscreen screen(kWidth, kHeight);
    engine.runFrames(120);
    if (!Cutaway::instance || !screen.ok()) {
        state.SkipWithError(("scene " + gun + " has no cutaway view").c_str());
        return;
    }
    Cutaway::instance->setOn(true);
    engine.step();
    screen.draw(engine);
    for (auto _ : state) {
        state.PauseTiming();
        Cutaway::instance->setOn(false);
        engine.step();
        screen.draw(engine);
        state.ResumeTiming();
        Cutaway::instance->setOn(true);
        engine.step();
        screen.draw(engine);
    }
}

// Whether a scene of the build list has a component of the type: a firing controller makes a
// gun, and the gun screens have the cutaway view.
bool sceneHas(const std::string& scene, const std::string& type) {
    std::ifstream in(std::filesystem::path(SLIDELOCK_CONTENT_DIR) / "scenes" / (scene + ".json"));
    std::string text((std::istreambuf_iterator<char>(in)), {});
    return text.find("\"type\": \"" + type + "\"") != std::string::npos;
}

}  // namespace

int main(int argc, char** argv) {
    sl::Log::setQuiet(true);
    sl::LogCapture quiet;
    sl::BuildList list = sl::BuildList::read(SLIDELOCK_CONTENT_DIR);
    for (const std::string& scene : list.scenes())
        benchmark::RegisterBenchmark(("BM_DrawFrame/" + scene).c_str(), BM_DrawFrame, scene, true)
            ->Unit(benchmark::kNanosecond);
    for (const std::string& scene : list.scenes())
        benchmark::RegisterBenchmark(("BM_UnchangedFrame/" + scene).c_str(), BM_DrawFrame, scene,
                                     false)
            ->Unit(benchmark::kNanosecond);
    for (const char* screen : {"video", "question", "interstitial"})
        benchmark::RegisterBenchmark((std::string("BM_OverlayFrame/ak47/") + screen).c_str(),
                                     BM_OverlayFrame, std::string(screen))
            ->Unit(benchmark::kNanosecond);
    for (const std::string& scene : list.scenes())
        benchmark::RegisterBenchmark(("BM_BuildDrawList/" + scene).c_str(), BM_BuildDrawList, scene)
            ->Unit(benchmark::kNanosecond);
    for (const std::string& scene : list.scenes())
        for (bool cutaway : {false, true})
            if (sceneHas(scene, "Shot") && (!cutaway || sceneHas(scene, "Cutaway")))
                benchmark::RegisterBenchmark(
                    ((cutaway ? "BM_CutawayFiringFrame/" : "BM_FiringFrame/") + scene).c_str(),
                    BM_FiringFrame, scene, cutaway, kWidth, kHeight)
                    ->UseManualTime()
                    ->Iterations(1)
                    ->Unit(benchmark::kNanosecond);
    for (const std::string& scene : list.scenes())
        if (sceneHas(scene, "Shot"))
            benchmark::RegisterBenchmark(("BM_WideFiringFrame/" + scene).c_str(), BM_FiringFrame,
                                         scene, false, kWideWidth, kWideHeight)
                ->UseManualTime()
                ->Iterations(1)
                ->Unit(benchmark::kNanosecond);
    for (const std::string& scene : list.scenes())
        if (sceneHas(scene, "Cutaway"))
            benchmark::RegisterBenchmark(("BM_EnterCutaway/" + scene).c_str(), BM_EnterCutaway,
                                         scene)
                ->Unit(benchmark::kNanosecond);
    benchmark::Initialize(&argc, argv);
    bench::Results results;
    benchmark::RunSpecifiedBenchmarks(&results);
    double still = 0, firing = 0, cutawayFiring = 0, wideFiring = 0, enter = 0;
    for (const auto& [name, ns] : results.times()) {
        if (name.starts_with("BM_FiringFrame")) firing = std::max(firing, ns);
        if (name.starts_with("BM_WideFiringFrame")) wideFiring = std::max(wideFiring, ns);
        if (name.starts_with("BM_CutawayFiringFrame")) cutawayFiring = std::max(cutawayFiring, ns);
        if (name.starts_with("BM_EnterCutaway")) enter = std::max(enter, ns);
        if (name.starts_with("BM_DrawFrame") || name.starts_with("BM_OverlayFrame"))
            still = std::max(still, ns);
    }
    if (still > 0) bench::printUnder("slowest still frame", still * 1e-6, kStillGoalMs, "ms");
    if (firing > 0) bench::printUnder("slowest firing frame", firing * 1e-6, kFiringGoalMs, "ms");
    if (cutawayFiring > 0)
        bench::printUnder("slowest cutaway firing frame", cutawayFiring * 1e-6, kFiringGoalMs,
                          "ms");
    if (wideFiring > 0)
        bench::printUnder("slowest firing frame at 2340 x 1080", wideFiring * 1e-6,
                          kWideFiringGoalMs, "ms");
    if (enter > 0)
        bench::printUnder("slowest entry into the cutaway", enter * 1e-6, kEnterCutawayGoalMs,
                          "ms");
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(dataFolder(), ec);
}
