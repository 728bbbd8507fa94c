#include "app/WindowPlay.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/Runs.h"
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/SimulatedHost.h"

WindowPlay::WindowPlay(const Options& o)
    : options_(o),
      engine_(engineOptions(o)),
      mixer_(engine_.audio().sounds()),
      shots_(o.screenshotDir) {}

WindowPlay::~WindowPlay() {
    engine_.audio().setOutput(nullptr);
    engine_.setBackend(nullptr);
}

WindowPlay::Start WindowPlay::start(std::string& why) {
    if (!loadScript(options_, script_)) return Start::BadInput;
    std::string scene = firstScene(options_, engine_);
    if (scene.empty()) return Start::BadInput;
#ifndef __EMSCRIPTEN__  // where the page's canvas is the one window there is
    // Only drivers that show something: when the display named cannot be reached, SDL would
    // otherwise fall back to its offscreen driver and play in a window nobody sees.
    if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland,kmsdrm");
#endif
    rasters_ = rasterFiles(options_);
    window_ =
        sl::SdlBackend::open(engine_, {options_.width, options_.height, options_.fullscreen}, why);
    if (!window_) return Start::NoWindow;
    engine_.setBackend(window_.get());
    setUpRasters(options_, window_->renderer(), rasters_ ? &*rasters_ : nullptr);
    engine_.application().launchBrowser = true;
    // The desktop's stand-in for the phone's host: a vibration is a short shake of the screen,
    // unless a game controller is there to rumble instead.
    phone_.emplace(options_, engine_, true);
    if (sl::SimulatedHost* host = phone_->simulatedHost())
        host->onVibrate = [this](int ms) {
            if (!engine_.input().padPlugged) window_->renderer().shake(std::max(ms, 80) / 1000.0);
        };

    if (script_) script_->screenshot = shots_.hook(engine_);
    engine_.world().loadScene(scene);
    engine_.step();
    // The sound device opens once the first frame shows: opening it is no part of that frame,
    // and a run that ends with that frame (--frames 0 and no script) plays nothing at all.
    if (script_ || options_.frames.value_or(1) > 0) {
        speakers_.emplace(mixer_);
        engine_.audio().setOutput(&*speakers_);
    }
    if (std::string error; script_ && !script_->run(engine_, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        status_ = 1;
    }
    return Start::Playing;
}

int WindowPlay::finish() {
    if (std::string error;
        !options_.screenshot.empty() && !shots_.write(engine_, options_.screenshot, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        status_ = 1;
    }
    phone_.reset();
    engine_.audio().setOutput(nullptr);
    speakers_.reset();
    engine_.setBackend(nullptr);
    return withLoadErrors(engine_, status_);
}
