// The slidelock program killed while the slow-motion slider is being dragged: after each kill
// the preference file must load cleanly with every other value in place and the factor at its
// old or a new value, never a torn file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <thread>

#include "engine/core/Log.h"
#include "engine/store/Preferences.h"
#include "tests/engine/store/KillRounds.h"
#include "tests/engine/store/TestFolders.h"

namespace sl::test {
namespace {

constexpr const char* kSlider = "Controls/Canvas new/Menu Panel/Slider UI";

// Opens the options and drags the slider to and fro for far longer than a round lasts.
void writeDragScript(const std::filesystem::path& file) {
    std::ofstream script(file);
    script << "load ak47\ntap \"Controls/Options Button\"\nwait 0.5\npress \"" << kSlider << "\"\n";
    for (int i = 0; i < 2000; ++i) script << "move 1.5 0 30\nmove -1.5 0 30\n";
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

// The file's identity: an atomic write replaces it with a new inode.
ino_t inodeOf(const std::filesystem::path& file) {
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 ? info.st_ino : 0;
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
    int kills = 0, changed = 0, killedMidWrite = 0;
    const int rounds = killRounds(20);
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const ino_t before = inodeOf(file);
        pid_t child = startProgram(root.path() / "files", script);
        ASSERT_GT(child, 0);
        // Once the drag has written at least once, the kill lands anywhere in the next writes.
        auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        int status = 0;
        bool ended = false;
        while (inodeOf(file) == before && std::chrono::steady_clock::now() < give_up)
            if ((ended = ::waitpid(child, &status, WNOHANG) == child))
                break;
            else
                std::this_thread::sleep_for(std::chrono::microseconds(200));
        ASSERT_FALSE(ended) << "the program ended by itself with status " << status;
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
        if (now != last) ++changed;
        last = now;
        for (const std::string& name : fileNames(root.path()))
            EXPECT_FALSE(name.ends_with(".tmp") || name.find(".corrupt") != std::string::npos)
                << name;
        if (HasFailure()) break;
    }
    EXPECT_GT(changed, 0) << "no drag reached the file; the kills tested nothing";
    std::printf("preferences crash test: %d kills mid-drag, %d with a new value, %d mid-write\n",
                kills, changed, killedMidWrite);
}

}  // namespace
}  // namespace sl::test
