// From process start to the first drawn frame: the slidelock program is started on a scene
// ("ak47", else the build list's first) and exits right after drawing its first frame; the time
// is taken by this parent, from before the fork to the child's exit, so it includes loading the
// program, the scene and its art, drawing, and shutting down (an upper bound on the first
// frame). Each case runs beside its floor, measured in the same run:
// - the window, beside a bare SDL window of the same driver and renderer that presents one
//   cleared frame (floor_window): on SDL's dummy driver (software renderer) always, and where a
//   display exists (DISPLAY; CI runs this under Xvfb) on X11 with the accelerated renderer and
//   with the software one. Goal, for the real window: at most 1.3x the bare window. The dummy
//   driver's bare window draws nowhere and costs next to nothing, so its ratio is shown without
//   a goal: it tells how much of the start is the game's own.
// - headless with a screenshot, beside a C program that fills a picture of the same size and
//   writes it with IMG_SavePNG (floor_screenshot). Goal: at most 1.5x that floor.
// The game keeps its sprite rasters and labels across starts (in this run's own cache folder): the
// first start fills the cache, the rest draw from it, as a player's second start does. The window
// on the dummy driver and the headless screenshot run once more with --no-raster-cache: a player's
// very first start, which rasterizes everything. Each time is the median of the runs.
//
// The program is the slidelock binary above this one's folder, or $SLIDELOCK_BINARY.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "bench/support/Child.h"
#include "bench/support/Goals.h"
#include "engine/content/BuildList.h"

namespace {

constexpr double kWindowRatio = 1.3, kScreenshotRatio = 1.5;
constexpr int kRuns = 9;

using Env = std::map<std::string, std::string>;

std::string sceneToOpen() {
    if (std::filesystem::exists(std::filesystem::path(SLIDELOCK_CONTENT_DIR) / "scenes/ak47.json"))
        return "ak47";
    return sl::BuildList::read(SLIDELOCK_CONTENT_DIR).nameAt(0);
}

std::filesystem::path scratch() {
    return std::filesystem::temp_directory_path() /
           ("slidelock-bench-startup-" + std::to_string(getpid()));
}

std::vector<std::string> game(std::vector<std::string> args) {
    args.insert(args.begin(), bench::sibling("slidelock").string());
    args.insert(args.end(), {"--scene", sceneToOpen(), "--frames", "0", "--data-dir",
                             (scratch() / "data").string()});
    return args;
}

struct Case {
    std::string name;
    std::vector<std::string> argv;
    Env env;
};

std::map<std::string, double> medians;  // ms, by case name

void BM_Start(benchmark::State& state, Case c) {
    std::vector<double> times;
    for (auto _ : state) {
        bench::ChildRun run = bench::runChild(c.argv, c.env);
        if (!run.ok) {
            state.SkipWithError(("the program failed: " + c.argv[0]).c_str());
            return;
        }
        state.SetIterationTime(run.seconds);
        times.push_back(run.seconds * 1e3);
    }
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    medians[c.name] = times[times.size() / 2];
    state.counters["median_ms"] = medians[c.name];
}

using ratioPairs = std::vector<std::tuple<std::string, std::string, double>>;

// "subject / floor = ratio", with the goal's verdict when `goal` is above 0.
using RatioPairs = std::vector<std::tuple<std::string, std::string, double>>;

// "subject / floor = ratio", with the goal's verdict when `goal` is above 0.
void ratioLine(const std::string& subject, const std::string& floor, double goal) {
    auto s = medians.find(subject), f = medians.find(floor);
    if (s == medians.end() || f == medians.end() || f->second <= 0) return;
    double ratio = s->second / f->second;
    std::printf("%s %.1f ms / %s %.1f ms = %.2fx", subject.c_str(), s->second, floor.c_str(),
                f->second, ratio);
    if (goal > 0) std::printf(" (goal: at most %gx) %s", goal, bench::verdict(ratio <= goal));
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    const std::string window = bench::sibling("floor_window").string();
    const std::string shot = (scratch() / "first.png").string();
    // Sound is not what is measured: a dummy device everywhere.
    const std::string cache = (scratch() / "cache").string();
    const Env dummy{
        {"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}, {"XDG_CACHE_HOME", cache}};
    std::vector<Case> cases{
        {"window/dummy", game({}), dummy},
        {"window/dummy/no_raster_cache", game({"--no-raster-cache"}), dummy},
        {"bare_window/dummy", {window}, dummy},
        {"headless_screenshot", game({"--headless", "--screenshot", shot}), dummy},
        {"headless_screenshot/no_raster_cache",
         game({"--headless", "--no-raster-cache", "--screenshot", shot}), dummy},
        {"floor_screenshot", {bench::sibling("floor_screenshot").string(), shot}, dummy},
    };
    RatioPairs windowPairs{{"window/dummy", "bare_window/dummy", 0},
                           {"window/dummy/no_raster_cache", "bare_window/dummy", 0}};
    if (std::getenv("DISPLAY")) {
        for (const char* renderer : {"opengl", "software"}) {
            const Env x11{{"SDL_VIDEODRIVER", "x11"},
                          {"SDL_AUDIODRIVER", "dummy"},
                          {"SDL_RENDER_DRIVER", renderer},
                          {"XDG_CACHE_HOME", cache}};
            const std::string r = renderer;
            cases.push_back({"window/x11_" + r, game({}), x11});
            cases.push_back({"bare_window/x11_" + r, {window}, x11});
            windowPairs.push_back({"window/x11_" + r, "bare_window/x11_" + r, kWindowRatio});
        }
    } else {
        std::printf("no DISPLAY: the real window's cases are left out (run under xvfb-run)\n");
    }
    for (const Case& c : cases)
        benchmark::RegisterBenchmark(("BM_Start/" + c.name).c_str(), BM_Start, c)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(kRuns);
    benchmark::Initialize(&argc, argv);
    bench::Results results;
    benchmark::RunSpecifiedBenchmarks(&results);
    std::printf("medians of %d starts, from start to the first drawn frame and exit:\n", kRuns);
    for (const auto& [subject, floor, goal] : windowPairs) ratioLine(subject, floor, goal);
    ratioLine("headless_screenshot", "floor_screenshot", kScreenshotRatio);
    ratioLine("headless_screenshot/no_raster_cache", "floor_screenshot", kScreenshotRatio);
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(scratch(), ec);
}
