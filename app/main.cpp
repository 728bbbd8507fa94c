// slidelock: play in a window, run headless (optionally replaying a script), check content or
// write out the sounds.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/OptionChecks.h"
#include "app/Options.h"
#include "app/Runs.h"
#include "app/StandIns.h"
#include "engine/backend/headless/Script.h"
#include "engine/content/ContentFolder.h"

// Collects the command line into one Options value, then hands it to a single run function whose
// result becomes the exit status. Parsing comes first, then the search for the content folder,
// then the choice of mode, so whichever mode runs gets a folder that was found. The two
// subcommands take precedence over playing.
int main(int argc, char** argv) {
    CLI::App cli{
        "Slidelock: build guns from part variants and handle them.\n"
        "Without --headless the game opens a window; with no display it plays the "
        "demo script headless."};
    cli.set_version_flag("--version", std::string("slidelock ") + SLIDELOCK_VERSION);
    // CLI11 keeps references to these fields and writes them during the parse, so a field whose
    // option isn't given keeps its default from Options.
    Options o;
    cli.add_flag("--headless", o.headless, "Run without a window, on a virtual clock");
    cli.add_option("--scene", o.scene,
                   "Developer's shortcut: open this scene directly, without the start-up chain "
                   "(default: build index 0, then the health notice and the main menu)")
        ->check(notEmpty());
    cli.add_option("--script", o.script, "Player script to run (see docs/script-verbs.md)")
        ->check(notEmpty())
        ->check(CLI::ExistingFile);
    // Zero is accepted and differs from leaving the option out: in a window, no value means
    // playing until the player closes it.
    cli.add_option("--frames", o.frames,
                   "Frames to run after the first (and after the script, if any), then exit")
        ->check(wholeRange(0, sl::Script::kMaxFrames));
    cli.add_option("--data-dir", o.dataDir,
                   "Persistent data folder (default: DIR/files with --profile DIR, else "
                   "$SLIDELOCK_DATA_DIR or ~/.local/share/slidelock/files)")
        ->check(notEmpty());
    cli.add_option("--profile", o.profile,
                   "One player's folder: preferences.json and, unless --data-dir says otherwise, "
                   "the data folder files/ (default: the folder holding the data folder)")
        ->check(notEmpty());
    cli.add_option("--content", o.contentDir,
                   "Content folder (default: ../share/slidelock/content beside the program, "
                   "else the source tree's content/)")
        ->check(notEmpty());
    cli.add_option("--seed", o.seed, "Random seed, 0 to 18446744073709551615")->check(seedValue());
    cli.add_option("--fps", o.fps, "Frame rate of the headless virtual clock")
        ->check(finiteRange(1.0, 1000.0));
    cli.add_flag("--dev", o.dev, "Developer mode (behaves as inside the editor: no host calls)");
    cli.add_option("--screenshot", o.screenshot, "Write a PNG of the last frame to FILE")
        ->check(notEmpty());
    cli.add_option("--screenshot-dir", o.screenshotDir,
                   "Folder for the screenshots a script names by relative path")
        ->check(notEmpty());
    cli.add_option("--width", o.width, "Window or offscreen width")->check(CLI::Range(64, 8192));
    cli.add_option("--height", o.height, "Window or offscreen height")->check(CLI::Range(64, 8192));
    cli.add_flag("--fullscreen", o.fullscreen, "Start fullscreen (F11 toggles)");
    cli.add_option("--raster-budget", o.rasterBudgetMB,
                   "Memory for sprite rasters while drawing, MB (default 24); past it the least "
                   "recently drawn are dropped and made again when drawn")
        ->check(CLI::Range(1, 4096));
    // The leading "!" makes this a negative flag: giving it stores false in rasterCache.
    cli.add_flag("!--no-raster-cache", o.rasterCache,
                 "Rasterize every sprite and text label anew instead of keeping them for the next "
                 "start "
                 "in $XDG_CACHE_HOME/slidelock/rasters (or ~/.cache/slidelock/rasters)");
    addStandInOptions(cli, o);

    auto* check = cli.add_subcommand("check",
                                     "Load every scene of the build list headless, run a "
                                     "few frames, fail on any load or lookup error");
    // Separate from o.frames: "check --frames 5" sets this to 5, while "--frames 5 check" sets
    // o.frames and leaves this at 10.
    int checkFrames = 10;
    check->add_option("--frames", checkFrames, "Frames to run per scene")
        ->check(wholeRange(1, sl::Script::kMaxFrames));

    auto* sounds = cli.add_subcommand("sounds",
                                      "Write every sound clip the game can play as a 16-bit WAV "
                                      "file into DIR, with a table of their figures (sounds.tsv)");
    std::string soundsFolder;
    // DIR is required only once the sounds subcommand is given; plain play parses without it.
    sounds->add_option("DIR", soundsFolder, "Folder for the clips and the table")->required();

    // Returns from main on a parse error, and also after --help or --version, so those two work
    // even where no content folder can be found.
    CLI11_PARSE(cli, argc, argv);
    // With an error code read_symlink doesn't throw; if the link can't be read, program is empty
    // and the search goes on with that.
    std::error_code ec;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    std::string error;
    auto content = sl::findContent(sl::contentCandidates(o.contentDir, program), error);
    if (!content) {
        std::fprintf(stderr, "slidelock: %s\n", error.c_str());
        return 2;
    }
    // Must precede the run calls: the windowed fallback, for one, builds the demo script's path
    // from this field.
    o.contentDir = content->string();
    // A subcommand converts to true when it was parsed. Testing both before o.headless means
    // "--headless check" still checks.
    if (*check) return runCheck(o, checkFrames);
    if (*sounds) return runSounds(o, soundsFolder);
#ifdef __EMSCRIPTEN__
    // In the browser build only headless runs get past this line, so runWindowed is never reached
    // there.
    if (!o.headless) return runInBrowser(o);
#endif
    return o.headless ? runHeadless(o) : runWindowed(o);
}
