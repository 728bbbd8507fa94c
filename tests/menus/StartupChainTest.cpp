// The chain a player walks: build index 0, the forced health notice, the main menu, the gun
// selection, a gun, and back.
#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/render/DrawList.h"
#include "engine/runtime/DrawFrame.h"
#include "engine/store/Preferences.h"
#include "engine/ui/Widgets.h"
#include "flow/LoadingScreen.h"
#include "menus/LocalizationManager.h"
#include "menus/Progress.h"
#include "tests/menus/MenuPlay.h"

namespace {

using namespace menus_test;
using sl::SceneManager;

TEST(StartupChain, FromTheNoticeThroughTheMenuToAGunAndBack) {
    sl::test::PlayOptions o;
    // Turns on the handover from the first scene. Without it "Main" simply stays open, as the last
    // test of this group shows.
    o.startupChain = true;
    sl::test::Play play(o);
    answer(play, "vivo");
    // A saved language that differs from the channel's, so the "zh" found later must have been
    // written during the start.
    play.engine().preferences().setString("lang", "en");
    play.load("Main");
    play.frames(1);
    ASSERT_EQ(SceneManager::activeSceneName(), "health");
    EXPECT_TRUE(shown(play, "Canvas", "Notice"));
    // 2.9 seconds and then 0.2 more step over the 3-second mark, checking that the notice leaves
    // neither early nor late.
    play.advance(2.9);
    EXPECT_EQ(SceneManager::activeSceneName(), "health") << "the notice stays 3 s";
    play.advance(0.2);
    ASSERT_EQ(SceneManager::activeSceneName(), "MainMenu");
    EXPECT_EQ(play.engine().preferences().getString("lang"), "zh") << "the channel's language";
    EXPECT_EQ(LocalizationManager::GetInstance().language, "zh");
    EXPECT_EQ(states(play), std::vector<int>{1});

    play.tap("Canvas/Menu Panel/Start");
    play.frames(1);
    ASSERT_EQ(SceneManager::activeSceneName(), "Main");
    // The list of states only grows: the menu added 1, and opening the gun list now adds 2.
    EXPECT_EQ(states(play), (std::vector<int>{1, 2}));
    EXPECT_EQ(play.component<sl::Text>("Canvas/Guns/Ak47 Button/Name").text, "AK-47");
    // The Colt's name shows that the Chinese texts are in use; "AK-47" alone would not tell the
    // languages apart.
    EXPECT_EQ(play.component<sl::Text>("Canvas/Guns/Colt Button/Name").text, "左轮手枪");

    play.tap("Canvas/Guns/Ak47 Button");
    play.frames(1);
    ASSERT_EQ(SceneManager::activeSceneName(), "ak47");
    EXPECT_EQ(states(play), (std::vector<int>{1, 2, 4}));
    // No gold was earned before this gun, so the whole balance is the visit bonus, and the log
    // line must name that same amount.
    int bonus = progress::gold();
    EXPECT_GE(bonus, 10);
    EXPECT_LT(bonus, 50);
    EXPECT_TRUE(play.log().contains("金币：" + std::to_string(bonus)));

    // Press and release are separate here, so the overlay can be checked before the next frames
    // finish the load and hide it.
    play.press("Controls/Back Button");
    play.release();
    EXPECT_TRUE(shown(play, "Loading Overlay", "Overlay")) << "the overlay shows for the load";
    play.frames(2);
    ASSERT_EQ(SceneManager::activeSceneName(), "Main");
    EXPECT_FALSE(shown(play, "Loading Overlay", "Overlay"));
    EXPECT_EQ(states(play), (std::vector<int>{1, 2, 4, 2}));
    EXPECT_EQ(SceneManager::activeSceneName(), "Main") << "the notice is forced only once";
    // The streamed part is evaluated only when the check fails, so errors()[0] is not read from an
    // empty list.
    EXPECT_TRUE(play.log().errors().empty()) << play.log().errors()[0];
}

TEST(StartupChain, ChannelsWithoutTheNoticeGoStraightToTheMenuInEnglishOverseas) {
    struct Case {
        const char* channel;
        const char* lang;
    };
    for (Case c : {Case{"none", "zh"}, Case{"overseas", "en"}, Case{"hwedu", "zh"}}) {
        SCOPED_TRACE(c.channel);
        sl::test::PlayOptions o;
        o.startupChain = true;
        sl::test::Play play(o);
        answer(play, c.channel);
        // A language that none of the rows expects, so each expected value must have been set by
        // the start.
        play.engine().preferences().setString("lang", "fr");
        play.load("Main");
        play.frames(2);
        EXPECT_EQ(SceneManager::activeSceneName(), "MainMenu");
        EXPECT_EQ(play.engine().preferences().getString("lang"), c.lang);
    }
}

// The first scene of the build hands over to the notice (or the menu) at once: no frame shows
// it, the first frame drawn is the notice's (or the menu's), and none after it is blank; a
// scene that stays is drawn from its first frame.
TEST(StartupChain, NoFrameShowsTheScenesTheStartPassesThrough) {
    struct Case {
        const char* channel;
        const char* firstShown;
    };
    for (Case c : {Case{"vivo", "health"}, Case{"overseas", "MainMenu"}}) {
        SCOPED_TRACE(c.channel);
        sl::test::PlayOptions o;
        o.startupChain = true;
        sl::test::Play play(o);
        answer(play, c.channel);
        play.load("Main");
        std::string firstShown;
        // Each pass builds the draw list before advancing a frame, so pass 1 looks at the moment
        // right after the load.
        for (int frame = 1; frame <= 6; ++frame, play.frames(1)) {
            sl::DrawList list;
            sl::buildDrawList(play.engine(), list);
            // Empty lists are accepted until something is drawn; from then on an empty one is a
            // blank frame and fails.
            if (!firstShown.empty()) {
                EXPECT_FALSE(list.commands.empty()) << "a blank frame " << frame;
            } else if (!list.commands.empty()) {
                firstShown = SceneManager::activeSceneName();
            }
        }
        EXPECT_EQ(firstShown, c.firstShown);
    }
    // With the chain off, the same scene stays and must have something to draw straight away.
    sl::test::Play play;
    play.load("Main");
    sl::DrawList list;
    sl::buildDrawList(play.engine(), list);
    EXPECT_FALSE(list.commands.empty());
}

TEST(StartupChain, ADeveloperSceneSkipsTheChain) {
    sl::test::Play play;
    play.load("Main");
    // Several frames, since the handover takes only one or two when the chain is on.
    play.frames(5);
    EXPECT_EQ(SceneManager::activeSceneName(), "Main");
}

}  // namespace
