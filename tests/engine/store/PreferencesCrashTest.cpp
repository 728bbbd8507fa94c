// The slidelock program killed while the slow-motion slider is being dragged: after each kill
// the preference file must load cleanly with every other value in place and the factor at its
// old or a new value, never a torn file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <random>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/store/AtomicFile.h"
#include "engine/store/Preferences.h"
#include "tests/engine/store/KillRounds.h"
#include "tests/engine/store/TestFolders.h"
#include "tests/support/NewValue.h"
#include "tests/support/Program.h"

namespace sl::test {
namespace {

constexpr const char* kSlider = "Controls/Canvas new/Menu Panel/Slider UI";

// Opens the options and drags the slider to and fro for far longer than a round lasts.
void writeDragScript(const std::filesystem::path& file) {
    std::ofstream script(file);
    script << "load ak47\ntap \"Controls/Options Button\"\nwait 0.5\npress \"" << kSlider << "\"\n";
    // To and fro in 71 frames, so writes a second (60 frames) apart find the knob elsewhere.
    for (int i = 0; i < 2000; ++i) script << "move 1.5 0 30\nmove -1.5 0 41\n";
}

pid_t startProgram(const std::filesystem::path& data, const std::filesystem::path& script) {
    pid_t child = ::fork();
    if (child != 0) return child;
    int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    std::string dataDir = data.string(), scriptFile = script.string();
    const char* argv[] = {SLIDELOCK_BINARY, "--headless",       "--data-dir", dataDir.c_str(),
                          "--script",       scriptFile.c_str(), nullptr};
    ::execv(argv[0], const_cast<char* const*>(argv));
    ::_exit(127);
}

// The factor as the file holds it now, read without a store (which would tidy up the
// writer's temporary files under its feet).
std::optional<float> sliderInFile(const std::filesystem::path& file) {
    std::optional<std::string> text = readFile(file, nullptr);
    if (!text) return std::nullopt;
    nlohmann::json values = nlohmann::json::parse(*text, nullptr, false);
    if (!values.is_object() || !values.contains("slider") || !values["slider"].is_number())
        return std::nullopt;
    return values["slider"].get<float>();
}

TEST(PreferencesCrash, KilledMidDragLeavesTheOldOrANewValue) {
    TempFolder root;
    const auto file = root.path() / "preferences.json";
    const auto script = root.path() / "drag.txt";
    writeDragScript(script);
    {
        Preferences prefs(file);
        prefs.setString("keep", "every other value stays");
        prefs.setFloat("slider", 1.0f);
    }
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));

    float last = 1.0f;
    int kills = 0, later = 0, killedMidWrite = 0;
    const int rounds = killRounds(20);
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        pid_t child = startProgram(root.path() / "files", script);
        ASSERT_GT(child, 0);
        // Once the drag has written a value of its own, the kill lands anywhere in the next
        // writes. The value is the one read when the wait ended: a second read could find a
        // later write, which the to and fro may have brought back to the old value. Each write
        // waits for the disk, so no time is promised; the script's end bounds the wait.
        int status = 0;
        bool ended = false;
        const std::optional<float> waitedFor =
            waitForNewValue([&] { return sliderInFile(file); }, std::optional<float>(last),
                            [&] { return ended = ::waitpid(child, &status, WNOHANG) == child; });
        ASSERT_FALSE(ended) << "the program ended by itself with status " << status
                            << (waitedFor == last ? ", the drag having written nothing" : "");
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 20000)(random)));
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the program ended by itself with status " << status;
        ++kills;

        for (const std::string& name : fileNames(root.path()))
            if (name.ends_with(".tmp")) ++killedMidWrite;
        LogCapture log;
        Preferences prefs(file);
        EXPECT_EQ(log.errors(), std::vector<std::string>{});
        EXPECT_EQ(prefs.getString("keep"), "every other value stays");
        const float now = prefs.getFloat("slider", -1);
        EXPECT_GE(now, 1.0f);
        EXPECT_LE(now, 4.0f);
        if (now != waitedFor) ++later;
        last = now;
        for (const std::string& name : fileNames(root.path()))
            EXPECT_FALSE(name.ends_with(".tmp") || name.find(".corrupt") != std::string::npos)
                << name;
        if (HasFailure()) break;
    }
    std::printf(
        "preferences crash test: %d kills mid-drag, %d found a later value than the one "
        "waited for, %d mid-write\n",
        kills, later, killedMidWrite);
}

// The program killed just after the gun list showed a gold purchase, half a second after the
// start wrote the preferences (so within the second the store would wait before the next
// write): the purchase the screen showed must be on disk, gold and unlock together.
TEST(PreferencesCrash, APurchaseShownIsOnDiskWhenKilledAtOnce) {
    constexpr int kGold = 5000, kPrice = 999;
    TempFolder root;
    const auto file = root.path() / "preferences.json";
    std::ofstream(root.path() / "buy.txt") << "load Main\n"
                                              "wait 0.5\n"
                                              "tap \"Canvas/Guns/Master Button\"\n"
                                              "expect active \"Canvas/Guns/Master Button/Lock\" "
                                              "false\n"
                                              "say bought\n"
                                              "frames 10000000\n";
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    int kills = 0, lost = 0, torn = 0;
    const int rounds = killRounds(20);
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        {
            Preferences prefs(file);
            prefs.deleteAll();
            prefs.setInt("Gold", kGold);
            prefs.setString("keep", "every other value stays");
        }
        RunningProgram program({"--headless", "--profile", root.path().string(), "--script",
                                (root.path() / "buy.txt").string()},
                               {}, root.path());
        ASSERT_TRUE(program.waitFor("bought")) << program.finish().output;
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 2000)(random)));
        program.signal(SIGKILL);
        Outcome run = program.finish();
        ASSERT_EQ(run.status, -1) << "the program ended by itself\n" << run.output;
        ++kills;
        std::optional<std::string> text = readFile(file, nullptr);
        nlohmann::json values = nlohmann::json::parse(text.value_or(""), nullptr, false);
        if (!values.is_object()) {
            ++torn;
            ADD_FAILURE() << "not a JSON object: " << text.value_or("<unreadable>");
            break;
        }
        EXPECT_EQ(values.value("keep", ""), "every other value stays");
        if (values.value("MasterUnlock", 0) != 1 || values.value("Gold", 0) != kGold - kPrice) {
            ++lost;
            ADD_FAILURE() << "the screen showed the purchase; the file holds " << values.dump();
        }
    }
    std::printf("purchase crash test: %d kills just after a purchase showed, %d lost it, %d torn\n",
                kills, lost, torn);
    RecordProperty("kills", kills);
    RecordProperty("lost", lost);
}

}  // namespace
}  // namespace sl::test
