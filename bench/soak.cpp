// Memory over a long session: one engine plays cycle after cycle, each the next gun's fire
// script (fire a magazine, change it, rack, fire again; tests/scripts/fire_<gun>.txt), and the
// resident size after N cycles is compared with the size after the first. The scripts' own
// expectations run too, but for the sound counts, which are counts since the engine started.
// Goal: under 1 MB of growth after 100 and after 1,000 cycles.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/support/Goals.h"
#include "engine/audio/Audio.h"
#include "engine/backend/headless/Script.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"

namespace {

const char* const kGuns[] = {"ak47", "bush", "master",  "dragunov", "glock",
                             "sar",  "p3",   "shotgun", "colt"};
constexpr double kGoalMB = 1;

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

std::vector<sl::Script> cycleScripts(std::string& error) {
    std::vector<sl::Script> scripts;
    const auto folder =
        std::filesystem::path(SLIDELOCK_CONTENT_DIR).parent_path() / "tests/scripts";
    for (const char* gun : kGuns) {
        const auto file = folder / ("fire_" + std::string(gun) + ".txt");
        std::ifstream in(file);
        std::string line, text;
        while (std::getline(in, line))
            if (!line.starts_with("expect sound ")) text += line + "\n";
        auto script = sl::Script::parse(text, file.string(), error);
        if (!script) return {};
        scripts.push_back(std::move(*script));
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
        double rssFirst = 0, heapFirst = 0, rssRound = 0;
        for (int cycle = 0; cycle < cycles; ++cycle) {
            if (!scripts[cycle % scripts.size()].run(engine, error)) {
                state.SkipWithError(("cycle " + std::to_string(cycle) + ": " + error).c_str());
                break;
            }
            if (cycle == 0) rssFirst = residentBytes(), heapFirst = heapInUse();
            if (cycle + 1 == static_cast<int>(scripts.size())) rssRound = residentBytes();
        }
        const double growth = residentBytes() - rssFirst;
        state.counters["rss_growth_MB"] = growth / 1e6;
        state.counters["per_cycle_B"] = growth / (cycles - 1);
        state.counters["heap_growth_MB"] = (heapInUse() - heapFirst) / 1e6;
        // The first cycle loads one gun; the growth after every gun has been loaded once shows
        // what is left when their first loads are not counted.
        state.counters["after_round_MB"] = (residentBytes() - rssRound) / 1e6;
        // What was played, to show the cycles ran.
        state.counters["frames"] = static_cast<double>(engine.clock().frame);
        state.counters["shots"] =
            engine.audio().count("fire") + engine.audio().count("fire silence");
    }
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
}

BENCHMARK(Soak)->Arg(100)->Arg(1000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    sl::Log::setQuiet(true);
    benchmark::Initialize(&argc, argv);
    bench::Results r;
    benchmark::RunSpecifiedBenchmarks(&r);
    for (int cycles : {100, 1000}) {
        const std::string name = "Soak/" + std::to_string(cycles) + "/iterations:1";
        auto growth = r.counter(name + ".rss_growth_MB");
        if (!growth) continue;
        char what[200];
        std::snprintf(what, sizeof what,
                      "resident growth after %d cycles (%.0f bytes a cycle; heap in use %+.3f "
                      "MB; %+.3f MB after the first round of every gun)",
                      cycles, *r.counter(name + ".per_cycle_B"),
                      *r.counter(name + ".heap_growth_MB"), *r.counter(name + ".after_round_MB"));
        bench::printUnder(what, *growth, kGoalMB, "MB");
    }
    benchmark::Shutdown();
}
