// From process start to the first drawn frame: the slidelock program is started on a scene
// ("ak47", else the build list's first) and exits right after drawing its first frame; the time
// is taken by this parent, from before the fork to the child's exit, so it includes loading the
// program, the scene and its art, drawing, and shutting down (an upper bound on the first
// frame). Two ways: the window, on SDL's dummy video driver and so with the software
// renderer (the offscreen driver would add about 55 ms of starting Mesa's llvmpipe, which a
// desktop with a graphics card does not pay), and headless with a screenshot.
// Goal: under 200 ms.
//
// The program is the slidelock binary beside this one's folder, or $SLIDELOCK_BINARY.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "bench/support/Goals.h"
#include "engine/content/BuildList.h"

extern char** environ;

namespace {

constexpr double kGoalMs = 200;

std::filesystem::path program() {
    if (const char* p = std::getenv("SLIDELOCK_BINARY")) return p;
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() /
           "slidelock";
}

std::string sceneToOpen() {
    if (std::filesystem::exists(std::filesystem::path(SLIDELOCK_CONTENT_DIR) / "scenes/ak47.json"))
        return "ak47";
    return sl::BuildList::read(SLIDELOCK_CONTENT_DIR).nameAt(0);
}

std::filesystem::path scratch() {
    return std::filesystem::temp_directory_path() /
           ("slidelock-bench-startup-" + std::to_string(getpid()));
}

// Runs the program to its end with its output discarded; false when it failed.
bool runOnce(const std::vector<std::string>& args) {
    std::vector<std::string> argv{program().string()};
    argv.insert(argv.end(), args.begin(), args.end());
    pid_t child = fork();
    if (child == 0) {
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::vector<char*> a;
        for (auto& s : argv) a.push_back(s.data());
        a.push_back(nullptr);
        execv(a[0], a.data());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_Startup(benchmark::State& state, std::vector<std::string> args) {
    args.insert(args.end(), {"--scene", sceneToOpen(), "--frames", "0", "--data-dir",
                             (scratch() / "data").string()});
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        if (!runOnce(args)) {
            state.SkipWithError(("the program failed: " + program().string()).c_str());
            return;
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.SetLabel(sceneToOpen());
}

}  // namespace

int main(int argc, char** argv) {
    std::string shot = (scratch() / "first.png").string();
    benchmark::RegisterBenchmark("BM_Startup/window", BM_Startup, std::vector<std::string>{})
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(20);
    benchmark::RegisterBenchmark("BM_Startup/headless_screenshot", BM_Startup,
                                 std::vector<std::string>{"--headless", "--screenshot", shot})
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(20);
    benchmark::Initialize(&argc, argv);
    bench::Results results;
    benchmark::RunSpecifiedBenchmarks(&results);
    for (const auto& [name, ns] : results.times())
        bench::printUnder(name + " from start to first drawn frame and exit", ns * 1e-6, kGoalMs,
                          "ms");
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(scratch(), ec);
}
