#pragma once
// The command line of the slidelock program.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/backend/sdl/SvgTextures.h"

struct Options {
    bool headless = false;
    std::string scene;  // empty: build index 0
    std::string script;
    std::optional<int> frames;
    std::string dataDir;
    std::string profile;     // one player's folder: preferences and, by default, the data folder
    std::string contentDir;  // as named; once the program starts, the folder found
    std::uint64_t seed = 20261223;
    double fps = 60;
    bool dev = false;
    std::string screenshot;
    std::string screenshotDir;  // where a script's relative screenshot names land
    int width = 1280, height = 720;
    bool fullscreen = false;
    bool rasterCache = true;  // sprite rasters kept across starts in the XDG cache folder
    // Sprite rasters held in memory while drawing, MB (2^20 bytes).
    int rasterBudgetMB = static_cast<int>(sl::SvgTextures::kDefaultBudgetBytes >> 20);

    // The phone's side of the run: which host activity and ad network are attached, and what
    // they answer.
    std::string host;        // "recording", "simulated" or "none"; empty: by the kind of run
    std::string ads = "on";  // "on", "off" or "fail" (every load fails)
    std::string channel = "overseas";
    std::string reward = "on";  // the host's answer to "getReward"
    int age = 8;
    double videoSeconds = 3;
    double adLoadSeconds = 1;
    bool testMode = false;  // the publisher's test mode: the game calls no host
};
