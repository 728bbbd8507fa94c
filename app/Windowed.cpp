// Play in a window: the SDL backend for input, clock and drawing, SDL audio for sound. With no
// display the demo script plays headless instead, and its screenshots show what happened.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "app/Runs.h"
#include "app/Screenshots.h"
#include "app/StandIns.h"
#include "engine/audio/Audio.h"
#include "engine/audio/Mixer.h"
#include "engine/backend/headless/Script.h"
#include "engine/backend/sdl/SdlAudio.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/SimulatedHost.h"
#include "engine/runtime/Engine.h"

namespace {
constexpr const char* kDemoScript = "scripts/demo.txt";
constexpr const char* kDemoFolder = "slidelock-screenshots";

// A display to open a window on. A video driver named in SDL_VIDEODRIVER (offscreen, dummy,
// x11, ...) is taken as the user's choice and tried.
bool displayNamed(std::string& why) {
    if (std::getenv("SDL_VIDEODRIVER") || std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"))
        return true;
    why = "neither DISPLAY nor WAYLAND_DISPLAY is set";
    return false;
}

int playDemo(const Options& o, const std::string& why) {
    Options demo = o;
    demo.headless = true;
    // The host a player would see, so the screenshots show its videos and questions too.
    if (demo.host.empty()) demo.host = "simulated";
    if (demo.script.empty()) {
        demo.script = (std::filesystem::path(o.contentDir) / kDemoScript).string();
    }
    if (demo.screenshotDir.empty())
        demo.screenshotDir = (std::filesystem::current_path() / kDemoFolder).string();
    std::printf("No display (%s): playing %s headless; screenshots go to %s/\n", why.c_str(),
                demo.script.c_str(), demo.screenshotDir.c_str());
    std::fflush(stdout);
    int status = runHeadless(demo);
    std::printf("Screenshots are in %s/\n", demo.screenshotDir.c_str());
    return status;
}

// Plays in a window until the player closes it (or, with --frames, for that many frames);
// nothing when no window could be opened, with the reason in `why`.
std::optional<int> playInWindow(const Options& o, std::string& why) {
    std::optional<sl::Script> script;
    if (!loadScript(o, script)) return 2;
    sl::Engine engine(engineOptions(o));
    std::string scene = firstScene(o, engine);
    if (scene.empty()) return 2;
    // Only drivers that show something: when the display named cannot be reached, SDL would
    // otherwise fall back to its offscreen driver and play in a window nobody sees.
    if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland,kmsdrm");
    std::optional<sl::RasterFiles> rasters = rasterFiles(o);  // outlives the window's drawing
    auto window = sl::SdlBackend::open(engine, {o.width, o.height, o.fullscreen}, why);
    if (!window) return std::nullopt;
    engine.setBackend(window.get());
    setUpRasters(o, window->renderer().rasters(), rasters ? &*rasters : nullptr);
    engine.application().launchBrowser = true;
    // The desktop's stand-in for the phone's host: a vibration is a short shake of the screen,
    // unless a game controller is there to rumble instead.
    StandIns phone(o, engine, true);
    if (sl::SimulatedHost* host = phone.simulatedHost())
        host->onVibrate = [&](int ms) {
            if (!engine.input().padPlugged) window->renderer().shake(std::max(ms, 80) / 1000.0);
        };

    Screenshots shots(o.screenshotDir);
    if (script) script->screenshot = shots.hook(engine);
    engine.world().loadScene(scene);
    engine.step();
    // The sound device opens once the first frame shows: opening it is no part of that frame.
    sl::Mixer mixer(engine.audio().sounds());
    sl::SdlAudio speakers(mixer);
    engine.audio().setOutput(&speakers);
    int status = 0;
    if (std::string error; script && !script->run(engine, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        status = 1;
    }
    if (o.frames)
        engine.runFrames(*o.frames);
    else
        while (!engine.quitRequested()) engine.step();
    if (std::string error; !o.screenshot.empty() && !shots.write(engine, o.screenshot, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        status = 1;
    }
    engine.audio().setOutput(nullptr);
    engine.setBackend(nullptr);
    return withLoadErrors(engine, status);
}
}  // namespace

int runWindowed(const Options& o) {
    std::string why;
    if (!displayNamed(why)) return playDemo(o, why);
    std::optional<int> status = playInWindow(o, why);
    SDL_Quit();  // what is left of SDL, also after a window that failed to open
    return status ? *status : playDemo(o, why);
}
