// The builder against its goals, on the real content:
// - An equip from the tap to the disk on the largest gun tree (colt): the tile's tap, the
//   stored selection, the tree snapshot, its JSON and the durable rewrite of the data file;
//   against a bare durable atomic rewrite of the same bytes, taking turns with it. Goal: at
//   most 1.5x.
// - Opening a part list of 24 tiles: the tile views made from the template, the pager set up,
//   paged to the selection. Goal: under 1 ms.
// - A drawn frame of build mode with a list open (software renderer, 1280 x 720). Goal: under
//   bench/render's 4 ms for a still frame.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "bench/support/DrawnFrame.h"
#include "bench/support/Goals.h"
#include "builder/SceneObjectModeTilePannelScript.h"
#include "builder/StepScroller.h"
#include "engine/backend/headless/Player.h"
#include "engine/backend/sdl/Offscreen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "persistence/DataManager.h"

namespace {

constexpr int kWidth = bench::kDrawWidth, kHeight = bench::kDrawHeight;
constexpr double kOpenGoalMs = 1, kFrameGoalMs = 4, kEquipRatio = 1.5;
constexpr int kListTiles = 24;

// A data folder of its own for each engine, removed with it.
struct Folder {
    Folder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "slidelock-bench-builder-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        root = pattern;
    }
    ~Folder() { std::filesystem::remove_all(root); }
    sl::EngineOptions options() const {
        sl::EngineOptions o;
        o.dataDir = root / "files";
        o.screenWidth = kWidth;
        o.screenHeight = kHeight;
        return o;
    }
    std::filesystem::path root;
};

const std::string kList = "Build Controller/Muzzle List";

// Temporary file, write, fsync, rename, fsync of the folder: the least a durable atomic
// rewrite of these bytes can cost.
bool BareRewrite(const std::filesystem::path& folder, const std::string& bytes) {
    const std::string temp = (folder / ".floor.tmp").string();
    const std::string target = (folder / "floor.json").string();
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

std::string DataFileBytes(const std::filesystem::path& folder) {
    std::ifstream in(folder / "data_0_file.json", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void EquipTapToDisk(benchmark::State& state) {
    Folder folder;
    sl::Engine engine(folder.options());
    sl::Player player(engine);
    player.load("colt");
    player.tap("Build Button");
    player.tap("Build Controller/Categories/Muzzle Category");
    player.wait(0.5);
    auto* scroller = engine.world().find(kList)->getComponent<StepScroller>();
    const std::string tiles[] = {"Crown", "Compensator"};
    std::filesystem::path files = folder.root / "files";
    double equipSeconds = 0, floorSeconds = 0;
    using Clock = std::chrono::steady_clock;
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++i;
        scroller->SetPostion(i % 2, false);  // the other tile centred: the tap equips it
        state.ResumeTiming();
        auto t0 = Clock::now();
        player.tap(kList + "/Viewport/Content/" + tiles[i % 2]);
        auto t1 = Clock::now();
        state.PauseTiming();
        std::string bytes = DataFileBytes(files);
        state.ResumeTiming();
        auto t2 = Clock::now();
        if (!BareRewrite(files, bytes)) state.SkipWithError("floor write failed");
        auto t3 = Clock::now();
        equipSeconds += std::chrono::duration<double>(t1 - t0).count();
        floorSeconds += std::chrono::duration<double>(t3 - t2).count();
    }
    if (DataManager::GetInt("coltMuzzle List", -1) != i % 2) state.SkipWithError("no equip");
    double n = static_cast<double>(state.iterations());
    state.counters["equip_ns"] = equipSeconds * 1e9 / n;
    state.counters["floor_ns"] = floorSeconds * 1e9 / n;
    state.counters["bytes"] = static_cast<double>(DataFileBytes(files).size());
}

// A list of 24 variants, built as the scenes build theirs, opened over and over.
void OpenList24(benchmark::State& state) {
    Folder folder;
    sl::Engine engine(folder.options());
    sl::Player player(engine);
    player.load("sar");
    player.tap("Build Button");
    sl::GameObject* canvas = engine.world().find("Build Controller");
    sl::GameObject& variants = engine.world().createObject("variants");
    std::vector<sl::GameObject*> parts;
    for (int i = 0; i < kListTiles; ++i) {
        parts.push_back(
            &engine.world().createObject("variant " + std::to_string(i), &variants.transform()));
        parts.back()->setActive(i == 0);
    }
    for (auto _ : state) {
        state.PauseTiming();
        sl::GameObject* list = engine.instantiate("part list", &canvas->transform());
        list->setActive(false);
        auto& panel = list->addComponent<SceneObjectModeTilePannelScript>();
        panel.contentPanel = list->transform()
                                 .find("Viewport/Content")
                                 ->gameObject()
                                 .getComponent<sl::RectTransform>();
        panel.tileTemplate = &list->transform().find("Tile Template")->gameObject();
        panel.equipedAndNonEqupiedGos = {&list->transform().find("Equipped")->gameObject(),
                                         &list->transform().find("Equip Button")->gameObject()};
        panel.items.resize(kListTiles);
        for (int i = 0; i < kListTiles; ++i) {
            panel.items[i].sceneObject = parts[i];
            panel.items[i]._icon = "parts/scope";
        }
        state.ResumeTiming();
        list->setActive(true);
        panel.contentPanel->gameObject().getComponent<sl::HorizontalLayoutGroup>()->layout();
        panel.OnShow();
        state.PauseTiming();
        if (panel.uiTilesList.size() != kListTiles || !panel.stepScroller->isInilized())
            state.SkipWithError("the list did not open");
        engine.world().destroy(*list);
        engine.step();
        state.ResumeTiming();
    }
}

void BuildModeFrame(benchmark::State& state) {
    Folder folder;
    sl::Engine engine(folder.options());
    sl::Player player(engine);
    player.load("ak47");
    player.tap("Build Button");
    player.tap("Build Controller/Categories/Optic Category");
    player.wait(1);
    bench::timeDrawnFrame(state, engine);
}

}  // namespace

BENCHMARK(EquipTapToDisk)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(OpenList24)->Unit(benchmark::kMicrosecond);
BENCHMARK(BuildModeFrame)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    sl::Log::setQuiet(true);
    sl::LogCapture quiet;
    benchmark::Initialize(&argc, argv);
    bench::Results results;
    benchmark::RunSpecifiedBenchmarks(&results);
    bench::printRatio("equip tap to disk",
                      results.counter("EquipTapToDisk/iterations:200.equip_ns"), "durable rewrite",
                      results.counter("EquipTapToDisk/iterations:200.floor_ns"), kEquipRatio);
    if (auto ns = results.ns("OpenList24"))
        bench::printUnder("opening a list of 24 tiles", *ns * 1e-6, kOpenGoalMs, "ms");
    if (auto ns = results.ns("BuildModeFrame"))
        bench::printUnder("build mode frame with a list open", *ns * 1e-6, kFrameGoalMs, "ms");
    benchmark::Shutdown();
}
