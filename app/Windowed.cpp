// Play in a window: the SDL backend for input, clock and drawing, SDL audio for sound. With no
// display the demo script plays headless instead, and its screenshots show what happened.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "app/Runs.h"
#include "app/WindowPlay.h"
#include "engine/backend/sdl/SdlBackend.h"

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
    WindowPlay play(o);
    switch (play.start(why)) {
        case WindowPlay::Start::NoWindow:
            return std::nullopt;
        case WindowPlay::Start::BadInput:
            return 2;
        case WindowPlay::Start::Playing:
            break;
    }
    if (o.frames)
        play.engine().runFrames(*o.frames);
    else
        while (!play.quitRequested()) play.frame();
    return play.finish();
}
}  // namespace

int runWindowed(const Options& o) {
    std::string why;
    if (!displayNamed(why)) return playDemo(o, why);
    std::optional<int> status = playInWindow(o, why);
    SDL_Quit();  // what is left of SDL, also after a window that failed to open
    return status ? *status : playDemo(o, why);
}
