// The key-value store and the gun tree against the floors they are measured by, each pair run
// here and its ratio printed at the end: a lookup against a bare hash map, a change against a
// bare durable rewrite of the same bytes, a load against a minimal parser filling the same map,
// the tree's JSON against plain appends of the same text (changes and loads with a data file
// of 1,000 lines and of 10,000). And the preference file's writes while a slider is dragged.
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
#include <vector>

#include "bench/support/Goals.h"
#include "engine/backend/headless/Player.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/runtime/Engine.h"
#include "engine/store/AtomicFile.h"
#include "engine/store/Preferences.h"
#include "engine/ui/Widgets.h"
#include "persistence/KeyValueStore.h"
#include "persistence/SaveSceneObject.h"

namespace {

constexpr int kLines = 10000;
constexpr int kFewLines = 1000;  // a player's file after some building, beside the full one

std::string KeyOf(int i) {
    return "ak47 parts/stock panel " + std::to_string(i);
}

// One data folder with a data file of `lines` lines, made once for all benchmarks.
struct Setup {
    std::filesystem::path root;
    std::string folder, dataFile, content;
    std::unique_ptr<sl::Preferences> prefs;
    int lines;

    explicit Setup(int lineCount) : lines(lineCount) {
        sl::Log::setQuiet(true);
        std::string pattern =
            (std::filesystem::temp_directory_path() / "slidelock-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        root = pattern;
        folder = (root / "files").string();
        std::filesystem::create_directory(folder);
        dataFile = folder + "/data_0_file.json";
        for (int i = 0; i < lines; ++i)
            content += KeyValueLine(KeyOf(i), std::to_string(i % 4)) + "\n";
        std::string error;
        if (!sl::writeFileAtomic(dataFile, content, &error)) std::abort();
        prefs = std::make_unique<sl::Preferences>(root / "preferences.json");
        prefs->setString(KeyValueStore::filePathKey, FilePathsJson({{dataFile}}));
    }
    ~Setup() { std::filesystem::remove_all(root); }
};

Setup& Env(int lines = kLines) {
    static std::map<int, std::unique_ptr<Setup>> setups;
    auto& setup = setups[lines];
    if (!setup) setup = std::make_unique<Setup>(lines);
    return *setup;
}

// A key in the middle of a file of `lines` lines.
std::string MiddleKey(int lines) {
    return KeyOf(lines * 4321 / kLines);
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
bool BareRewrite(const std::string& folder, const std::string& bytes) {
    const std::string temp = folder + "/.floor.tmp";
    const std::string target = folder + "/floor.json";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    bool ok = fd >= 0 &&
              ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
              ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok && ::rename(temp.c_str(), target.c_str()) == 0;
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    ok = ok && dir >= 0 && ::fsync(dir) == 0;
    ::close(dir);
    return ok;
}

// Runs `subject` and `floor` by turns, so both see the same machine: times drift a lot when
// other work shares it (fsync times most of all). Each side's time per call goes into the
// counters "store_ns" and "floor_ns".
template <class Subject, class Floor>
void TakeTurns(benchmark::State& state, Subject subject, Floor floor) {
    double storeSeconds = 0, floorSeconds = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        auto t0 = Clock::now();
        subject();
        auto t1 = Clock::now();
        floor();
        auto t2 = Clock::now();
        storeSeconds += std::chrono::duration<double>(t1 - t0).count();
        floorSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    double n = static_cast<double>(state.iterations());
    state.counters["store_ns"] = storeSeconds * 1e9 / n;
    state.counters["floor_ns"] = floorSeconds * 1e9 / n;
}

void SetIntExisting(benchmark::State& state) {
    Setup& env = Env(static_cast<int>(state.range(0)));
    KeyValueStore store(*env.prefs, env.folder);
    std::string key = MiddleKey(env.lines);
    int value = 0;
    TakeTurns(
        state,
        [&] {
            if (!store.SetInt(key, ++value % 4)) state.SkipWithError("write failed");
        },
        [&] {
            if (!BareRewrite(env.folder, env.content)) state.SkipWithError("floor write failed");
        });
}

// The floor reads the file and takes the two strings of each line as they are (no escapes, no
// checks) into the store's own kind of map with the same records; and, as the store does, it
// keeps each line, which the store writes back when one of its records changes.
void Load(benchmark::State& state) {
    Setup& env = Env(static_cast<int>(state.range(0)));
    TakeTurns(
        state,
        [&] {
            KeyValueStore store(*env.prefs, env.folder);
            benchmark::DoNotOptimize(store.keyValueDict().size());
        },
        [&] {
            std::string text = *sl::readFile(env.dataFile, nullptr);
            Map map;
            map.reserve(env.lines);
            std::vector<std::string> lines;
            lines.reserve(env.lines);
            int lineNo = 0;
            for (size_t at = 0; at < text.size(); ++lineNo) {
                size_t end = text.find('\n', at);
                lines.emplace_back(text, at, end - at);
                size_t k0 = at + 8, k1 = text.find('"', k0);
                size_t v0 = k1 + 11, v1 = text.find('"', v0);
                std::string key = text.substr(k0, k1 - k0);
                map.emplace(
                    key, KeyValueWithDetails(lineNo, env.dataFile, key, text.substr(v0, v1 - v0)));
                at = end + 1;
            }
            benchmark::DoNotOptimize(map.size());
            benchmark::DoNotOptimize(lines.size());
        });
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

void TreeJson(benchmark::State& state) {
    SaveSceneObject tree = GunTree();
    std::string floorText;
    TreeJsonAppend(tree, floorText);
    if (tree.ToJson() != floorText) state.SkipWithError("floor writes other text");
    TakeTurns(
        state, [&] { benchmark::DoNotOptimize(tree.ToJson()); },
        [&] {
            std::string out;
            TreeJsonAppend(tree, out);
            benchmark::DoNotOptimize(out);
        });
}

// The slow-motion slider dragged for one second (60 frames) in a gun scene: the preference
// file's durable writes meanwhile, and the value changes, each of which used to be one.
void SliderDrag(benchmark::State& state) {
    const std::string slider = "Controls/Canvas new/Menu Panel/Slider UI";
    double writes = 0, changes = 0;
    int run = 0;
    for (auto _ : state) {
        sl::EngineOptions options;
        options.dataDir = Env().root / ("drag " + std::to_string(run++)) / "files";
        sl::Engine engine(options);
        sl::Player player(engine);
        player.load("ak47");
        player.tap("Controls/Options Button");
        player.wait(0.5);
        sl::Slider* knob = engine.world().find(slider)->getComponent<sl::Slider>();
        int changed = 0;
        knob->onValueChanged.addListener([&](float) { ++changed; });
        const int before = engine.preferences().writes();
        player.press(slider);
        player.move(1.5f, 0, 60);
        player.release();
        writes += engine.preferences().writes() - before;
        changes += changed;
        if (changed < 30) state.SkipWithError("the drag hardly moved the slider");
    }
    double n = static_cast<double>(state.iterations());
    state.counters["writes"] = writes / n;
    state.counters["changes"] = changes / n;
}

BENCHMARK(GetInt_Store);
BENCHMARK(GetString_Store);
BENCHMARK(Lookup_Floor);
BENCHMARK(SetIntExisting)->Arg(kFewLines)->Arg(kLines)->Unit(benchmark::kMicrosecond);
BENCHMARK(Load)->Arg(kFewLines)->Arg(kLines)->Unit(benchmark::kMicrosecond);
BENCHMARK(TreeJson)->Unit(benchmark::kMicrosecond);
BENCHMARK(SliderDrag)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench::Results r;
    benchmark::RunSpecifiedBenchmarks(&r);
    std::printf("\nagainst the floors (same run):\n");
    for (const char* lookup : {"GetInt_Store", "GetString_Store"})
        if (auto ns = r.ns(lookup)) bench::printUnder(lookup, *ns, 100, "ns");
    for (int lines : {kFewLines, kLines}) {
        const std::string set = "SetIntExisting/" + std::to_string(lines);
        const std::string load = "Load/" + std::to_string(lines);
        bench::printRatio(set + " lines", r.counter(set + ".store_ns"), "its floor",
                          r.counter(set + ".floor_ns"), 1.3);
        bench::printRatio(load + " lines", r.counter(load + ".store_ns"), "its floor",
                          r.counter(load + ".floor_ns"), 1.5);
    }
    bench::printRatio("TreeJson", r.counter("TreeJson.store_ns"), "its floor",
                      r.counter("TreeJson.floor_ns"), 2);
    const std::string drag = "SliderDrag/iterations:5";  // the name benchmark gives it
    if (auto writes = r.counter(drag + ".writes"))
        bench::printAtMost("durable writes during a one-second slider drag, of " +
                               std::to_string(static_cast<int>(*r.counter(drag + ".changes"))) +
                               " value changes",
                           *writes, 2);
    benchmark::Shutdown();
    return 0;
}
