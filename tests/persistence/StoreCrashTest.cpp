// A writer killed at random instants: after each kill the store must load with every key at
// its last acknowledged state or the state of the one change in flight, never a torn file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <random>
#include <thread>

#include "engine/core/Log.h"
#include "persistence/KeyValueStore.h"
#include "tests/engine/store/KillRounds.h"
#include "tests/engine/store/TestFolders.h"

namespace {

constexpr int kKeys = 40;

// Change number i: which key, and its value afterwards (none: deleted).
std::string KeyOf(int i) {
    return "key " + std::to_string(i % kKeys);
}
std::optional<std::string> ValueOf(int i) {
    if (i % 7 == 3) return std::nullopt;
    // Sizes vary so files grow and shrink across changes.
    return std::to_string(i) + " \"quoted\" " + std::string(static_cast<size_t>(i * 37 % 300), 'x');
}

// Runs changes from `first` on, writing each number to `ack` once the call has returned.
[[noreturn]] void Writer(const std::filesystem::path& root, int first, int ack) {
    sl::Log::setQuiet(true);
    sl::Preferences prefs(root / "preferences.json");
    KeyValueStore store(prefs, (root / "files").string());
    for (int i = first;; ++i) {
        std::optional<std::string> value = ValueOf(i);
        bool ok = value ? store.SetString(KeyOf(i), *value) : store.DeleteKey(KeyOf(i));
        if (!ok || ::write(ack, &i, sizeof i) != sizeof i) ::_exit(2);
    }
}

TEST(StoreCrash, KilledWriterLosesNothingAcknowledged) {
    sl::test::TempFolder root;
    std::filesystem::create_directory(root.path() / "files");
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));

    int next = 0;            // the first change the next writer makes
    int landedInFlight = 0;  // kills after the write but before its acknowledgement
    int killedMidWrite = 0;  // kills that left a temporary file
    // At least 80 kills (or as many as asked); on a slow or busy machine, more, until the
    // writers have made enough changes for the kills to have landed at many different points.
    const int minRounds = sl::test::killRounds(80);
    int kills = 0;
    for (int round = 0; round < minRounds || (next < 200 && round < 2000); ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            Writer(root.path(), next, fds[1]);
        }
        ::close(fds[1]);
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 20000)(random)));
        ::kill(child, SIGKILL);
        ++kills;
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer failed by itself in round " << round;
        int last = next - 1, i;
        while (::read(fds[0], &i, sizeof i) == sizeof i) last = i;
        ::close(fds[0]);

        for (const std::string& name : sl::test::fileNames(root.path() / "files"))
            if (name.ends_with(".tmp")) ++killedMidWrite;

        sl::LogCapture log;
        sl::Preferences prefs(root.path() / "preferences.json");
        KeyValueStore store(prefs, (root.path() / "files").string());
        EXPECT_EQ(log.errors(), std::vector<std::string>{}) << "round " << round;
        const int inFlight = last + 1;
        for (int k = 0; k < kKeys && k <= last; ++k) {
            int lastOnKey = last - ((last - k) % kKeys + kKeys) % kKeys;
            std::optional<std::string> acked = ValueOf(lastOnKey);
            std::optional<std::string> found;
            if (store.HasKey(KeyOf(k))) found = store.GetString(KeyOf(k));
            if (found == acked) continue;
            if (inFlight % kKeys == k && found == ValueOf(inFlight)) {
                ++landedInFlight;
                continue;
            }
            ADD_FAILURE() << "round " << round << ", " << KeyOf(k) << ": last acknowledged "
                          << lastOnKey << " gives " << acked.value_or("<deleted>") << ", found "
                          << found.value_or("<absent>");
        }
        for (const std::string& name : sl::test::fileNames(root.path() / "files"))
            EXPECT_EQ(name.rfind("data_", 0), 0u) << "round " << round << " left " << name;
        if (HasFailure()) break;
        next = last + 1;
    }
    EXPECT_GT(next, 80) << "the writer hardly ran; the rounds tested little";
    std::printf(
        "store crash test: %d kills, %d changes, %d landed before their acknowledgement, "
        "%d kills mid-write\n",
        kills, next, landedInFlight, killedMidWrite);
    RecordProperty("kills", kills);
    RecordProperty("changes", next);
    RecordProperty("landedInFlight", landedInFlight);
    RecordProperty("killedMidWrite", killedMidWrite);
}

}  // namespace
