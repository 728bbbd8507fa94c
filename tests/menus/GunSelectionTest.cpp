// The gun selection as a player uses it: locked guns unlocked by a video or by gold and opened
// by the next tap, the gold counter, the info panel and the numbered levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "engine/anim/StateMachine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"
#include "engine/runtime/DrawFrame.h"
#include "engine/store/Preferences.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "menus/GunButtonLock.h"
#include "menus/Progress.h"
#include "tests/menus/MenuPlay.h"

namespace {

using namespace menus_test;
using sl::SceneManager;

const std::string kGuns = "Canvas/Guns/";

sl::Preferences& prefs(sl::test::Play& play) {
    return play.engine().preferences();
}

bool locked(sl::test::Play& play, const std::string& button) {
    return play.component<GunButtonLock>(kGuns + button).isLock;
}

// Each tile shows its gun whole, in its own proportions, inside the tile's frame.
TEST(GunSelection, EachTileShowsItsGunWholeInItsProportions) {
    sl::test::Play play;
    play.load("Main");
    sl::DrawList list;
    sl::buildDrawList(play.engine(), list);
    int tiles = 0;
    for (sl::Transform* tile : play.object("Canvas/Guns").transform().children()) {
        sl::Transform* picture = tile->find("Picture");
        if (!picture) continue;
        ++tiles;
        SCOPED_TRACE(tile->gameObject().name());
        const sl::Sprite* sprite = picture->gameObject().getComponent<sl::Image>()->sprite();
        ASSERT_TRUE(sprite);
        auto drawn = std::find_if(list.commands.begin(), list.commands.end(), [&](auto& c) {
            return c.kind == sl::DrawCommand::Kind::Quad && c.texture == sprite->texture;
        });
        ASSERT_NE(drawn, list.commands.end());
        const sl::Quad& q = drawn->corners;
        const float width = q[1].x - q[0].x, height = q[3].y - q[0].y;
        EXPECT_NEAR(width / height, sprite->rect.width / sprite->rect.height,
                    0.02f * sprite->rect.width / sprite->rect.height)
            << "stretched";
        sl::Rect frame = tile->gameObject().getComponent<sl::RectTransform>()->screenRect();
        const float border = 0.05f * frame.width;  // the tile's frame
        EXPECT_GE(q[0].x, frame.x + border);
        EXPECT_LE(q[1].x, frame.x + frame.width - border);
        EXPECT_GE(q[0].y, frame.y + border);
        EXPECT_LE(q[3].y, frame.y + frame.height - border);
    }
    EXPECT_EQ(tiles, 9);
}

TEST(GunSelection, AVideoGunIsUnlockedByAVideoAndOpenedByTheNextTap) {
    sl::test::Play play;
    play.load("Main");
    EXPECT_TRUE(locked(play, "Sar Button"));
    EXPECT_TRUE(shown(play, "Canvas", "Guns/Sar Button/Lock"));
    play.tap(kGuns + "Sar Button");
    watchVideo(play);
    EXPECT_EQ(SceneManager::activeSceneName(), "Main") << "unlocking does not open the gun";
    EXPECT_FALSE(locked(play, "Sar Button"));
    EXPECT_FALSE(shown(play, "Canvas", "Guns/Sar Button/Lock"));
    EXPECT_EQ(prefs(play).getInt("SarUnlock"), 1);
    EXPECT_TRUE(play.log().contains("解锁sar"));
    play.tap(kGuns + "Sar Button");
    play.frames(1);
    EXPECT_EQ(SceneManager::activeSceneName(), "sar");
}

TEST(GunSelection, GoldUnlocksAtThePriceExactlyAndNotBelowIt) {
    struct Case {
        const char* name;
        int gold;
        bool unlocks;
        int goldAfter;
    };
    for (Case c :
         {Case{"999 unlocks and leaves 0", 999, true, 0}, Case{"998 is short", 998, false, 998}}) {
        SCOPED_TRACE(c.name);
        sl::test::Play play;
        prefs(play).setInt("Gold", c.gold);
        play.load("Main");
        EXPECT_EQ(play.component<sl::Text>("Canvas/Gold/Count").text, std::to_string(c.gold));
        play.tap(kGuns + "Master Button");
        play.frames(1);
        EXPECT_EQ(SceneManager::activeSceneName(), "Main");
        EXPECT_EQ(progress::gold(), c.goldAfter);
        EXPECT_EQ(progress::unlocked("MasterUnlock"), c.unlocks);
        EXPECT_EQ(locked(play, "Master Button"), !c.unlocks);
        EXPECT_EQ(play.host().count("showTip"), c.unlocks ? 0 : 1);
        EXPECT_EQ(play.component<sl::Text>("Canvas/Gold/Count").text, std::to_string(c.goldAfter))
            << "the counter follows after the frame";
    }
}

TEST(GunSelection, AGoldUnlockReachesTheDiskInOneWriteWithBothValues) {
    sl::test::Play play;
    prefs(play).setInt("Gold", 2000);
    play.load("Main");
    play.frames(2);
    int before = prefs(play).writes();
    play.tap(kGuns + "Glock Button");
    play.advance(1.5);
    EXPECT_EQ(prefs(play).writes(), before + 1)
        << "a crash can leave the old state or the new one, never gold taken from a locked gun";
    std::ifstream file(prefs(play).file());
    std::string text((std::istreambuf_iterator<char>(file)), {});
    EXPECT_NE(text.find("\"GlockUnlock\":1"), std::string::npos) << text;
    EXPECT_NE(text.find("\"Gold\":312"), std::string::npos) << text;
}

TEST(GunSelection, DamagedProgressValuesReadAsTheDefaultsWithOneLineEach) {
    sl::test::Play play;
    prefs(play).setInt("Gold", -50);
    prefs(play).setString("SarUnlock", "yes");
    prefs(play).setInt("MasterUnlock", 1);
    play.load("Main");
    play.frames(5);
    EXPECT_EQ(play.component<sl::Text>("Canvas/Gold/Count").text, "0");
    EXPECT_TRUE(locked(play, "Sar Button"));
    EXPECT_FALSE(locked(play, "Master Button"));
    auto errors = play.log().errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "preferences: \"Gold\" holds -50, read as 0");
    EXPECT_EQ(errors[1], "preferences: \"SarUnlock\" holds no whole number, read as 0");

    prefs(play).setInt("Gold", 2'000'000'000);
    play.frames(1);
    EXPECT_EQ(play.component<sl::Text>("Canvas/Gold/Count").text, "0") << "an absurd balance";
}

TEST(GunSelection, FreeGunsOpenAtOnceWithTheOverlay) {
    sl::test::Play play;
    play.load("Main");
    play.tap(kGuns + "Colt Button");
    play.frames(1);
    EXPECT_EQ(SceneManager::activeSceneName(), "colt");
}

TEST(InfoPanel, ShowHideAndBackReportTheirStates) {
    sl::test::Play play;
    answer(play, "oppo");
    play.load("Main");
    auto& machine = play.component<sl::StateMachine>("Canvas/Info Panel");
    play.tap("Canvas/Info Button");
    EXPECT_TRUE(machine.getBool("Show"));
    play.advance(0.3);
    play.tap("Canvas/Info Panel/Panel/Close");
    EXPECT_FALSE(machine.getBool("Show"));
    play.advance(0.3);
    EXPECT_EQ(states(play), (std::vector<int>{3, 2}));
    play.tap("Canvas/Info Button");
    play.advance(0.3);
    play.tap("Canvas/Info Panel/Panel/Privacy");
    EXPECT_EQ(play.host().count("clickYS"), 1);
    play.tap("Canvas/Info Panel/Panel/Main Menu");
    play.frames(1);
    EXPECT_EQ(SceneManager::activeSceneName(), "MainMenu");
    EXPECT_EQ(states(play), (std::vector<int>{3, 2, 3, 1}));
}

TEST(InfoPanel, TheBackKeyClosesTheOpenPanelThenGoesToTheMainMenu) {
    sl::test::Play play;
    answer(play, "oppo");
    play.load("Main");
    auto& machine = play.component<sl::StateMachine>("Canvas/Info Panel");
    play.tap("Canvas/Info Button");
    play.advance(0.3);
    play.key(sl::Key::Escape);
    play.frames(1);
    EXPECT_FALSE(machine.getBool("Show"));
    EXPECT_EQ(SceneManager::activeSceneName(), "Main") << "the first press only closes";
    play.advance(0.3);
    play.key(sl::Key::Escape);
    play.frames(2);
    EXPECT_EQ(SceneManager::activeSceneName(), "MainMenu");
    EXPECT_EQ(states(play), (std::vector<int>{3, 2, 1}));
}

TEST(Levels, LevelOneOpensAndALockedLevelNeedsTheOneBefore) {
    sl::test::Play play;
    answer(play, "oppo");
    play.load("Main");
    EXPECT_FALSE(shown(play, "Canvas", "Levels/Level 1/Lock"));
    EXPECT_TRUE(shown(play, "Canvas", "Levels/Level 2/Lock"));
    EXPECT_EQ(play.component<sl::Text>("Canvas/Levels/Level 3/Num").text, "3");
    play.tap("Canvas/Levels/Level 2");
    EXPECT_EQ(play.host().count("showTip"), 1) << "reward panels off: the level stays locked";
    play.tap("Canvas/Levels/Level 1");
    play.frames(1);
    EXPECT_EQ(SceneManager::activeSceneName(), "1");
    EXPECT_EQ(prefs(play).getInt("Current_Level"), 1);
    EXPECT_TRUE(play.log().errors().empty());
}

}  // namespace
