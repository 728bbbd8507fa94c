/*
 * Checks the services the engine offers to game code: opening links, developer mode, random
 * numbers and sounds. The code under test is called directly, and the results are read from what
 * the Play records, such as opened links, sounds played and calls to the host. Those records
 * belong to a Play, so a new one starts afresh.
 */
#include <gtest/gtest.h>

#include "engine/audio/SoundSource.h"
#include "engine/core/Random.h"
#include "engine/platform/Application.h"
#include "tests/support/Play.h"

namespace sl::test {
namespace {

TEST(Application, OpensOnlyWebLinksAndRecordsThem) {
    Play play;
    struct Case {
        const char* url;
        bool opened;
    } cases[] = {
        {"https://example.org/privacy", true}, {"http://example.org", true},
        {"file:///etc/passwd", false},         {"javascript:alert(1)", false},
        {"https://x.org/a b", false},          {"https://x.org/$(reboot)", true},
    };
    for (auto& c : cases) {
        // The list of opened links grows over the cases, so each case looks only at the
        // difference: one entry if the link was accepted, none if it was refused.
        auto before = play.engine().application().openedUrls.size();
        Application::openURL(c.url);
        EXPECT_EQ(play.engine().application().openedUrls.size() - before, c.opened ? 1u : 0u)
            << c.url;
    }
}

TEST(Application, DeveloperModeIsTheEditorAndTheHostIsAttachedOrNot) {
    PlayOptions dev;
    dev.devMode = true;
    dev.attachHost = false;
    {
        // The scope ends this engine before the next one starts, as the static Application calls
        // answer for the current engine.
        Play play(dev);
        EXPECT_TRUE(Application::isEditor());
        EXPECT_FALSE(Application::hostAttached());
    }
    Play play;
    EXPECT_FALSE(Application::isEditor());
    EXPECT_TRUE(Application::hostAttached());
    EXPECT_EQ(Application::persistentDataPath(), play.dataDir());
}

TEST(Random, ASeedReplaysTheSameIntegersInRange) {
    Play play;
    Random::seed(7);
    std::vector<int> first;
    for (int i = 0; i < 50; ++i) first.push_back(Random::range(3, 9));
    Random::seed(7);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(Random::range(3, 9), first[i]);
    // The lower bound can come up and the upper one cannot: range(3, 9) gives 3 to 8.
    for (int v : first) EXPECT_TRUE(v >= 3 && v < 9);
    // An empty range gives its lower bound.
    EXPECT_EQ(Random::range(5, 5), 5);
}

TEST(Sounds, OneShotsOverlapDelayedPlaysWaitAndEveryPlayIsRecorded) {
    Play play;
    play.loadText(R"({"objects": [{"name": "sounds", "children": [
        {"name": "fire", "components": [{"type": "SoundSource", "clip": "fire", "pitch": 0.5}]}]}]})");
    auto& fire = play.component<SoundSource>("sounds/fire");
    fire.playOneShot(1);
    fire.playOneShot(0.5f);
    // A delay of 0.25 s is 16 frames of 1/64 s, so the sound is not yet there after 15 frames and
    // is recorded in the next.
    fire.playDelayed(0.25f);
    EXPECT_EQ(play.audio().count("fire"), 2);
    play.frames(15);
    EXPECT_EQ(play.audio().count("fire"), 2);
    play.frames(1);  // 16 frames of 1/64 s
    ASSERT_EQ(play.audio().count("fire"), 3);
    auto& plays = play.audio().plays();
    EXPECT_EQ(plays[0].source, "sounds/fire");
    EXPECT_EQ(plays[1].volume, 0.5f);
    // The delayed play comes last in the record and carries the pitch set on the component in the
    // scene.
    EXPECT_EQ(plays[2].pitch, 0.5f);
    EXPECT_TRUE(fire.isPlaying());
}

// A long session keeps counts of everything and only the latest plays and calls.
TEST(Sounds, TheRecordCountsEveryPlayAndKeepsTheRecentOnes) {
    Play play;
    play.loadText(R"({"objects": [{"name": "sounds", "children": [
        {"name": "fire", "components": [{"type": "SoundSource", "clip": "fire"}]},
        {"name": "click", "components": [{"type": "SoundSource", "clip": "no ammo"}]}]}]})");
    auto& fire = play.component<SoundSource>("sounds/fire");
    // Three times what the record keeps, so the oldest plays are sure to have been pushed out
    // while the counts go on.
    const int plays = 3 * static_cast<int>(Audio::kRecentPlays);
    for (int i = 0; i < plays; ++i) {
        // Gives each play its own volume, i / plays, so that the oldest entry left can be
        // recognised below.
        fire.playOneShot(static_cast<float>(i) / plays);
        play.host().call("Vibrate", {i});
    }
    play.component<SoundSource>("sounds/click").playOneShot(1);
    EXPECT_EQ(play.audio().count("fire"), plays);
    EXPECT_EQ(play.audio().count("no ammo"), 1);
    EXPECT_EQ(play.audio().count("never played"), 0);
    ASSERT_EQ(play.audio().plays().size(), Audio::kRecentPlays);
    EXPECT_EQ(play.audio().plays().back().clip, "no ammo");
    // The click takes one place in the record. If it kept 100, there would be 300 shots and one
    // click, the last 100 entries would be shots 201 to 299 and the click, and the oldest would be
    // 300 - 100 + 1 = 201.
    EXPECT_EQ(play.audio().plays().front().volume,
              static_cast<float>(plays - Audio::kRecentPlays + 1) / plays);
    EXPECT_EQ(play.host().count("Vibrate"), plays);
    ASSERT_EQ(play.host().calls.size(), RecordingHost::kRecentCalls);
    // The click made no host call, so the latest one is still that of the last shot.
    EXPECT_EQ(play.host().calls.back().args, std::vector<HostValue>{plays - 1});
    play.audio().clearRecord();
    EXPECT_EQ(play.audio().count("fire"), 0);
    EXPECT_TRUE(play.audio().plays().empty());
}

}  // namespace
}  // namespace sl::test
