// slidelock: play in a window, run headless (optionally replaying a script), check content or
// write out the sounds.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/Options.h"
#include "app/Runs.h"
#include "app/StandIns.h"
#include "engine/content/ContentFolder.h"

int main(int argc, char** argv) {
    CLI::App cli{
        "Slidelock: build guns from part variants and handle them.\n"
        "Without --headless the game opens a window; with no display it plays the "
        "demo script headless."};
    cli.set_version_flag("--version", std::string("slidelock ") + SLIDELOCK_VERSION);
    Options o;
    cli.add_flag("--headless", o.headless, "Run without a window, on a virtual clock");
    cli.add_option("--scene", o.scene,
                   "Developer's shortcut: open this scene directly, without the start-up chain "
                   "(default: build index 0, then the health notice and the main menu)");
    cli.add_option("--script", o.script, "Player script to run (see docs/script-verbs.md)")
        ->check(CLI::ExistingFile);
    cli.add_option("--frames", o.frames,
                   "Frames to run after the first (and after the script, if any), then exit")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--data-dir", o.dataDir,
                   "Persistent data folder (default: $SLIDELOCK_DATA_DIR "
                   "or ~/.local/share/slidelock/files)");
    cli.add_option("--content", o.contentDir,
                   "Content folder (default: ../share/slidelock/content beside the program, "
                   "else the source tree's content/)");
    cli.add_option("--seed", o.seed, "Random seed");
    cli.add_option("--fps", o.fps, "Frame rate of the headless virtual clock")
        ->check(CLI::Range(1.0, 1000.0));
    cli.add_flag("--dev", o.dev, "Developer mode (behaves as inside the editor: no host calls)");
    cli.add_option("--screenshot", o.screenshot, "Write a PNG of the last frame to FILE");
    cli.add_option("--screenshot-dir", o.screenshotDir,
                   "Folder for the screenshots a script names by relative path");
    cli.add_option("--width", o.width, "Window or offscreen width")->check(CLI::Range(64, 8192));
    cli.add_option("--height", o.height, "Window or offscreen height")->check(CLI::Range(64, 8192));
    cli.add_flag("--fullscreen", o.fullscreen, "Start fullscreen (F11 toggles)");
    addStandInOptions(cli, o);

    auto* check = cli.add_subcommand("check",
                                     "Load every scene of the build list headless, run a "
                                     "few frames, fail on any load or lookup error");
    int checkFrames = 10;
    check->add_option("--frames", checkFrames, "Frames to run per scene")
        ->check(CLI::PositiveNumber);

    auto* sounds = cli.add_subcommand("sounds",
                                      "Write every sound clip the game can play as a 16-bit WAV "
                                      "file into DIR, with a table of their figures (sounds.tsv)");
    std::string soundsFolder;
    sounds->add_option("DIR", soundsFolder, "Folder for the clips and the table")->required();

    CLI11_PARSE(cli, argc, argv);
    std::error_code ec;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    std::string error;
    auto content = sl::findContent(sl::contentCandidates(o.contentDir, program), error);
    if (!content) {
        std::fprintf(stderr, "slidelock: %s\n", error.c_str());
        return 2;
    }
    o.contentDir = content->string();
    if (*check) return runCheck(o, checkFrames);
    if (*sounds) return runSounds(o, soundsFolder);
#ifdef __EMSCRIPTEN__
    if (!o.headless) return runInBrowser(o);
#endif
    return o.headless ? runHeadless(o) : runWindowed(o);
}
