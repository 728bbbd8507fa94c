// Each gun scene sounds like its own gun: its reports and its action's pull and release are its
// own synthesized voices, and automatic fire varies each report a little, the same on every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/SoundSource.h"
#include "engine/audio/Synth.h"
#include "menus/GunRoster.h"
#include "tests/gun/GunScene.h"

namespace gun_test::gun_sound {
namespace {

// Loads the real gun scenes and checks their sounds in two ways: which clip and voice each sound
// source is set to play, compared with the sound book and the roster, and which pitches and levels
// a held trigger actually records. Each name here is both the scene to load and the key for
// roster::byScene. The two counts of 9 below follow the length of this list, so adding a gun means
// raising them.
const char* const kGuns[] = {"ak47", "bush", "master",  "dragunov", "glock",
                             "sar",  "p3",   "shotgun", "colt"};

std::string heard(sl::test::Play& p, const char* source) {
    auto& s = p.component<sl::SoundSource>(std::string("sounds/") + source);
    return sl::voicedClip(s.clip, s.voice);
}

TEST(GunSound, EveryGunFiresItsOwnReportAndEveryVoiceIsMade) {
    std::set<std::string> reports, suppressed, actions;
    for (const char* gun : kGuns) {
        SCOPED_TRACE(gun);
        GunScene g(gun);
        for (const char* source :
             {"fire", "fire silence", "no ammo", "rep pull", "rep release", "shell 1", "mag out",
              "mag in", "kundak open", "kundak close", "shell in", "light sound", "rate of fire"}) {
            // Guns differ in their parts, so an absent source is skipped. "fire" and "fire
            // silence" are read again below without this check and must exist in every listed
            // scene.
            if (!g.p().find(std::string("sounds/") + source)) continue;
            EXPECT_NE(g.p().audio().sounds().find(heard(g.p(), source)), nullptr)
                << heard(g.p(), source) << " is a clip of the sound book";
        }
        const roster::Gun* listed = roster::byScene(gun);
        ASSERT_NE(listed, nullptr);
        EXPECT_EQ(g.p().component<sl::SoundSource>("sounds/fire").voice, listed->voice)
            << "the scene's report is the roster's voice";
        EXPECT_EQ(g.p().component<sl::SoundSource>("sounds/fire silence").voice, listed->voice);
        reports.insert(heard(g.p(), "fire"));
        suppressed.insert(heard(g.p(), "fire silence"));
        if (g.p().find("sounds/rep pull")) actions.insert(heard(g.p(), "rep pull"));
    }
    EXPECT_EQ(reports.size(), 9u);
    EXPECT_EQ(suppressed.size(), 9u);
    EXPECT_GE(actions.size(), 4u) << "bolt, charging handle, pistol slide, revolver hammer";
}

// Pitch and level of each report of a two-second burst.
std::vector<std::pair<float, float>> burst() {
    // A new scene per call gives both bursts the same starting state, which the final comparison
    // relies on.
    GunScene g("master");
    g.settle();
    g.p().hold(g.trigger(), 2.0);
    std::vector<std::pair<float, float>> shots;
    for (const sl::SoundPlay& p : g.p().audio().plays()) {
        if (p.clip != "fire") continue;
        shots.emplace_back(p.pitch, p.volume);
        EXPECT_EQ(p.voice, "master");
    }
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_GT(shots.size(), 20u);
    return shots;
}

TEST(GunSound, AutomaticFireVariesEachReportALittleAndRepeatsUnderTheSameSeed) {
    std::vector<std::pair<float, float>> shots = burst();
    std::set<float> pitches;
    for (auto [pitch, volume] : shots) {
        EXPECT_NEAR(pitch, 1.0f, 0.03f);
        EXPECT_LE(volume, 1.0f);
        EXPECT_GE(volume, 0.96f);
        pitches.insert(pitch);
    }
    // For 21 shots, 21 / 2 is 10, so at least 11 distinct pitches are needed.
    EXPECT_GT(pitches.size(), shots.size() / 2) << "not one sample looped";
    EXPECT_EQ(burst(), shots) << "the same seed plays the same burst";
}

}  // namespace
}  // namespace gun_test::gun_sound
