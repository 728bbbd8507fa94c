// Keys and a pad through the real menus: where the focus goes from each control in each
// direction, the ring, modal screens that keep it, Enter as a tap, and lists that page.
#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/render/DrawList.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/FocusNavigation.h"
#include "menus/RewardController.h"
#include "tests/menus/MenuPlay.h"

namespace {

using sl::FocusMove;

std::string nameOf(sl::GameObject* o) {
    return o ? o->name() : "-";
}

// A scene on a channel, its first focus, and from named controls the next in each direction
// ("-": none that way).
struct MoveCase {
    const char* scene;
    const char* from;
    const char* up;
    const char* down;
    const char* left;
    const char* right;
};

TEST(FocusNavigation, EachControlOfTheMenusLeadsToItsNeighbourInEachDirection) {
    const MoveCase cases[] = {
        // The menu's channel buttons are one row under Start (here More Games, Privacy,
        // Customer Service, Exit), the sound switch below its left end.
        {"MainMenu", "Canvas/Menu Panel/Start", "-", "Privacy", "Privacy", "Customer Service"},
        {"MainMenu", "Canvas/Menu Panel/Buttons/More Games", "Start", "On", "On", "Privacy"},
        {"MainMenu", "Canvas/Menu Panel/Buttons/Exit", "Start", "On", "Customer Service", "-"},
        {"MainMenu", "Canvas/Menu Panel/Sound/On", "More Games", "-", "-", "More Games"},
        {"Main", "Canvas/Guns/Colt Button", "Info Button", "p3 Button", "Bush Button",
         "Sar Button"},
        {"Main", "Canvas/Guns/Ak47 Button", "Info Button", "ShotGun Button", "-", "Bush Button"},
        // The malfunction drills 4-8 sit at the row's right end, under the Glock.
        {"Main", "Canvas/Guns/Glock Button", "Sar Button", "Level 5", "Master Button", "Level 8"},
        {"Main", "Canvas/Levels/Level 1", "p3 Button", "-", "ShotGun Button", "Level 2"},
        {"ak47", "Controls/Reload Button", "Back Button", "Fire Mode Button", "-", "Build Button"},
        {"ak47", "Controls/Back Button", "-", "Reload Button", "-", "Options Button"},
        // The field strip's button sits on the right at the lever's height.
        {"ak47", "Controls/Fire Mode Button", "Reload Button", "Zoom Button", "-",
         "Field strip Button"},
        {"ak47", "Field Strip/Buttons/Field strip Button", "Build Button", "Fire Button",
         "Fire Mode Button", "-"},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + ": " + c.from);
        sl::test::Play play;
        menus_test::answer(play, "oppo");
        play.load(c.scene);
        play.advance(0.5);
        sl::GameObject* from = &play.object(c.from);
        sl::World& e = play.engine().world();
        EXPECT_EQ(nameOf(sl::nextFocus(e, from, FocusMove::Up)), c.up);
        EXPECT_EQ(nameOf(sl::nextFocus(e, from, FocusMove::Down)), c.down);
        EXPECT_EQ(nameOf(sl::nextFocus(e, from, FocusMove::Left)), c.left);
        EXPECT_EQ(nameOf(sl::nextFocus(e, from, FocusMove::Right)), c.right);
    }
}

TEST(FocusNavigation, TheFirstKeyFocusesTheMiddleAndShowsTheRingWhichAClickHides) {
    const std::pair<const char*, const char*> cases[] = {
        {"MainMenu", "Start"}, {"Main", "Colt Button"}, {"ak47", "Reload Button"}};
    for (auto [scene, first] : cases) {
        SCOPED_TRACE(scene);
        sl::test::Play play;
        menus_test::answer(play, "oppo");
        play.load(scene);
        play.advance(0.5);
        const sl::FocusState& focus = play.engine().focus();
        play.key(sl::Key::Delete);
        EXPECT_FALSE(focus.ringShown) << "a key that navigates nothing shows no ring";
        play.key(sl::Key::Down);
        EXPECT_TRUE(focus.ringShown);
        EXPECT_EQ(nameOf(focus.focused.get()), first) << "the first press only focuses";
        sl::DrawList ring;
        sl::drawFocusRing(focus, ring);
        EXPECT_EQ(ring.commands.size(), 4u) << "four bars round the control";
        play.player().tapAt({1, 1});
        EXPECT_FALSE(focus.ringShown) << "a click hides it";
        ring = {};
        sl::drawFocusRing(focus, ring);
        EXPECT_TRUE(ring.commands.empty());
    }
}

TEST(FocusNavigation, ARewardPanelKeepsTheFocusAndEnterTapsWhatHasIt) {
    sl::test::Play play;
    menus_test::answer(play, "xiaomi", true);
    play.load("MainMenu");
    RewardController::Instance()->ChangeThePanelState(1, "FreeGoldReward");
    play.advance(0.5);
    const std::string panel = "Reward Controller/RewardCanvas_Landscape/FreeGoldReward";
    ASSERT_TRUE(play.find(panel));
    play.key(sl::Key::Enter);
    const sl::FocusState& focus = play.engine().focus();
    EXPECT_EQ(nameOf(focus.focused.get()), "GetBtn");
    for (sl::Key k : {sl::Key::Right, sl::Key::Down, sl::Key::Left, sl::Key::Left, sl::Key::Up}) {
        play.key(k);
        sl::GameObject* f = focus.focused.get();
        ASSERT_TRUE(f);
        EXPECT_EQ(f->transform().parent()->gameObject().path(), panel) << nameOf(f);
    }
    // Enter on the offer asks for its video, as a tap does; the reward closes the panel.
    play.key(sl::Key::Left);
    ASSERT_EQ(nameOf(focus.focused.get()), "GetBtn");
    play.key(sl::Key::Enter);
    menus_test::watchVideo(play);
    play.advance(0.5);
    EXPECT_FALSE(play.find(panel));
    EXPECT_EQ(nameOf(focus.focused.get()), "Start") << "the focus comes out to the menu";
    play.player().pad(sl::PadButton::A);
    play.advance(4);
    EXPECT_EQ(sl::SceneManager::activeSceneName(), "Main") << "A starts as Enter does";
}

TEST(FocusNavigation, TheKeysWalkAListTileByTileAndEnterPagesToTheFocusedOne) {
    sl::test::Play play;
    play.load("ak47");
    play.advance(1.5);
    play.tap("Build Button");
    play.tap("Build Controller/Categories/Finish Category");
    play.advance(0.5);
    const std::string content = "Build Controller/Finish List/Viewport/Content/";
    sl::World& e = play.engine().world();
    sl::GameObject& camo = play.object(content + "Camo");
    // Along the list from the centred tile: every tile, those out of sight too.
    std::vector<std::string> tiles;
    for (sl::GameObject* at = &camo; at && at->transform().parent() == camo.transform().parent();
         at = sl::nextFocus(e, at, FocusMove::Left))
        tiles.push_back(at->name());
    EXPECT_EQ(tiles, (std::vector<std::string>{"Camo", "Wood", "Tan", "Standard"}));
    // The keys walk there, and Enter brings the focused tile to the middle as a tap does.
    const sl::FocusState& focus = play.engine().focus();
    play.key(sl::Key::Up);
    for (int i = 0; i < 4 && focus.focused.get() != &camo; ++i) play.key(sl::Key::Right);
    ASSERT_EQ(focus.focused.get(), &camo);
    for (const char* tile : {"Wood", "Tan"}) {
        play.key(sl::Key::Left);
        EXPECT_EQ(nameOf(focus.focused.get()), tile);
    }
    play.key(sl::Key::Enter);
    play.advance(1.5);
    EXPECT_EQ(play.component<sl::SpriteRenderer>("ak47 parts/pivot/recoil/body").spritePath,
              "ak47/body_tan")
        << "paged to the focused tile, which shows on the gun";
    EXPECT_EQ(nameOf(focus.focused.get()), "Tan") << "which keeps the focus";
}

}  // namespace
