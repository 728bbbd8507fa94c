#pragma once
// The program's ways to run: the scene check, a headless run, the window, the browser and
// the sound export, with what they share.
#include <string>

#include <optional>

#include "app/Options.h"
#include "engine/backend/headless/Script.h"
#include "engine/backend/sdl/RasterFiles.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/runtime/Engine.h"

// Exit codes: 0 success, 1 a failed check or expectation, 2 bad input (a script, a scene).
int runCheck(const Options& o, int framesPerScene);
int runHeadless(const Options& o);
int runWindowed(const Options& o);
#ifdef __EMSCRIPTEN__
// Starts the game in the page's canvas and returns; the browser runs its frames.
int runInBrowser(const Options& o);
#endif
// Writes every clip of the content's sound book as a WAV file, and sounds.tsv, into `folder`.
int runSounds(const Options& o, const std::string& folder);

// Shared by the runs: the engine's options from the command line, and the scene to open (empty,
// with the reason printed, when there is none).
sl::EngineOptions engineOptions(const Options& o);
std::string firstScene(const Options& o, const sl::Engine& engine);
// `status`, or 2 with the count printed when a scene or prefab file failed to load.
int withLoadErrors(const sl::Engine& engine, int status);
// The script of --script, if any, in `script`; false with the message printed when it cannot
// be read.
bool loadScript(const Options& o, std::optional<sl::Script>& script);
// The rasters kept across starts, unless --no-raster-cache (or no cache folder is known).
std::optional<sl::RasterFiles> rasterFiles(const Options& o);
// Sets up a renderer's sprite rasters as the options say (their budget), and its rasters and
// labels to be kept in the files above.
void setUpRasters(const Options& o, sl::SdlRenderer& drawing, sl::RasterFiles* files);
