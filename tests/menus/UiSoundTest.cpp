// The interface's sounds as a player hears them: a tap for a button, a cue for a locked gun,
// an unlock, a panel, a reward and gold, each quieter than the gun's own sounds.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/store/Preferences.h"
#include "menus/RewardController.h"
#include "tests/menus/MenuPlay.h"

namespace {

using namespace menus_test;

// One player action: the scene it starts in, what is done there, and the cues expected. act runs
// after the scene has loaded, and one more frame passes before the sounds are counted.
struct CueCase {
    const char* what;
    const char* scene;
    std::function<void(sl::test::Play&)> act;
    std::map<std::string, int> heard;  // the interface clips it plays, and how often
};

// Counts the plays whose clip name begins with "ui ", space included, which is how interface
// sounds are told from the gun's.
int uiPlays(sl::test::Play& play) {
    int n = 0;
    for (const sl::SoundPlay& p : play.audio().plays())
        if (p.clip.starts_with("ui ")) ++n;
    return n;
}

TEST(UiSound, EachActionPlaysItsCueQuietly) {
    // A count of 0 is a check too: it says that the cue must stay silent, as with the unlock cue
    // when gold is short.
    const CueCase cases[] = {
        {"a gun short of gold",
         "Main",
         [](sl::test::Play& play) {
             // One short of the price. The next row sets 999 and buys the gun, so the two together
             // fix the limit: having exactly the price is enough.
             play.engine().preferences().setInt("Gold", 998);
             play.tap(kGuns + "Master Button");
         },
         {{"ui tap", 1}, {"ui locked", 1}, {"ui unlock", 0}}},
        {"a gun bought with gold",
         "Main",
         [](sl::test::Play& play) {
             play.engine().preferences().setInt("Gold", 999);
             play.tap(kGuns + "Master Button");
         },
         {{"ui tap", 1}, {"ui locked", 0}, {"ui unlock", 1}}},
        {"a gun a video unlocks",
         "Main",
         [](sl::test::Play& play) {
             // The tap on the locked gun gives the locked cue; the unlock cue waits for the video,
             // so both are heard in this row.
             play.tap(kGuns + "Sar Button");
             EXPECT_EQ(play.audio().count("ui unlock"), 0) << "not before the video";
             watchVideo(play);
         },
         {{"ui tap", 1}, {"ui locked", 1}, {"ui unlock", 1}}},
        {"the info panel opened and closed",
         "Main",
         [](sl::test::Play& play) {
             play.tap("Canvas/Info Button");
             play.advance(0.5);
             // Opening and closing have cues of their own, which replace the ordinary tap: its
             // count here is 0.
             play.tap("Canvas/Info Panel/Panel/Close");
         },
         {{"ui open", 1}, {"ui close", 1}, {"ui tap", 0}}},
        {"the gold reward",
         "MainMenu",
         [](sl::test::Play& play) {
             // The menu is already loaded when act runs, so the reward switch is answered just
             // before the panel is asked for.
             answer(play, "xiaomi", true);
             RewardController::Instance()->ChangeThePanelState(1, "FreeGoldReward");
             play.advance(0.5);
             play.tap("Reward Controller/RewardCanvas_Landscape/FreeGoldReward/GetBtn");
             watchVideo(play);
         },
         {{"ui reward", 1}, {"ui gold", 1}}},
    };
    for (const CueCase& c : cases) {
        SCOPED_TRACE(c.what);
        sl::test::Play play;
        play.load(c.scene);
        c.act(play);
        play.frames(1);
        for (const auto& [clip, times] : c.heard)
            EXPECT_EQ(play.audio().count(clip), times) << clip;
        int quiet = 0;
        for (const sl::SoundPlay& p : play.audio().plays()) {
            if (!p.clip.starts_with("ui ")) continue;
            // Half volume is the ceiling for an interface cue, whichever clip it is.
            EXPECT_LE(p.volume, 0.5f) << p.clip;
            ++quiet;
        }
        // Without this, a row in which no interface sound played at all would pass the volume
        // check unnoticed.
        EXPECT_GT(quiet, 0);
        EXPECT_EQ(quiet, uiPlays(play));
    }
}

// Checks that each of these clip names is known to the audio and has a length above zero, so a
// misspelt or empty clip is caught even if no other test plays it.
TEST(UiSound, EveryInterfaceClipPlayedIsOneTheSoundBookMakes) {
    sl::test::Play play;
    play.load("MainMenu");
    for (const char* clip : {"ui tap", "ui open", "ui close", "ui equip", "ui unlock", "ui reward",
                             "ui locked", "ui gold"}) {
        SCOPED_TRACE(clip);
        EXPECT_NE(play.audio().sounds().find(clip), nullptr);
        EXPECT_GT(play.audio().clipLength(clip), 0.0f);
    }
}

}  // namespace
