#pragma once
// Screenshots: PNG files of the frame, written whole or not at all.
#include <SDL.h>

#include <filesystem>
#include <string>

namespace sl {

class Engine;
class Offscreen;

// Writes `surface` as a PNG, creating the file's folder; false with a message on failure. The file
// is replaced whole, a reader never seeing half of it, but the disk is not waited for: a
// screenshot can be taken again.
bool savePng(SDL_Surface* surface, const std::filesystem::path& file, std::string& error);

// A PNG of the engine's current frame: through its window when it draws into one, else drawn
// into `offscreen` (or, when none is given, one made for this picture at the screen's size),
// so it works with no display.
bool writeScreenshot(Engine& engine, const std::filesystem::path& file, std::string& error,
                     Offscreen* offscreen = nullptr);

}  // namespace sl
