#pragma once
// The game played in a window: the engine on the SDL backend with sound, the phone's stand-ins
// and the run's script and screenshots, from the first scene on. The desktop's loop and the
// browser's drive its frames.
#include <memory>
#include <optional>
#include <string>

#include "app/Options.h"
#include "app/Screenshots.h"
#include "app/StandIns.h"
#include "engine/audio/Mixer.h"
#include "engine/backend/headless/Script.h"
#include "engine/backend/sdl/RasterFiles.h"
#include "engine/backend/sdl/SdlAudio.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/runtime/Engine.h"

class WindowPlay {
  public:
    enum class Start { Playing, NoWindow, BadInput };

    explicit WindowPlay(const Options& o);
    ~WindowPlay();
    WindowPlay(const WindowPlay&) = delete;
    WindowPlay& operator=(const WindowPlay&) = delete;

    // Opens the window, shows the first scene and runs the script, if any. NoWindow, with the
    // reason in `why`, when no window could be opened; BadInput when the script or the scene
    // cannot be read (the reason printed).
    Start start(std::string& why);
    void frame() { engine_.step(); }
    bool quitRequested() const { return engine_.quitRequested(); }
    // Writes --screenshot and lets go of the window and sound; the run's exit status.
    int finish();

    sl::Engine& engine() { return engine_; }
    sl::SdlBackend& window() { return *window_; }

  private:
    Options options_;
    std::optional<sl::Script> script_;
    sl::Engine engine_;
    std::optional<sl::RasterFiles> rasters_;  // outlives the window's drawing
    std::unique_ptr<sl::SdlBackend> window_;
    sl::Mixer mixer_;
    std::optional<sl::SdlAudio> speakers_;
    std::optional<StandIns> phone_;
    Screenshots shots_;
    int status_ = 0;
};
