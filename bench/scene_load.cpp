// Opening a gun from the gun selection: from the tap on the gun's button in "Main" to the first
// drawn frame of the gun scene, with SDL's software renderer at 1280 x 720 offscreen.
// - warm: one engine and one screen for every visit, so the sprites' rasters and the labels
//   are cached as on a player's second visit. Goal: under 50 ms.
// - cold: each visit in a fresh process (this program started again for that one visit), with
//   a fresh engine and screen, as on a player's first visit after starting the game. Goal: under
//   150 ms.
// Each visit is split into the scene file's parsing, the frame that builds the scene and runs
// its components' creation, setup and first frame (parsing excluded), and the first drawing
// (rasterization), printed per scene as counters in ms, and what a warm visit makes anew
// (sprite rasters and text labels).
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>

#include "bench/support/Goals.h"
#include "engine/backend/headless/Player.h"
#include "engine/backend/sdl/Offscreen.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/runtime/Engine.h"
#include "engine/store/Preferences.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr double kWarmGoalMs = 50, kColdGoalMs = 150;

struct Gun {
    const char* scene;
    const char* button;
};
constexpr Gun kGuns[] = {
    {"ak47", "Ak47 Button"}, {"bush", "Bush Button"},         {"colt", "Colt Button"},
    {"sar", "Sar Button"},   {"dragunov", "Dragunov Button"}, {"shotgun", "ShotGun Button"},
    {"p3", "p3 Button"},     {"master", "Master Button"},     {"glock", "Glock Button"},
};

std::filesystem::path dataFolder() {
    return std::filesystem::temp_directory_path() /
           ("slidelock-bench-scene-load-" + std::to_string(getpid()));
}

double since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The scene file read and parsed, as the loader's first step does it.
double parseSeconds(const std::string& scene) {
    auto start = std::chrono::steady_clock::now();
    std::ifstream in(std::filesystem::path(SLIDELOCK_CONTENT_DIR) / "scenes" / (scene + ".json"));
    std::string text((std::istreambuf_iterator<char>(in)), {});
    auto doc = nlohmann::json::parse(text, nullptr, false);
    benchmark::DoNotOptimize(doc);
    return since(start);
}

// An engine on the gun selection with every gun unlocked, and a screen that draws it.
class Selection {
  public:
    Selection() : engine_(options()), player_(engine_), screen_(kWidth, kHeight) {
        for (const char* key : {"SarUnlock", "DragunovUnlock", "ShotGunUnlock", "p3Unlock",
                                "MasterUnlock", "GlockUnlock"})
            engine_.preferences().setInt(key, 1);
    }
    bool ok() const { return screen_.ok(); }
    const std::string& error() const { return screen_.error(); }

    // Back on the selection, drawn; then the tap on the gun's button, up to its release.
    void tapReady(const Gun& gun) {
        player_.load("Main");
        screen_.draw(engine_);
        player_.press(std::string("Canvas/Guns/") + gun.button);
    }
    // The release (the click asks for the load) and the frame that opens the gun, then its
    // first drawing; the seconds of each.
    std::pair<double, double> open() {
        auto start = std::chrono::steady_clock::now();
        player_.release();
        engine_.step();
        double frame = since(start);
        start = std::chrono::steady_clock::now();
        screen_.draw(engine_);
        return {frame, since(start)};
    }
    std::string scene() const { return sl::SceneManager::activeSceneName(); }
    // Sprite rasters and text labels made so far.
    long made() {
        return screen_.renderer().rasters().rastersMade() + screen_.renderer().texts().made();
    }

  private:
    static sl::EngineOptions options() {
        sl::EngineOptions o;
        o.dataDir = dataFolder() / "files";
        o.screenWidth = kWidth;
        o.screenHeight = kHeight;
        return o;
    }
    sl::Engine engine_;
    sl::Player player_;
    sl::Offscreen screen_;
};

void visit(benchmark::State& state, Selection& s, const Gun& gun, double& frames, double& draws,
           double& parses, long& made) {
    s.tapReady(gun);
    double parse = parseSeconds(gun.scene);
    long before = s.made();
    auto [frame, draw] = s.open();
    made += s.made() - before;
    if (s.scene() != gun.scene) {
        state.SkipWithError((std::string("the tap did not open ") + gun.scene).c_str());
        return;
    }
    state.SetIterationTime(frame + draw);
    frames += frame;
    draws += draw;
    parses += parse;
}

void report(benchmark::State& state, double frames, double draws, double parses) {
    double n = static_cast<double>(state.iterations());
    if (n <= 0) return;
    state.counters["parse_ms"] = parses / n * 1e3;
    state.counters["create_ms"] = (frames - parses) / n * 1e3;
    state.counters["raster_ms"] = draws / n * 1e3;
}

void BM_OpenWarm(benchmark::State& state, Gun gun) {
    Selection s;
    if (!s.ok()) return state.SkipWithError(s.error().c_str());
    double frames = 0, draws = 0, parses = 0;
    long made = 0;
    s.tapReady(gun);
    s.open();  // the first visit fills the caches
    for (auto _ : state) visit(state, s, gun, frames, draws, parses, made);
    report(state, frames, draws, parses);
    // What a warm visit makes anew: the rasters and labels its caches did not keep.
    if (state.iterations() > 0)
        state.counters["made"] =
            static_cast<double>(made) / static_cast<double>(state.iterations());
}

constexpr const char* kColdVisit = "--cold-visit";

// One visit to `scene` in this process, as a fresh process makes it: its seconds printed as
// "frame draw parse" on stdout. The exit status says whether the tap opened it.
int coldVisit(const std::string& scene) {
    const Gun* gun = nullptr;
    for (const Gun& g : kGuns)
        if (scene == g.scene) gun = &g;
    if (!gun) return std::fprintf(stderr, "no gun scene %s\n", scene.c_str()), 2;
    int status = 1;
    {
        Selection s;
        if (!s.ok()) return std::fprintf(stderr, "%s\n", s.error().c_str()), 1;
        s.tapReady(*gun);
        double parse = parseSeconds(gun->scene);
        auto [frame, draw] = s.open();
        if (s.scene() == gun->scene) {
            std::printf("%.9f %.9f %.9f\n", frame, draw, parse);
            status = 0;
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(dataFolder(), ec);
    return status;
}

// Starts this program for one cold visit and reads back its seconds; false when it failed.
bool visitInFreshProcess(const Gun& gun, double& frame, double& draw, double& parse) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string command = "'" + self + "' " + kColdVisit + " " + gun.scene;
    FILE* child = popen(command.c_str(), "r");
    if (!child) return false;
    bool read = std::fscanf(child, "%lf %lf %lf", &frame, &draw, &parse) == 3;
    return pclose(child) == 0 && read;
}

void BM_OpenCold(benchmark::State& state, Gun gun) {
    double frames = 0, draws = 0, parses = 0;
    for (auto _ : state) {
        double frame = 0, draw = 0, parse = 0;
        if (!visitInFreshProcess(gun, frame, draw, parse))
            return state.SkipWithError(
                (std::string("a fresh process did not open ") + gun.scene).c_str());
        state.SetIterationTime(frame + draw);
        frames += frame;
        draws += draw;
        parses += parse;
    }
    report(state, frames, draws, parses);
}

}  // namespace

int main(int argc, char** argv) {
    sl::Log::setQuiet(true);
    sl::LogCapture quiet;
    if (argc == 3 && std::string_view(argv[1]) == kColdVisit) return coldVisit(argv[2]);
    for (const Gun& gun : kGuns) {
        benchmark::RegisterBenchmark((std::string("BM_OpenWarm/") + gun.scene).c_str(), BM_OpenWarm,
                                     gun)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("BM_OpenCold/") + gun.scene).c_str(), BM_OpenCold,
                                     gun)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
    }
    benchmark::Initialize(&argc, argv);
    bench::Results results;
    benchmark::RunSpecifiedBenchmarks(&results);
    for (const Gun& gun : kGuns) {
        const std::string scene = gun.scene;
        if (auto ns = results.ns("BM_OpenWarm/" + scene + "/manual_time"))
            bench::printUnder(scene + " warm", *ns * 1e-6, kWarmGoalMs, "ms");
        if (auto ns = results.ns("BM_OpenCold/" + scene + "/iterations:5/manual_time"))
            bench::printUnder(scene + " cold", *ns * 1e-6, kColdGoalMs, "ms");
    }
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(dataFolder(), ec);
}
