#include <cstdio>
#include <filesystem>
#include <random>

#include "app/Interrupt.h"
#include "app/Runs.h"
#include "app/Screenshots.h"
#include "app/StandIns.h"
#include "engine/audio/Audio.h"
#include "engine/backend/headless/Script.h"
#include "engine/content/BuildList.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/runtime/Engine.h"

sl::EngineOptions engineOptions(const Options& o) {
    sl::EngineOptions e;
    e.contentDir = o.contentDir;
    if (!o.dataDir.empty()) e.dataDir = o.dataDir;
    if (!o.profile.empty()) e.profileDir = o.profile;
    e.fps = o.fps;
    e.devMode = o.dev;
    e.seed = o.seed;
    e.screenWidth = o.width;
    e.screenHeight = o.height;
    // Straight into a named scene is the developer's shortcut: no start-up chain.
    e.startupChain = o.scene.empty();
#ifndef __EMSCRIPTEN__
    // The browser's files live in memory and are copied out on the page's own thread.
    e.writePreferencesBehind = true;
#endif
    return e;
}

bool loadScript(const Options& o, std::optional<sl::Script>& script) {
    if (o.script.empty()) return true;
    std::string error;
    script = sl::Script::load(o.script, error);
    if (!script) std::fprintf(stderr, "%s\n", error.c_str());
    return script.has_value();
}

std::optional<sl::RasterFiles> rasterFiles(const Options& o) {
    std::filesystem::path folder = o.rasterCache ? sl::RasterFiles::defaultFolder() : "";
    if (folder.empty()) return std::nullopt;
    return std::optional<sl::RasterFiles>(std::in_place, folder);
}

void setUpRasters(const Options& o, sl::SdlRenderer& drawing, sl::RasterFiles* files) {
    drawing.rasters().setBudget(static_cast<std::size_t>(o.rasterBudgetMB) << 20);
    drawing.rasters().setFiles(files);
    drawing.texts().setFiles(files);
}

int withLoadErrors(const sl::Engine& engine, int status) {
    // Content that did not load is bad input, whether or not a script noticed it.
    int failed = engine.loadErrorCount();
    int sounds = engine.audio().sounds().errorCount();
    if (failed == 0 && sounds == 0) return status;
    if (failed > 0) std::fprintf(stderr, "errors in scene or prefab files: %d\n", failed);
    if (sounds > 0) std::fprintf(stderr, "errors in sound files: %d\n", sounds);
    return status == 0 ? 2 : status;
}

std::string firstScene(const Options& o, const sl::Engine& engine) {
    std::string scene = o.scene.empty() ? engine.buildList().nameAt(0) : o.scene;
    if (scene.empty()) std::fprintf(stderr, "no scene to open: the build list is empty\n");
    return scene;
}

namespace {
// A data folder of its own for each check, removed afterwards: checking never touches a
// player's saved state.
struct TempFolder {
    TempFolder() {
        std::random_device rd;
        path = std::filesystem::temp_directory_path() / ("slidelock-check-" + std::to_string(rd()));
        std::filesystem::create_directories(path / "files");
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};
}  // namespace

int runCheck(const Options& o, int framesPerScene) {
    sl::BuildList list = sl::BuildList::read(o.contentDir);
    if (list.scenes().empty()) {
        std::fprintf(stderr, "check: the build list has no scenes\n");
        return 1;
    }
    int failed = 0;
    for (const std::string& scene : list.scenes()) {
        TempFolder folder;
        Options each = o;
        each.scene = scene;  // each scene alone, without the start-up chain
        each.dataDir = (folder.path / "files").string();
        each.profile.clear();  // the preferences beside that folder, not a player's
        sl::LogCapture log;
        sl::Log::setQuiet(true);
        std::string now;
        {
            sl::Engine engine(engineOptions(each));
            engine.world().loadScene(scene);
            engine.runFrames(framesPerScene);
            // A scene may open the next one by itself (the start-up notice does), but only one
            // of the build.
            now = sl::SceneManager::activeSceneName();
            if (now != scene && list.indexOf(now) < 0 && log.errors().empty())
                sl::Log::error("scene '" + scene + "' did not stay active");
        }
        sl::Log::setQuiet(false);
        auto errors = log.errors();
        std::string result = !errors.empty() ? "FAILED"
                             : now == scene  ? "ok"
                                             : "ok, went on to " + now;
        std::printf("%-12s %s\n", scene.c_str(), result.c_str());
        for (auto& e : errors) std::printf("    %s\n", e.c_str());
        failed += errors.empty() ? 0 : 1;
    }
    std::printf("%zu scenes checked, %d failed\n", list.scenes().size(), failed);
    return failed == 0 ? 0 : 1;
}

int runHeadless(const Options& o) {
    std::optional<sl::Script> script;
    if (!loadScript(o, script)) return 2;
    sl::Engine engine(engineOptions(o));
    std::string scene = firstScene(o, engine);
    if (scene.empty()) return 2;
    StandIns phone(o, engine, false);
    int errorsBefore = sl::Log::errorCount();
    // Drawing only when a picture is asked for: a plain headless run needs no SDL at all.
    std::optional<sl::RasterFiles> rasters = rasterFiles(o);
    Screenshots shots(o.screenshotDir, [&](sl::SdlRenderer& made) {
        setUpRasters(o, made, rasters ? &*rasters : nullptr);
    });
    if (script) script->screenshot = shots.hook(engine);
    QuitOnInterrupt interrupt(engine);
    engine.world().loadScene(scene);
    engine.step();
    int status = 0;
    if (script) {
        std::string error;
        if (!script->run(engine, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            status = 1;
        }
    }
    engine.runFrames(o.frames.value_or(script ? 0 : 60));
    if (std::string error; !o.screenshot.empty() && !shots.write(engine, o.screenshot, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        status = 1;
    }
    std::printf("ran %ld frames (%.2f s of game time), scene '%s', %d errors\n",
                engine.clock().frame, engine.clock().gameTime,
                sl::SceneManager::activeSceneName().c_str(), sl::Log::errorCount() - errorsBefore);
    // A run stopped half-way checked nothing it was meant to.
    if (int signal = interrupt.signal()) {
        std::fprintf(stderr, "stopped by signal %d before the end of the run\n", signal);
        status = 128 + signal;
    }
    return withLoadErrors(engine, status);
}
