// The key-value store and the gun tree against the floors they are measured by, each pair run
// here and its ratio printed at the end: a lookup against a bare hash map, a change against a
// bare durable rewrite of the same bytes, a load against a minimal parser filling the same map,
// the tree's JSON against plain appends of the same text.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/AtomicFile.h"
#include "engine/store/Preferences.h"
#include "persistence/KeyValueStore.h"
#include "persistence/SaveSceneObject.h"

namespace {

constexpr int kLines = 10000;

std::string KeyOf(int i) {
    return "ak47 parts/stock panel " + std::to_string(i);
}

// One data folder with a full data file, made once for all benchmarks.
struct Setup {
    std::filesystem::path root;
    std::string folder, dataFile, content;
    std::unique_ptr<sl::Preferences> prefs;

    Setup() {
        sl::Log::setQuiet(true);
        std::string pattern =
            (std::filesystem::temp_directory_path() / "slidelock-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        root = pattern;
        folder = (root / "files").string();
        std::filesystem::create_directory(folder);
        dataFile = folder + "/data_0_file.json";
        for (int i = 0; i < kLines; ++i)
            content += KeyValueLine(KeyOf(i), std::to_string(i % 4)) + "\n";
        std::string error;
        if (!sl::writeFileAtomic(dataFile, content, &error)) std::abort();
        prefs = std::make_unique<sl::Preferences>(root / "preferences.json");
        prefs->setString(KeyValueStore::filePathKey, FilePathsJson({{dataFile}}));
    }
    ~Setup() { std::filesystem::remove_all(root); }
};

Setup& Env() {
    static Setup setup;
    return setup;
}

using Map = std::remove_cvref_t<decltype(std::declval<KeyValueStore>().keyValueDict())>;

void GetInt_Store(benchmark::State& state) {
    KeyValueStore store(*Env().prefs, Env().folder);
    std::string key = KeyOf(4321);
    for (auto _ : state) benchmark::DoNotOptimize(store.GetInt(key, 0));
}

void GetString_Store(benchmark::State& state) {
    KeyValueStore store(*Env().prefs, Env().folder);
    std::string key = KeyOf(4321);
    for (auto _ : state) benchmark::DoNotOptimize(store.GetString(key));
}

// The floor of both lookups: one find in a hash map of the same size.
void Lookup_Floor(benchmark::State& state) {
    std::unordered_map<std::string, std::string> map;
    for (int i = 0; i < kLines; ++i) map.emplace(KeyOf(i), std::to_string(i % 4));
    std::string key = KeyOf(4321);
    for (auto _ : state) benchmark::DoNotOptimize(map.find(key)->second.size());
}

// Temporary file, write, fsync, rename, fsync of the folder: the least a durable atomic
// rewrite of these bytes can cost.
bool BareRewrite(const std::string& bytes) {
    const std::string temp = Env().folder + "/.floor.tmp";
    const std::string target = Env().folder + "/floor.json";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    bool ok = fd >= 0 &&
              ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
              ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok && ::rename(temp.c_str(), target.c_str()) == 0;
    int dir = ::open(Env().folder.c_str(), O_RDONLY | O_DIRECTORY);
    ok = ok && dir >= 0 && ::fsync(dir) == 0;
    ::close(dir);
    return ok;
}

// The change and its floor take turns, so both see the same disk: fsync times drift a lot
// when other work shares the machine.
void SetIntExisting(benchmark::State& state) {
    KeyValueStore store(*Env().prefs, Env().folder);
    std::string key = KeyOf(4321);
    int value = 0;
    double storeSeconds = 0, floorSeconds = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        auto t0 = Clock::now();
        if (!store.SetInt(key, ++value % 4)) state.SkipWithError("write failed");
        auto t1 = Clock::now();
        if (!BareRewrite(Env().content)) state.SkipWithError("floor write failed");
        auto t2 = Clock::now();
        storeSeconds += std::chrono::duration<double>(t1 - t0).count();
        floorSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    double n = static_cast<double>(state.iterations());
    state.counters["store_ns"] = storeSeconds * 1e9 / n;
    state.counters["floor_ns"] = floorSeconds * 1e9 / n;
}

void Load_Store(benchmark::State& state) {
    for (auto _ : state) {
        KeyValueStore store(*Env().prefs, Env().folder);
        benchmark::DoNotOptimize(store.keyValueDict().size());
    }
}

// Reads the file and takes the two strings of each line as they are (no escapes, no checks),
// into the store's own kind of map with the same records.
void Load_Floor(benchmark::State& state) {
    for (auto _ : state) {
        std::string text = *sl::readFile(Env().dataFile, nullptr);
        Map map;
        int lineNo = 0;
        for (size_t at = 0; at < text.size(); ++lineNo) {
            size_t end = text.find('\n', at);
            size_t k0 = at + 8, k1 = text.find('"', k0);
            size_t v0 = k1 + 11, v1 = text.find('"', v0);
            std::string key = text.substr(k0, k1 - k0);
            map.emplace(key,
                        KeyValueWithDetails(lineNo, Env().dataFile, key, text.substr(v0, v1 - v0)));
            at = end + 1;
        }
        benchmark::DoNotOptimize(map.size());
    }
}

// A gun of 300 parts: 30 groups of 9 variants, most showing a sprite, some packed.
SaveSceneObject GunTree() {
    SaveSceneObject root;
    root.name = "ak47 parts";
    for (int g = 0; g < 30; ++g) {
        SaveSceneObject group;
        group.name = "group " + std::to_string(g);
        for (int v = 0; v < 9; ++v) {
            SaveSceneObject part;
            part.name = "variant " + std::to_string(v);
            part.isEnabled = v == 0;
            if (v % 3 != 2)
                part.spritePart = SaveSceneObject::SpritePart{
                    v % 3 ? "part " + std::to_string(v) : "ak47/part " + std::to_string(v),
                    v % 3 == 1, v % 3 == 1 ? "ak47/sheet" : ""};
            group.childs.push_back(std::move(part));
        }
        root.childs.push_back(std::move(group));
    }
    root.LazyLoadSave();
    return root;
}

void TreeJson_Store(benchmark::State& state) {
    SaveSceneObject tree = GunTree();
    for (auto _ : state) benchmark::DoNotOptimize(tree.ToJson());
}

// The same text by plain appends, with no escaping pass over the strings.
void TreeJsonAppend(const SaveSceneObject& node, std::string& out) {
    out += "{\"name\":\"";
    out += node.name;
    out += node.isEnabled ? "\",\"isEnabled\":true,\"spritePart\":"
                          : "\",\"isEnabled\":false,\"spritePart\":";
    if (node.spritePart) {
        out += "{\"spriteName\":\"";
        out += node.spritePart->spriteName;
        out += node.spritePart->isPacked ? "\",\"isPacked\":true,\"texAtlasName\":\""
                                         : "\",\"isPacked\":false,\"texAtlasName\":\"";
        out += node.spritePart->texAtlasName;
        out += "\"}";
    } else {
        out += "null";
    }
    out += ",\"childs\":[";
    for (size_t i = 0; i < node.childs.size(); ++i) {
        if (i) out += ',';
        TreeJsonAppend(node.childs[i], out);
    }
    out += "]}";
}

void TreeJson_Floor(benchmark::State& state) {
    SaveSceneObject tree = GunTree();
    if (tree.ToJson() != [&] {
            std::string s;
            TreeJsonAppend(tree, s);
            return s;
        }())
        state.SkipWithError("floor writes other text");
    for (auto _ : state) {
        std::string out;
        TreeJsonAppend(tree, out);
        benchmark::DoNotOptimize(out);
    }
}

BENCHMARK(GetInt_Store);
BENCHMARK(GetString_Store);
BENCHMARK(Lookup_Floor);
BENCHMARK(SetIntExisting)->Unit(benchmark::kMicrosecond);
BENCHMARK(Load_Store)->Unit(benchmark::kMicrosecond);
BENCHMARK(Load_Floor)->Unit(benchmark::kMicrosecond);
BENCHMARK(TreeJson_Store)->Unit(benchmark::kMicrosecond);
BENCHMARK(TreeJson_Floor)->Unit(benchmark::kMicrosecond);

// Keeps each benchmark's time per iteration (ns) for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, double> nanos;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.iterations > 0 && !run.error_occurred) {
                nanos[run.benchmark_name()] = run.real_accumulated_time * 1e9 / run.iterations;
                // Interleaved pairs report each side as a counter.
                for (const auto& [name, counter] : run.counters)
                    nanos[run.benchmark_name() + "." + name] = counter.value;
            }
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    struct Goal {
        const char* subject;
        const char* floor;
        double maxRatio;  // 0: none
        double maxNanos;  // 0: none
    };
    std::printf("\nratio to floor (same run):\n");
    for (const Goal& g : {Goal{"GetInt_Store", "Lookup_Floor", 0, 100},
                          Goal{"GetString_Store", "Lookup_Floor", 0, 100},
                          Goal{"SetIntExisting.store_ns", "SetIntExisting.floor_ns", 1.3, 0},
                          Goal{"Load_Store", "Load_Floor", 1.5, 0},
                          Goal{"TreeJson_Store", "TreeJson_Floor", 2, 0}}) {
        auto s = reporter.nanos.find(g.subject), f = reporter.nanos.find(g.floor);
        if (s == reporter.nanos.end() || f == reporter.nanos.end()) continue;
        double ratio = s->second / f->second;
        bool met = (g.maxRatio == 0 || ratio <= g.maxRatio) &&
                   (g.maxNanos == 0 || s->second <= g.maxNanos);
        std::printf("  %-22s %10.1f ns  / %-22s %10.1f ns = %5.2fx  goal %s%.1f%s  %s\n", g.subject,
                    s->second, g.floor, f->second, ratio, g.maxRatio ? "<= " : "< ",
                    g.maxRatio ? g.maxRatio : g.maxNanos, g.maxRatio ? "x" : " ns",
                    met ? "met" : "NOT MET");
    }
    benchmark::Shutdown();
    return 0;
}
