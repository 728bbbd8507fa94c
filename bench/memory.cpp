// Peak resident memory of what a player runs, each run in a process of its own:
// - the headless demo (content/scripts/demo.txt with its screenshots, as `slidelock` plays it
//   with no display), beside the same demo without its screenshot lines. Goal: at most 40 MB.
// - a window on each screen (the main menu, a gun, the builder's gun list), drawn for a few
//   frames, beside a bare SDL window of the same driver and renderer (floor_window): on SDL's
//   dummy driver always, and where a display exists (DISPLAY; CI runs this under Xvfb) on X11
//   with the accelerated renderer and with the software one. Goal: the game's addition at most
//   25 MB on every screen.
// The game keeps its sprite rasters and text labels across starts in this run's own cache folder:
// the demo, first, fills it, and the windows start from it as a player's second start does.
// MB are 10^6 bytes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench/support/Child.h"
#include "bench/support/Goals.h"

namespace {

constexpr double kDemoGoalMB = 40, kWindowAdditionGoalMB = 25;
constexpr const char* kScreens[] = {"MainMenu", "ak47", "1"};

using Env = std::map<std::string, std::string>;

std::filesystem::path scratch() {
    return std::filesystem::temp_directory_path() /
           ("slidelock-bench-memory-" + std::to_string(getpid()));
}

std::filesystem::path content() {
    return SLIDELOCK_CONTENT_DIR;
}

// The demo script with its screenshot lines left out, written into the scratch folder.
std::string demoWithoutScreenshots() {
    auto file = scratch() / "demo-without-screenshots.txt";
    std::ifstream in(content() / "scripts/demo.txt");
    std::ofstream out(file);
    for (std::string line; std::getline(in, line);)
        if (!line.starts_with("screenshot")) out << line << "\n";
    return file.string();
}

std::map<std::string, double> peaks;  // MB, by case name

void BM_Peak(benchmark::State& state, std::vector<std::string> argv, Env env, std::string name) {
    for (auto _ : state) {
        std::error_code ec;
        std::filesystem::remove_all(scratch() / "run", ec);
        bench::ChildRun run = bench::runChild(argv, env);
        if (!run.ok) {
            state.SkipWithError(("the program failed: " + argv[0] + " (" + name + ")").c_str());
            return;
        }
        state.SetIterationTime(run.seconds);
        peaks[name] = run.peakMB;
        state.counters["peak_MB"] = run.peakMB;
    }
}

void add(const std::string& name, std::vector<std::string> argv, Env env) {
    benchmark::RegisterBenchmark(("BM_Peak/" + name).c_str(), BM_Peak, std::move(argv),
                                 std::move(env), name)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
}

std::vector<std::string> game(std::vector<std::string> args) {
    const std::string run = (scratch() / "run").string();
    args.insert(args.begin(), bench::sibling("slidelock").string());
    args.insert(args.end(), {"--data-dir", run + "/data", "--screenshot-dir", run + "/shots"});
    return args;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::create_directories(scratch());
    const std::string cache = (scratch() / "cache").string();
    const Env headless{{"SDL_AUDIODRIVER", "dummy"},
                       {"SDL_VIDEODRIVER", ""},
                       {"DISPLAY", ""},
                       {"XDG_CACHE_HOME", cache}};
    const std::string demo = (content() / "scripts/demo.txt").string();
    add("demo", game({"--headless", "--host", "simulated", "--script", demo}), headless);
    add("demo_without_screenshots",
        game({"--headless", "--host", "simulated", "--script", demoWithoutScreenshots()}),
        headless);

    std::vector<std::string> drivers{"dummy"};
    if (std::getenv("DISPLAY"))
        drivers.insert(drivers.end(), {"x11_opengl", "x11_software"});
    else
        std::printf("no DISPLAY: the real window's cases are left out (run under xvfb-run)\n");
    for (const std::string& driver : drivers) {
        Env env{{"SDL_AUDIODRIVER", "dummy"}, {"XDG_CACHE_HOME", cache}};
        if (driver == "dummy") {
            env["SDL_VIDEODRIVER"] = "dummy";
        } else {
            env["SDL_VIDEODRIVER"] = "x11";
            env["SDL_RENDER_DRIVER"] = driver.substr(4);
        }
        add("bare_window/" + driver, {bench::sibling("floor_window").string()}, env);
        for (const char* screen : kScreens)
            add("window/" + driver + "/" + screen, game({"--scene", screen, "--frames", "30"}),
                env);
    }

    benchmark::Initialize(&argc, argv);
    bench::Results results;
    benchmark::RunSpecifiedBenchmarks(&results);
    if (peaks.count("demo")) {
        char what[160];
        std::snprintf(what, sizeof what,
                      "peak resident size of the headless demo (without its screenshots: %.1f MB)",
                      peaks["demo_without_screenshots"]);
        bench::printUnder(what, peaks["demo"], kDemoGoalMB, "MB");
    }
    for (const std::string& driver : drivers) {
        auto bare = peaks.find("bare_window/" + driver);
        if (bare == peaks.end()) continue;
        for (const char* screen : kScreens) {
            auto it = peaks.find("window/" + driver + "/" + screen);
            if (it == peaks.end()) continue;
            char what[160];
            std::snprintf(what, sizeof what,
                          "window on %s, %s: %.1f MB, beside the bare window's %.1f MB, adds",
                          driver.c_str(), screen, it->second, bare->second);
            bench::printUnder(what, it->second - bare->second, kWindowAdditionGoalMB, "MB");
        }
    }
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(scratch(), ec);
}
