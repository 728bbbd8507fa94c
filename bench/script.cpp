// Memory of player scripts, counted by this program's own operator new:
// - parsed: the heap a parsed script holds, per byte of its file (the shipped gun and controls
//   scripts, repeated to about 1 MB). Goal: at most 3 bytes per file byte.
// - run: the heap at the peak of a run above what the engine and the parsed script held before
//   it, for a script of 1,000 and of 100,000 lines (frames, taps beside the target so that no
//   sound is recorded, expectations, all echoed to the log). A run keeps no copy of its log, only
//   what its expectations need, so the peak must not grow with the length. Goal: the 100,000-line
//   run peaks less than 64 KB above the 1,000-line one.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>

#include "engine/backend/headless/Script.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"

// The replacements below pair malloc with free by design; GCC sees them inlined into
// new-expressions and cannot tell.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<long long> live{0}, peak{0};

void counted(void* p) {
    long long now = live += static_cast<long long>(malloc_usable_size(p));
    for (long long was = peak; now > was && !peak.compare_exchange_weak(was, now);) {
    }
}
}  // namespace

void* operator new(std::size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    counted(p);
    return p;
}
void operator delete(void* p) noexcept {
    if (!p) return;
    live -= static_cast<long long>(malloc_usable_size(p));
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    ::operator delete(p);
}

namespace {

constexpr double kGoalParsedRatio = 3;
constexpr long long kGoalRunGrowth = 64 * 1024;

std::string shippedScripts() {
    std::string text;
    std::filesystem::path content = SLIDELOCK_CONTENT_DIR;
    for (auto folder : {content / "scripts", content.parent_path() / "tests" / "scripts"}) {
        std::error_code ec;
        for (auto& entry : std::filesystem::directory_iterator(folder, ec)) {
            std::ifstream in(entry.path());
            std::stringstream s;
            s << in.rdbuf();
            text += s.str();
        }
    }
    return text;
}

void BM_ParsedScript(benchmark::State& state) {
    std::string one = shippedScripts();
    std::string text;
    while (text.size() < (1u << 20)) text += one;
    double ratio = 0;
    for (auto _ : state) {
        long long before = live;
        std::string error;
        auto script = sl::Script::parse(text, "bench", error);
        if (!script) {
            state.SkipWithError(error.c_str());
            return;
        }
        ratio = static_cast<double>(live - before) / static_cast<double>(text.size());
        benchmark::DoNotOptimize(script);
    }
    state.counters["bytes_per_file_byte"] = ratio;
    state.SetLabel(std::to_string(text.size()) + " bytes of script");
}

// The peak heap of one run of `lines` lines above what was held before it.
long long runPeak(int lines) {
    std::string text = "load smoke\n";
    for (int i = 0; i < lines / 4; ++i)
        text +=
            "frames 1\ntap-at 1 1\nexpect target TapCounter.taps == 0\nsay \"a tap beside it\"\n";
    text += "expect log \"no such line\"\n";
    std::string error;
    auto script = sl::Script::parse(text, "bench", error);
    if (!script) return -1;
    sl::EngineOptions o;
    o.dataDir = std::filesystem::temp_directory_path() /
                ("slidelock-bench-script-" + std::to_string(::getpid()));
    long long result;
    {
        sl::Engine engine(o);
        engine.world().loadScene("smoke");
        engine.step();
        long long before = live;
        peak = before;
        script->run(engine, error);  // ends at the last expectation, which fails
        result = peak - before;
    }
    std::filesystem::remove_all(o.dataDir);
    return result;
}

void BM_RunPeak(benchmark::State& state) {
    sl::Log::setQuiet(true);
    long long small = 0, large = 0;
    for (auto _ : state) {
        small = runPeak(1000);
        large = runPeak(100000);
    }
    sl::Log::setQuiet(false);
    state.counters["peak_1000_lines"] = static_cast<double>(small);
    state.counters["peak_100000_lines"] = static_cast<double>(large);
}

class GoalReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (auto& r : runs) {
            if (r.error_occurred) continue;
            if (auto c = r.counters.find("bytes_per_file_byte"); c != r.counters.end())
                std::printf("parsed script: %.2f bytes per file byte (goal: at most %.0f)\n",
                            static_cast<double>(c->second), kGoalParsedRatio);
            auto small = r.counters.find("peak_1000_lines");
            auto large = r.counters.find("peak_100000_lines");
            if (small != r.counters.end() && large != r.counters.end())
                std::printf(
                    "run peak above the start: %.0f bytes at 1,000 lines, %.0f bytes at "
                    "100,000 lines: %.0f more (goal: under %lld)\n",
                    static_cast<double>(small->second), static_cast<double>(large->second),
                    static_cast<double>(large->second - small->second), kGoalRunGrowth);
        }
    }
};

}  // namespace

BENCHMARK(BM_ParsedScript)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunPeak)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
