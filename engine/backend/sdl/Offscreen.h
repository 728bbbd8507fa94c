#pragma once
// Drawing with no display: SDL's software renderer into a picture in memory. Headless runs,
// tests and benchmarks draw frames and take screenshots with it; it needs no video driver.
#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/backend/sdl/SdlRenderer.h"

namespace sl {

class Engine;

class Offscreen {
  public:
    Offscreen(int width, int height);
    ~Offscreen();
    Offscreen(const Offscreen&) = delete;
    Offscreen& operator=(const Offscreen&) = delete;

    // False, with error(), when SDL could not make the picture or its renderer.
    bool ok() const { return drawer_ != nullptr; }
    const std::string& error() const { return error_; }

    void draw(Engine& engine);
    // Draws the engine's current frame and writes it as a PNG.
    bool writeScreenshot(Engine& engine, const std::filesystem::path& file, std::string& error);

    // The last frame drawn: 32-bit XRGB pixels.
    SDL_Surface* surface() const { return surface_; }
    SdlRenderer& renderer() { return *drawer_; }

  private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRenderer> drawer_;
    std::string error_;
};

}  // namespace sl
