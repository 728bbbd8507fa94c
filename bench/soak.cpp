// Memory over a long session: one engine plays cycle after cycle, each the next gun's fire
// script (fire a magazine, change it, rack, fire again; tests/scripts/fire_<gun>.txt), then its
// build script (tests/scripts/build_<gun>.txt: parts equipped in the builder), each followed by
// a frame drawn offscreen at 1280 x 720, and the resident size after N cycles is compared with
// the size after the first. The fire scripts' own expectations run too, but for the sound
// counts, which are counts since the engine started; the build scripts' do not, since a part
// equipped in an earlier cycle is still equipped. Each case runs in a process of its own, so
// one's memory is not the next one's start.
// Goal: under 1 MB of growth per 1,000 cycles once the caches are warm, measured over 300 and
// over 1,000 cycles. Warm is every gun played once and then the renderer's longest keep window
// (what no frame has drawn for that many drawn frames goes) passed: until then the labels and
// rasters the first visits made are still held beside the new ones, which is no growth a long
// session keeps.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "bench/support/Goals.h"
#include "engine/audio/Audio.h"
#include "engine/backend/headless/Script.h"
#include "engine/backend/sdl/Offscreen.h"
#include "engine/backend/sdl/SvgTextures.h"
#include "engine/backend/sdl/TextTextures.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"

namespace {

const char* const kGuns[] = {"ak47", "bush", "master",  "dragunov", "glock",
                             "sar",  "p3",   "shotgun", "colt"};
constexpr double kGoalMB = 1;  // per 1,000 cycles
constexpr int kCycles[] = {300, 1000};
constexpr int kFramesPerCycle = 2;  // one drawn after each of the cycle's two scripts
constexpr int kWidth = 1280, kHeight = 720;
constexpr const char* kAloneVariable = "SLIDELOCK_SOAK_ALONE";  // set in a case's own process

double residentBytes() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE));
}

// Allocated bytes, the large blocks malloc maps by themselves included.
double heapInUse() {
    struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

// The cycles before the growth is measured, in whole rounds of `round` cycles: one round, then
// the longest time the renderer keeps what no frame draws.
int warmUpCycles(int round) {
    const long keep = std::max(sl::SvgTextures::kKeepFrames, sl::TextTextures::kKeepFrames);
    const int cycles = round + static_cast<int>((keep + kFramesPerCycle - 1) / kFramesPerCycle);
    return (cycles + round - 1) / round * round;
}

// The script of that file without the lines starting with `dropped`.
std::optional<sl::Script> scriptWithout(const std::filesystem::path& file, const char* dropped,
                                        std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot read " + file.string();
        return std::nullopt;
    }
    std::string line, text;
    while (std::getline(in, line))
        if (!line.starts_with(dropped)) text += line + "\n";
    return sl::Script::parse(text, file.string(), error);
}

// Two scripts a gun: firing it, then building it.
std::vector<sl::Script> cycleScripts(std::string& error) {
    std::vector<sl::Script> scripts;
    const auto folder =
        std::filesystem::path(SLIDELOCK_CONTENT_DIR).parent_path() / "tests/scripts";
    for (const char* gun : kGuns) {
        auto fire =
            scriptWithout(folder / ("fire_" + std::string(gun) + ".txt"), "expect sound ", error);
        auto build =
            fire ? scriptWithout(folder / ("build_" + std::string(gun) + ".txt"), "expect", error)
                 : std::nullopt;
        if (!build) return {};
        scripts.push_back(std::move(*fire));
        scripts.push_back(std::move(*build));
    }
    return scripts;
}

void Soak(benchmark::State& state) {
    const int cycles = static_cast<int>(state.range(0));
    std::string error;
    std::vector<sl::Script> scripts = cycleScripts(error);
    if (scripts.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    const auto data = std::filesystem::temp_directory_path() /
                      ("slidelock-bench-soak-" + std::to_string(::getpid()));
    for (auto _ : state) {
        sl::EngineOptions options;
        options.dataDir = data / "files";
        sl::Engine engine(options);
        sl::Offscreen screen(kWidth, kHeight);
        if (!screen.ok()) {
            state.SkipWithError(screen.error().c_str());
            break;
        }
        const int round = static_cast<int>(scripts.size()) / 2;
        const int warmUp = warmUpCycles(round);
        if (warmUp >= cycles) {
            state.SkipWithError("fewer cycles than the warm-up");
            break;
        }
        double rssFirst = 0, heapFirst = 0, rssWarm = 0, heapWarm = 0;
        for (int cycle = 0; cycle < cycles && error.empty(); ++cycle) {
            for (int half = 0; half < 2 && error.empty(); ++half) {
                if (!scripts[(cycle % round) * 2 + half].run(engine, error))
                    state.SkipWithError(("cycle " + std::to_string(cycle) + ": " + error).c_str());
                screen.draw(engine);
            }
            if (cycle == 0) rssFirst = residentBytes(), heapFirst = heapInUse();
            if (cycle + 1 == warmUp) rssWarm = residentBytes(), heapWarm = heapInUse();
        }
        const double measured = cycles - warmUp;
        state.counters["warm_up_cycles"] = warmUp;
        state.counters["per_1000_cycles_MB"] = (residentBytes() - rssWarm) / 1e6 * 1000 / measured;
        state.counters["heap_per_1000_cycles_MB"] =
            (heapInUse() - heapWarm) / 1e6 * 1000 / measured;
        // From the first cycle, the warm-up included.
        state.counters["rss_growth_MB"] = (residentBytes() - rssFirst) / 1e6;
        state.counters["heap_growth_MB"] = (heapInUse() - heapFirst) / 1e6;
        // What was played, to show the cycles ran.
        state.counters["frames"] = static_cast<double>(engine.clock().frame);
        state.counters["shots"] =
            engine.audio().count("fire") + engine.audio().count("fire silence");
    }
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
}

BENCHMARK(Soak)->Arg(kCycles[0])->Arg(kCycles[1])->Iterations(1)->Unit(benchmark::kSecond);

// Runs this program again for each case, with only that case selected; false when one failed.
bool runEachCaseAlone(char* self, const std::vector<std::string>& passed) {
    bool ok = true;
    for (int cycles : kCycles) {
        std::fflush(stdout);
        std::vector<std::string> args{self,
                                      "--benchmark_filter=^Soak/" + std::to_string(cycles) + "/"};
        args.insert(args.end(), passed.begin(), passed.end());
        pid_t child = fork();
        if (child == 0) {
            setenv(kAloneVariable, "1", 1);
            std::vector<char*> a;
            for (std::string& s : args) a.push_back(s.data());
            a.push_back(nullptr);
            execv("/proc/self/exe", a.data());
            _exit(127);
        }
        int status = 0;
        ok = child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
             WEXITSTATUS(status) == 0 && ok;
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv(kAloneVariable)) {
        // The options given, but a filter of its own for each case.
        std::vector<std::string> passed;
        for (int i = 1; i < argc; ++i)
            if (!std::string_view(argv[i]).starts_with("--benchmark_filter"))
                passed.push_back(argv[i]);
        return runEachCaseAlone(argv[0], passed) ? 0 : 1;
    }
    sl::Log::setQuiet(true);
    benchmark::Initialize(&argc, argv);
    bench::Results r;
    benchmark::RunSpecifiedBenchmarks(&r);
    for (int cycles : kCycles) {
        const std::string name = "Soak/" + std::to_string(cycles) + "/iterations:1";
        auto perThousand = r.counter(name + ".per_1000_cycles_MB");
        if (!perThousand) continue;
        char what[320];
        std::snprintf(what, sizeof what,
                      "resident growth per 1,000 cycles once the caches are warm (after %.0f "
                      "cycles), measured over the other %d (heap in use %+.3f MB per 1,000; from "
                      "the first cycle %+.3f MB resident, %+.3f MB heap)",
                      *r.counter(name + ".warm_up_cycles"),
                      cycles - static_cast<int>(*r.counter(name + ".warm_up_cycles")),
                      *r.counter(name + ".heap_per_1000_cycles_MB"),
                      *r.counter(name + ".rss_growth_MB"), *r.counter(name + ".heap_growth_MB"));
        bench::printUnder(what, *perThousand, kGoalMB, "MB");
    }
    benchmark::Shutdown();
}
