// The program killed while it keeps setting new best strip times: after each kill the
// preference file loads cleanly with every other value in place and the best at an old or a
// new value, never a torn file.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <optional>
#include <random>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/store/AtomicFile.h"
#include "engine/store/Preferences.h"
#include "inside/FieldStrip.h"
#include "tests/engine/store/KillRounds.h"
#include "tests/engine/store/TestFolders.h"
#include "tests/support/NewValue.h"
#include "tests/support/Program.h"

namespace sl::test {
namespace {

constexpr const char* kCylinder = "colt parts/pivot/recoil/movable part/parts/pivot/cev pivot/side";
constexpr const char* kScrew = "colt parts/pivot/recoil/strip parts/crane_screw";
constexpr const char* kTray = "Field Strip/Strip Canvas/Strip/Tray/";
// The first run's pause before each step, and how much shorter each next strip's is: short
// strips, so that each run sets its new bests well before the game's reward panel comes up
// over the screen a few minutes in.
constexpr double kFirstPause = 0.5, kFaster = 0.002;
constexpr int kStrips = 100;
// A later run starts its strips near the pace of the best it has to beat, so that each run
// finds a new best within a few strips however far the runs before it got; never below this.
constexpr double kSlowestStart = 0.25;

double startingPause(const std::optional<float>& best) {
    // A strip takes its three pauses and about 0.3 s of taps and the drag.
    return best ? std::clamp((*best - 0.2) / 3, kSlowestStart, kFirstPause) : kFirstPause;
}

// The revolver stripped and put back again and again, each strip a little faster than the one
// before, so each sets a new best and writes it through.
void writeStripScript(const std::filesystem::path& file, double firstPause) {
    std::ofstream script(file);
    script << "load colt\nwait 1.5\n";
    for (int i = 0; i < kStrips; ++i) {
        const double pause = firstPause - i * kFaster;
        script << "tap \"Field strip Button\"\n"
               << "wait " << pause << "\ntap \"" << kCylinder << "\"\n"
               << "wait " << pause << "\ntap \"" << kScrew << "\"\n"
               << "wait " << pause << "\ndrag \"" << kCylinder << "\" 1.5 0\n"
               << "tap \"" << kTray << "cylinder\"\ntap \"" << kTray << "crane_screw\"\n"
               << "tap \"" << kTray << "cylinder_rounds\"\n";
    }
}

// The best as the file holds it now, read without a store (which would tidy up the writer's
// temporary files under its feet).
std::optional<float> bestInFile(const std::filesystem::path& file) {
    std::optional<std::string> text = readFile(file, nullptr);
    if (!text) return std::nullopt;
    nlohmann::json values = nlohmann::json::parse(*text, nullptr, false);
    const std::string key = FieldStrip::stripBestKey("colt");
    if (!values.is_object() || !values.contains(key) || !values[key].is_number())
        return std::nullopt;
    return values[key].get<float>();
}

TEST(StripTimesCrash, KilledWhileSettingBestsLeavesTheOldOrANewValue) {
    TempFolder root;
    const auto file = root.path() / "preferences.json";
    const auto script = root.path() / "strip.txt";
    {
        Preferences prefs(file);
        prefs.setString("keep", "every other value stays");
    }
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    // Three pauses of the first strip at the most, the last strip's at the least.
    const float slowest = static_cast<float>(3 * kFirstPause) + 0.5f;
    const float fastest = static_cast<float>(3 * (kSlowestStart - kStrips * kFaster));
    int kills = 0, moved = 0;
    std::optional<float> last;
    const int rounds = killRounds(10);
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        writeStripScript(script, startingPause(last));
        RunningProgram program({"--headless", "--data-dir", (root.path() / "files").string(),
                                "--script", script.string()},
                               {}, root.path());
        // Once this run has written a best of its own, the kill lands anywhere in the next
        // writes; the program's end bounds the wait.
        const std::optional<float> waitedFor = waitForNewValue(
            [&] { return bestInFile(file); }, last, [&] { return program.ended(); });
        ASSERT_NE(waitedFor, last) << "the program ended without writing a new best";
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 20000)(random)));
        program.signal(SIGKILL);
        const Outcome outcome = program.finish();
        ASSERT_EQ(outcome.status, -1) << "the program ended by itself: " << outcome.output;
        ++kills;

        LogCapture log;
        Preferences prefs(file);
        EXPECT_EQ(log.errors(), std::vector<std::string>{});
        EXPECT_EQ(prefs.getString("keep"), "every other value stays");
        const float best = prefs.getFloat(FieldStrip::stripBestKey("colt"), -1);
        EXPECT_GE(best, fastest);
        EXPECT_LE(best, slowest);
        if (last) {
            EXPECT_LE(best, *last) << "a best only ever gets faster";
        }
        if (best != last) ++moved;
        last = best;
        for (const std::string& name : fileNames(root.path()))
            EXPECT_FALSE(name.ends_with(".tmp") || name.find(".corrupt") != std::string::npos)
                << name;
        if (HasFailure()) break;
    }
    std::printf("strip times crash test: %d kills, %d with a new best\n", kills, moved);
}

}  // namespace
}  // namespace sl::test
