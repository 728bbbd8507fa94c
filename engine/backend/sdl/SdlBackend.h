#pragma once
// The desktop backend: a resizable landscape window with vsync, the mouse as the primary
// pointer and touch screens as touches, the keys the game listens to, the real clock, and
// drawing through SdlRenderer. Its events carry the window's pixels (high-DPI aware) from its
// lower left corner; the input maps them into the game's picture (see Screen).
#include <SDL.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/backend/sdl/SdlGamepad.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/math/Vec.h"
#include "engine/runtime/Backend.h"

namespace sl {

struct WindowOptions {
    int width = 1280, height = 720;
    bool fullscreen = false;
    std::string title = "Slidelock";
    std::string iconSprite = "ui/button_fire";  // below content/sprites
};

class SdlBackend : public Backend {
  public:
    // Opens the window for `engine`; null, with `error`, when SDL has no display or no window.
    static std::unique_ptr<SdlBackend> open(Engine& engine, const WindowOptions& options,
                                            std::string& error);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // Window events become input; closing the window asks the engine to quit; losing focus
    // writes the pending preferences. While the window is minimised this waits, and the game's
    // clock stands still.
    void pollEvents(Engine& engine) override;
    double frameSeconds() override;
    void draw(Engine& engine) override;

    // After a pause (minimised, a hidden browser tab): the pause is no frame time, so the game
    // goes on where it stopped, at the window's size now.
    void resume(Engine& engine);

    // Draws the current frame again and writes it as a PNG, without showing it.
    bool writeScreenshot(Engine& engine, const std::filesystem::path& file, std::string& error);

    // A point of the window in pixels from its lower left corner, in the window's own points
    // from its upper left (the browser's CSS pixels): where a pointer event would land.
    Vec2 toWindow(Vec2 pixels) const;

    SdlRenderer& renderer() { return *drawer_; }
    long framesDrawn() const { return framesDrawn_; }
    SDL_Window* window() const { return window_; }

  private:
    SdlBackend() = default;
    void handle(Engine& engine, const SDL_Event& e);
    void waitWhileMinimised(Engine& engine);
    // F11: a window covering its display, or back to the windowed size and place.
    void toggleFullscreen(Engine& engine);
    void refreshSize(Engine& engine);
    void setIcon(Engine& engine, const std::string& sprite);
    Vec2 fromWindow(float x, float y) const;  // window points to screen pixels
    void pace();
    int touchId(SDL_FingerID finger);

    bool videoStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRenderer> drawer_;
    std::unique_ptr<SdlGamepad> gamepad_;  // made once the first frame is drawn
    std::string iconSprite_;
    int pixelWidth_ = 1, pixelHeight_ = 1;
    SDL_Rect windowed_{};  // the window's place and size before F11 made it cover the display
    bool coversDisplay_ = false;
    Uint64 lastTick_ = 0;
    int refreshRate_ = 60;
    Uint64 lastPresent_ = 0;
    long framesDrawn_ = 0;
    bool pointerHeld_ = false;
    Vec2 pointer_;
    std::map<SDL_FingerID, int> fingers_;  // SDL's finger ids to the game's small touch ids
};

}  // namespace sl
