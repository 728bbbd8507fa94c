// The gun selection as a player uses it: locked guns unlocked by a video or by gold and opened
// by the next tap, the gold counter, the info panel and the numbered levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/anim/StateMachine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"
#include "engine/runtime/Backend.h"
#include "engine/runtime/DrawFrame.h"
#include "engine/runtime/Engine.h"
#include "engine/store/Preferences.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "menus/GunButtonLock.h"
#include "menus/Progress.h"
#include "tests/menus/MenuPlay.h"

namespace {

using namespace menus_test;
using sl::SceneManager;

// Plays the gun list, info panel and levels through the Play harness, tapping objects by their
// path and running frames. Results are then read where they end up: in components, preferences,
// the preferences file, calls to the host and the list of drawn shapes. Every case starts its own
// Play, so progress does not carry over. A tap that opens a scene takes effect at the start of the
// next frame, which is why frames are run before the active scene is checked.
sl::Preferences& prefs(sl::test::Play& play) {
    return play.engine().preferences();
}

// Reads the button's own flag, not the lock picture, so a test that cares about the picture has to
// check it separately.
bool locked(sl::test::Play& play, const std::string& button) {
    return play.component<GunButtonLock>(kGuns + button).isLock;
}

// Each tile shows its gun whole, in its own proportions, inside the tile's frame.
TEST(GunSelection, EachTileShowsItsGunWholeInItsProportions) {
    sl::test::Play play;
    play.load("Main");
    sl::DrawList list;
    // The sizes are taken from the drawn shapes, so they include whatever layout and scaling did
    // to the picture.
    sl::buildDrawList(play.engine(), list);
    int tiles = 0;
    for (sl::Transform* tile : play.object("Canvas/Guns").transform().children()) {
        sl::Transform* picture = tile->find("Picture");
        // Children of the list without a picture are not gun tiles and are passed over.
        if (!picture) continue;
        ++tiles;
        SCOPED_TRACE(tile->gameObject().name());
        const sl::Sprite* sprite = picture->gameObject().getComponent<sl::Image>()->sprite();
        ASSERT_TRUE(sprite);
        // Finds the tile's picture by its texture, taking the first match, so this relies on no
        // two tiles sharing a texture.
        auto drawn = std::find_if(list.commands.begin(), list.commands.end(), [&](auto& c) {
            return c.kind == sl::DrawCommand::Kind::Quad && c.texture == sprite->texture;
        });
        ASSERT_NE(drawn, list.commands.end());
        const sl::Quad& q = drawn->corners;
        // Corner 0 has the smallest x and y; corner 1 lies across the width from it and corner 3
        // across the height.
        const float width = q[1].x - q[0].x, height = q[3].y - q[0].y;
        // The allowed error is 2% of the sprite's own ratio: a sprite of 200 by 100 has ratio 2
        // and may be drawn from 1.96 to 2.04.
        EXPECT_NEAR(width / height, sprite->rect.width / sprite->rect.height,
                    0.02f * sprite->rect.width / sprite->rect.height)
            << "stretched";
        sl::Rect frame = tile->gameObject().getComponent<sl::RectTransform>()->screenRect();
        // Taken from the width for all four sides, so a tile 200 wide keeps 10 clear above and
        // below as well as left and right.
        const float border = 0.05f * frame.width;  // the tile's frame
        EXPECT_GE(q[0].x, frame.x + border);
        EXPECT_LE(q[1].x, frame.x + frame.width - border);
        EXPECT_GE(q[0].y, frame.y + border);
        EXPECT_LE(q[3].y, frame.y + frame.height - border);
    }
    // Without this count the loop would also pass when it found no tiles.
    EXPECT_EQ(tiles, 9);
}

TEST(GunSelection, AVideoGunIsUnlockedByAVideoAndOpenedByTheNextTap) {
    sl::test::Play play;
    play.load("Main");
    EXPECT_TRUE(locked(play, "Sar Button"));
    EXPECT_TRUE(shown(play, "Canvas", "Guns/Sar Button/Lock"));
    // This first tap only leads to the video. The lock goes once it has been watched, and the gun
    // needs a second tap.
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

// The two cases sit on either side of the price of 999, which shows that having exactly the price
// is enough and that a refused purchase takes nothing.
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
        // Stored before the scene loads, so that the counter already shows this amount when it is
        // first read.
        prefs(play).setInt("Gold", c.gold);
        play.load("Main");
        EXPECT_EQ(play.component<sl::Text>("Canvas/Gold/Count").text, std::to_string(c.gold));
        play.tap(kGuns + "Master Button");
        play.frames(1);
        EXPECT_EQ(SceneManager::activeSceneName(), "Main");
        EXPECT_EQ(progress::gold(), c.goldAfter);
        EXPECT_EQ(progress::unlocked("MasterUnlock"), c.unlocks);
        EXPECT_EQ(locked(play, "Master Button"), !c.unlocks);
        // Only the refusal shows a tip; a successful purchase is silent.
        EXPECT_EQ(play.host().count("showTip"), c.unlocks ? 0 : 1);
        EXPECT_EQ(play.component<sl::Text>("Canvas/Gold/Count").text, std::to_string(c.goldAfter))
            << "the counter follows after the frame";
    }
}

// The gold a gun's visit gives is on disk before the frame that shows it is drawn, whether the
// preferences are written at once or behind the frames.
TEST(GunSelection, TheVisitsGoldIsOnDiskBeforeItsFrameIsDrawn) {
    // Reads the gold in the preferences file as each frame is drawn.
    struct GoldOnDisk : sl::Backend {
        // One entry for each drawn frame, with -1 where the file could not be read as an object or
        // held no gold.
        std::vector<int> seen;
        void pollEvents(sl::Engine&) override {}
        // Opens the file afresh at each draw and parses without exceptions, so a file that is
        // absent or half written becomes -1 instead of ending the test.
        void draw(sl::Engine& engine) override {
            std::ifstream file(engine.preferences().file());
            nlohmann::json values = nlohmann::json::parse(file, nullptr, false);
            seen.push_back(values.is_object() ? values.value("Gold", -1) : -1);
        }
    };
    for (bool behind : {false, true}) {
        SCOPED_TRACE(behind ? "written behind" : "written at once");
        sl::test::PlayOptions options;
        options.writePreferencesBehind = behind;
        sl::test::Play play(options);
        prefs(play).setInt("Gold", 100);
        // Puts the starting 100 on disk before frames are watched; when writing behind, it could
        // otherwise still be waiting.
        ASSERT_TRUE(prefs(play).flush());
        GoldOnDisk disk;
        play.engine().setBackend(&disk);
        play.load("ak47");
        // The engine holds a plain pointer to the local backend, which is destroyed before the
        // Play, so it has to be taken out again.
        play.engine().setBackend(nullptr);
        ASSERT_FALSE(disk.seen.empty());
        // Needed for the next check to mean something: with no gold gained, the 100 flushed
        // earlier would satisfy it.
        EXPECT_GT(progress::gold(), 100) << "the visit gives gold";
        EXPECT_EQ(disk.seen.back(), progress::gold());
    }
}

TEST(GunSelection, AGoldUnlockReachesTheDiskInOneWriteWithBothValues) {
    sl::test::Play play;
    prefs(play).setInt("Gold", 2000);
    play.load("Main");
    // Lets the scene settle, so that writes caused by loading fall before the count and are not
    // blamed on the tap.
    play.frames(2);
    int before = prefs(play).writes();
    play.tap(kGuns + "Glock Button");
    // Leaves time for the write to happen, and for an unwanted second one to show up in the count.
    play.advance(1.5);
    EXPECT_EQ(prefs(play).writes(), before + 1)
        << "a crash can leave the old state or the new one, never gold taken from a locked gun";
    std::ifstream file(prefs(play).file());
    std::string text((std::istreambuf_iterator<char>(file)), {});
    // The search expects compact JSON, with no space after the colon.
    EXPECT_NE(text.find("\"GlockUnlock\":1"), std::string::npos) << text;
    // The Glock costs 1688, and 2000 - 1688 = 312.
    EXPECT_NE(text.find("\"Gold\":312"), std::string::npos) << text;
}

TEST(GunSelection, DamagedProgressValuesReadAsTheDefaultsWithOneLineEach) {
    sl::test::Play play;
    // One value out of range, one of the wrong type and one sound one, to show that damage to a
    // value does not spread to its neighbours.
    prefs(play).setInt("Gold", -50);
    prefs(play).setString("SarUnlock", "yes");
    prefs(play).setInt("MasterUnlock", 1);
    play.load("Main");
    // The values are read again over several frames, yet only one line for each damaged one is
    // expected below.
    play.frames(5);
    EXPECT_EQ(play.component<sl::Text>("Canvas/Gold/Count").text, "0");
    EXPECT_TRUE(locked(play, "Sar Button"));
    EXPECT_FALSE(locked(play, "Master Button"));
    auto errors = play.log().errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "preferences: \"Gold\" holds -50, read as 0");
    EXPECT_EQ(errors[1], "preferences: \"SarUnlock\" holds no whole number, read as 0");

    // Two billion still fits a 32-bit int, so it is turned down for its size and not because it
    // overflowed.
    prefs(play).setInt("Gold", 2'000'000'000);
    play.frames(1);
    EXPECT_EQ(play.component<sl::Text>("Canvas/Gold/Count").text, "0") << "an absurd balance";
}

// What the frame shows of the loading overlay: its full-screen card, with nothing but its
// ring and label drawn after it.
struct OverlayInPicture {
    // The onTop flag says that no other shape followed the card; it stays false when there is no
    // card.
    bool card = false, ring = false, onTop = false;
};
// Walks the commands in drawing order, so the result depends on what comes after the card. Card,
// ring and label give true for all three flags, while card, ring and then a button's quad clear
// onTop again.
OverlayInPicture overlayInPicture(sl::test::Play& play) {
    sl::DrawList list;
    sl::buildDrawList(play.engine(), list);
    auto coversTheScreen = [&](const sl::DrawCommand& c) {
        // The card's own colour, from the overlay's prefab.
        auto near = [](float a, float b) { return std::abs(a - b) < 0.001f; };
        // Colours are floats and are compared with a small tolerance. A card that is even slightly
        // transparent does not count, since the list would show through it.
        if (c.kind != sl::DrawCommand::Kind::Polygon || !near(c.color.r, 0.06f) ||
            !near(c.color.g, 0.07f) || !near(c.color.b, 0.09f) || c.color.a < 1)
            return false;
        // The limits start inside out, so the first point replaces them all. A polygon without
        // points keeps them and is not taken for a full-screen one.
        float left = 1e9f, bottom = 1e9f, right = -1e9f, top = -1e9f;
        // All polygons share one array of points; a command owns only the stretch from first on,
        // count points long.
        for (int i = c.first; i < c.first + c.count; ++i) {
            left = std::min(left, list.points[i].x), right = std::max(right, list.points[i].x);
            bottom = std::min(bottom, list.points[i].y), top = std::max(top, list.points[i].y);
        }
        // The card may reach past the edges, so it is tested for covering the 1280 by 720 screen
        // and not for matching it.
        return left <= 0 && bottom <= 0 && right >= 1280 && top >= 720;
    };
    OverlayInPicture seen;
    for (const sl::DrawCommand& c : list.commands) {
        // Text is left out, which lets the overlay's label follow the card without clearing onTop.
        bool shape =
            c.kind == sl::DrawCommand::Kind::Quad || c.kind == sl::DrawCommand::Kind::Polygon;
        // The card is itself a polygon, so it has to be recognised before the general shape case,
        // which would clear onTop. The ring comes before that case for the same reason.
        if (coversTheScreen(c)) {
            seen.card = seen.onTop = true;
        } else if (c.texture == "ui/loading_ring") {
            seen.ring = true;
        } else if (shape) {
            seen.onTop = false;  // something else drawn after the card
        }
    }
    return seen;
}

// The overlay covers the frame of the tap and is gone when the gun is there. On build index 0
// it goes in the frame it was shown (it never stays over the gun list), so the same list is
// also played as a scene outside the build list, where the covered frame is drawn.
TEST(GunSelection, FreeGunsOpenAtOnceWithTheOverlay) {
    struct Case {
        const char* name;
        bool buildIndexZero;
        bool overlayDrawn;
    };
    for (Case c : {Case{"the gun list at build index 0", true, false},
                   Case{"the same list outside the build list", false, true}}) {
        SCOPED_TRACE(c.name);
        sl::test::Play play;
        if (c.buildIndexZero) {
            play.load("Main");
        } else {
            std::ifstream file(std::string(SLIDELOCK_CONTENT_DIR) + "/scenes/Main.json");
            // Loads the same scene text under another name, so the list no longer counts as build
            // index 0.
            play.loadText(std::string(std::istreambuf_iterator<char>(file), {}), "Gun List");
        }
        EXPECT_FALSE(overlayInPicture(play).card);
        play.press(kGuns + "Colt Button");
        play.release();  // the click: the gun loads at the start of the next frame
        EXPECT_NE(SceneManager::activeSceneName(), "colt");
        // Looked at before another frame runs, because the next one replaces the list with the
        // gun.
        OverlayInPicture seen = overlayInPicture(play);
        EXPECT_EQ(seen.card, c.overlayDrawn);
        EXPECT_EQ(seen.ring, c.overlayDrawn);
        EXPECT_EQ(seen.onTop, c.overlayDrawn) << "nothing of the list drawn over the overlay";
        play.frames(1);
        EXPECT_EQ(SceneManager::activeSceneName(), "colt");
        EXPECT_FALSE(overlayInPicture(play).card) << "gone once the gun is there";
    }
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
    // Opening the panel reported 3 and closing it 2. The list keeps growing over the whole test,
    // so later checks include these two.
    EXPECT_EQ(states(play), (std::vector<int>{3, 2}));
    play.tap("Canvas/Info Button");
    play.advance(0.3);
    play.tap("Canvas/Info Panel/Panel/Privacy");
    // Privacy goes to the host and leaves the panel open, which is why Main Menu can be tapped
    // straight after it.
    EXPECT_EQ(play.host().count("clickYS"), 1);
    play.tap("Canvas/Info Panel/Panel/Main Menu");
    play.frames(1);
    EXPECT_EQ(SceneManager::activeSceneName(), "MainMenu");
    // Reopening adds another 3 and leaving adds 1. There is no 2 between them, because the panel
    // was still open when the menu was chosen.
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
    // Unlike the Main Menu button, the back key closes the panel first, so a 2 stands between
    // opening and leaving.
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
    // With only level 1 unlocked, tapping level 2 gives a tip and opens nothing.
    EXPECT_EQ(play.host().count("showTip"), 1) << "reward panels off: the level stays locked";
    play.tap("Canvas/Levels/Level 1");
    play.frames(1);
    EXPECT_EQ(SceneManager::activeSceneName(), "1");
    // Opening a level also stores its number.
    EXPECT_EQ(prefs(play).getInt("Current_Level"), 1);
    EXPECT_TRUE(play.log().errors().empty());
}

// With reward panels in use, the level after the highest unlocked one is unlocked by a video
// and not opened; one further on asks for the one before; an unlocked one opens. The lock
// images follow the stored level.
TEST(Levels, WithRewardPanelsTheNextLevelIsUnlockedByAVideo) {
    struct Case {
        const char* name;
        // The highest unlocked level as stored before the scene loads.
        int unlocked;
        const char* tapped;
        const char* tip;  // empty: none
        int videos;
        int unlockedAfter;
        const char* scene;
    };
    // The rows compare the tapped level with the highest unlocked one. With 1 unlocked, level 2 is
    // the next and costs a video, which stores 2; level 3 is one too far and brings the tip. With
    // 3 unlocked, level 2 simply opens.
    const Case cases[] = {
        {"the next level", 1, "Level 2", "", 1, 2, "Main"},
        {"two levels on", 1, "Level 3", "请先解锁之前的关卡", 0, 1, "Main"},
        {"the next after two", 2, "Level 3", "", 1, 3, "Main"},
        {"an unlocked level", 3, "Level 2", "", 0, 3, "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sl::test::Play play;
        answer(play, "xiaomi", true);
        // All video guns unlocked: no free-unlock panel covers the levels.
        for (const char* key : {"SarUnlock", "DragunovUnlock", "ShotGunUnlock", "p3Unlock"})
            prefs(play).setInt(key, 1);
        prefs(play).setInt("UnlockLevel", c.unlocked);
        play.load("MainMenu");
        play.tap("Canvas/Menu Panel/Start");
        play.frames(1);
        ASSERT_EQ(SceneManager::activeSceneName(), "Main");
        // Tips are counted from here, so one shown on the way through the main menu does not
        // matter.
        int tipsBefore = play.host().count("showTip");
        play.tap("Canvas/Levels/" + std::string(c.tapped));
        if (c.videos) watchVideo(play);
        play.frames(2);  // the lock images follow at the next physics step
        EXPECT_EQ(play.host().count("openVideo"), c.videos);
        EXPECT_EQ(play.log().contains("解锁新关卡"), c.videos == 1);
        EXPECT_EQ(play.host().count("showTip") - tipsBefore, *c.tip ? 1 : 0);
        if (*c.tip) {
            // Reads the last call the host received, so the tip must not be followed by any other
            // call during the two frames above.
            EXPECT_EQ(sl::HostActivity::asString(play.host().calls.back().args.at(0)), c.tip);
        }
        EXPECT_EQ(prefs(play).getInt("UnlockLevel"), c.unlockedAfter);
        EXPECT_EQ(SceneManager::activeSceneName(), c.scene);
        // Once a level has opened, the gun list and its lock images are gone, so the rest applies
        // only to cases that stay on it.
        if (std::string(c.scene) != "Main") continue;
        // Level 1 has no lock to follow. With 2 unlocked, the lock of level 2 must be hidden and
        // that of level 3 shown.
        for (int level = 2; level <= 3; ++level)
            EXPECT_EQ(shown(play, "Canvas", "Levels/Level " + std::to_string(level) + "/Lock"),
                      level > c.unlockedAfter)
                << level;
    }
}

}  // namespace
