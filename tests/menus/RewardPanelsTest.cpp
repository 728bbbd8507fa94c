// The reward panels through the reward controller, and the play timer of the gun scenes.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"
#include "engine/runtime/DrawFrame.h"
#include "engine/store/Preferences.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "menus/GunButtonLock.h"
#include "menus/Progress.h"
#include "menus/RandomGuns.h"
#include "menus/RewardController.h"
#include "menus/TimerTools.h"
#include "tests/menus/MenuPlay.h"
#include "tests/support/Drawn.h"

namespace {

using namespace menus_test;

// Name of the canvas object under "Reward Controller". panel() and panelShown() put it in front of
// a panel name, and the taps below build the same path by hand, so a change to the scene's object
// names has to be matched here.
const std::string kCanvas = "RewardCanvas_Landscape";

// Gives the transform of a panel or of something inside it, such as "FreeUnlockReward/CloseBtn".
// The result of find is dereferenced unchecked, so the path must exist; use panelShown() to ask
// whether it is visible.
sl::Transform& panel(sl::test::Play& play, const std::string& name) {
    return *play.object("Reward Controller").transform().find(kCanvas + "/" + name);
}
bool panelShown(sl::test::Play& play, const std::string& name) {
    return shown(play, "Reward Controller", kCanvas + "/" + name);
}

// The main menu's start button with the given reward switch; the free-unlock panel is asked for.
void startWithRewards(sl::test::Play& play, bool reward) {
    // The answer is given before the menu loads, so the reward switch is already decided when the
    // menu and its reward controller start.
    answer(play, "xiaomi", reward);
    play.load("MainMenu");
    play.tap("Canvas/Menu Panel/Start");
    // The tap only asks for the gun list; the frame after it lets the scene change and the
    // free-unlock request happen.
    play.frames(1);
}

// With the switch off, neither the backdrop nor the panel comes up, and state 2 is reported at
// once. The next test holds the contrast: with the switch on, nothing is reported while the panel
// is open.
TEST(RewardPanels, WithoutRewardPanelsEveryStateGoesToTheHost) {
    sl::test::Play play;
    startWithRewards(play, false);
    EXPECT_FALSE(panelShown(play, "RewardPanel"));
    EXPECT_FALSE(panelShown(play, "FreeUnlockReward"));
    EXPECT_EQ(states(play), std::vector<int>{2});
}

// Follows the opening in time order: the panel overshoots, settles, waits out its delay, and only
// then does the close button appear with a short growth of its own.
TEST(RewardPanels, APanelGrowsSettlesAndShowsItsCloseButtonAfterTheDelay) {
    sl::test::Play play;
    startWithRewards(play, true);
    EXPECT_TRUE(panelShown(play, "RewardPanel")) << "the backdrop";
    ASSERT_TRUE(panelShown(play, "FreeUnlockReward"));
    EXPECT_TRUE(states(play).empty()) << "the state is reported when the panel closes";
    sl::Transform& p = panel(play, "FreeUnlockReward");
    // The overshoot lies somewhere inside the 30 frames, so the scale is sampled after each one
    // and the largest kept. A single look at the end would see only the settled 0.975 and miss the
    // 1.225 peak.
    float peak = 0;
    for (int i = 0; i < 30; ++i) {
        play.frames(1);
        peak = std::max(peak, p.localScale().x);
    }
    EXPECT_NEAR(peak, 1.225f, 1e-4f);
    EXPECT_NEAR(p.localScale().x, 0.975f, 1e-4f);
    // Depth takes no part in the growth: z is still 1 while x has settled at 0.975.
    EXPECT_FLOAT_EQ(p.localScale().z, 1);
    // The growth is over but the delay is not, so the button must still be hidden. The 3 seconds
    // that follow carry the panel past the delay.
    EXPECT_FALSE(panelShown(play, "FreeUnlockReward/CloseBtn"));
    play.advance(3);
    EXPECT_TRUE(panelShown(play, "FreeUnlockReward/CloseBtn"));
    // The button grows too once it is shown. The check is a lower bound with a small tolerance, so
    // a scale a little above 1 at this moment also passes.
    play.advance(0.2);
    EXPECT_GE(panel(play, "FreeUnlockReward/CloseBtn").localScale().x, 1.0f - 1e-4f);
}

// While a panel grows its contents grow with it, inside its frame, and fade in with it; once
// open, everything is drawn at full strength.
TEST(RewardPanels, APanelsContentsGrowAndFadeWithItsFrame) {
    sl::test::Play play;
    startWithRewards(play, true);
    sl::DrawList list;
    // The component is looked up again on each call, so each measurement reads the panel's current
    // rectangle.
    auto rect = [](sl::test::Play& play) -> const sl::RectTransform& {
        return *panel(play, "FreeUnlockReward").gameObject().getComponent<sl::RectTransform>();
    };
    // Font size of the first non-empty text drawn inside the panel, or 0 when there is none. Since
    // 0 would pass the "smaller than when open" check below, the test also requires the starting
    // size to be above 0.
    auto firstText = [](const sl::test::DrawnPanel& p) {
        for (const sl::DrawCommand* c : p.contents)
            if (c->kind == sl::DrawCommand::Kind::Text && !c->text.empty()) return c->fontSize;
        return 0.0f;
    };
    float startingAlpha = 0, startingText = 0;
    // The frame advances in the loop header, after the body. Pass 0 therefore measures the panel
    // as it stands when the gun list has just come up, and the loop ends 40 frames later with the
    // panel open.
    for (int frame = 0; frame < 40; ++frame, play.frames(1)) {
        sl::test::DrawnPanel p = sl::test::drawnPanel(rect(play), list);
        // Stops the test when the frame is not drawn, because p.frame is dereferenced further
        // down.
        ASSERT_TRUE(p.frame) << frame;
        if (frame == 0) {
            startingAlpha = p.frame->color.a;
            startingText = firstText(p);
        }
        // Whatever is drawn outside the panel's frame is reported by its text and texture with the
        // frame number, so a failure names the piece that did not scale with the panel.
        for (const sl::DrawCommand* c : sl::test::spilled(list, p))
            ADD_FAILURE() << "frame " << frame << ": \"" << c->text << c->texture
                          << "\" spills out";
        // Contents and frame must share one alpha in each frame. Comparing only the first and last
        // frames would miss a text that fades at its own pace in between.
        for (const sl::DrawCommand* c : p.contents)
            EXPECT_NEAR(c->color.a, p.frame->color.a, 1e-4f) << "frame " << frame;
    }
    sl::test::DrawnPanel open = sl::test::drawnPanel(rect(play), list);
    EXPECT_FLOAT_EQ(open.frame->color.a, 1);
    EXPECT_LT(startingAlpha, 0.3f) << "the panel fades in";
    EXPECT_GT(startingText, 0);
    // The open panel gives the reference size: with letters of 40 when open, the first frame's
    // must be under 12. The ratio keeps the check independent of the font size the scene uses.
    EXPECT_LT(startingText, firstText(open) * 0.3f) << "the letters grow with the panel";
}

// The back key belongs to the panel over the gun list: it waits for the close button, then
// closes the panel, and only a press with no panel leaves the list.
TEST(RewardPanels, TheBackKeyClosesAPanelOverTheGunListOnceItsCloseButtonShows) {
    sl::test::Play play;
    startWithRewards(play, true);
    ASSERT_TRUE(panelShown(play, "FreeUnlockReward"));
    // Pressed one frame after the list appears, long before the close button. The key must neither
    // close the panel nor fall through to the list, so the scene stays "Main".
    play.key(sl::Key::Escape);
    play.frames(1);
    EXPECT_TRUE(panelShown(play, "FreeUnlockReward")) << "no close button yet";
    EXPECT_EQ(sl::SceneManager::activeSceneName(), "Main");
    // Longer than the panel's delay, so the close button is up and the same key now works.
    play.advance(3.5);
    play.key(sl::Key::Escape);
    play.frames(2);
    EXPECT_FALSE(panelShown(play, "FreeUnlockReward"));
    EXPECT_FALSE(panelShown(play, "RewardPanel"));
    EXPECT_EQ(sl::SceneManager::activeSceneName(), "Main");
    // Closing with the key reports state 2 exactly once, and the refused first press has added
    // nothing.
    EXPECT_EQ(states(play), std::vector<int>{2});
    // With no panel left to take it, the third press reaches the gun list and goes back to the
    // menu.
    play.key(sl::Key::Escape);
    play.frames(2);
    EXPECT_EQ(sl::SceneManager::activeSceneName(), "MainMenu");
}

TEST(RewardPanels, TheFreeUnlockVideoUnlocksTheFirstLockedVideoGunAndCloses) {
    sl::test::Play play;
    // Sar counts as unlocked from the start, so the first gun still locked is Dragunov. Without
    // this line the video would unlock Sar, as the double-button test further down shows.
    play.engine().preferences().setInt("SarUnlock", 1);
    startWithRewards(play, true);
    // Gives the panel time to open before its button is tapped.
    play.advance(0.5);
    play.tap("Reward Controller/" + kCanvas + "/FreeUnlockReward/GetBtn");
    watchVideo(play);
    EXPECT_TRUE(progress::unlocked("DragunovUnlock"));
    // One video unlocks one gun: the next in line stays locked.
    EXPECT_FALSE(progress::unlocked("ShotGunUnlock"));
    EXPECT_TRUE(play.log().contains("解锁新枪械"));
    EXPECT_FALSE(panelShown(play, "FreeUnlockReward"));
    EXPECT_FALSE(panelShown(play, "RewardPanel"));
    EXPECT_EQ(states(play), std::vector<int>{2});
    // The progress value changes at once, but the button's isLock follows it a frame later.
    // Without this frame the check would read the old lock.
    play.frames(1);
    EXPECT_FALSE(play.component<GunButtonLock>("Canvas/Guns/Dragunov Button").isLock)
        << "the selection shows the unlock after the frame";
}

TEST(RewardPanels, TheGoldPanelGrantsFiveHundredAndTheDoubleButtonAThousand) {
    sl::test::Play play;
    answer(play, "xiaomi", true);
    play.load("MainMenu");
    // The controller is asked directly for state 1 with the gold panel, so the test needs no walk
    // through the menus.
    RewardController::Instance()->ChangeThePanelState(1, "FreeGoldReward");
    play.advance(0.5);
    play.tap("Reward Controller/" + kCanvas + "/FreeGoldReward/GetBtn");
    watchVideo(play);
    EXPECT_EQ(progress::gold(), 500);
    RewardController::Instance()->ChangeThePanelState(1, "FreeGoldReward");
    play.advance(0.5);
    play.tap("Reward Controller/" + kCanvas + "/FreeGoldReward/DoubleBtn");
    watchVideo(play);
    // The balance adds up over both rounds: 500 from the plain button, then 1000 from the double
    // one, 1500 in all.
    EXPECT_EQ(progress::gold(), 1500);
    EXPECT_TRUE(play.log().contains("领取双倍奖励"));
    // Each panel reports its own state when it closes, hence 1 twice. The outer parentheses keep
    // the comma in the braces from splitting the macro's arguments.
    EXPECT_EQ(states(play), (std::vector<int>{1, 1}));
}

// Nothing is unlocked beforehand, so the gun granted is Sar. Doubling means something different
// here than on the gold panel: the gun is given once and 500 gold is added, not two guns and not
// 1000.
TEST(RewardPanels, TheFreeUnlockDoubleButtonGivesTheGunAndFiveHundredGold) {
    sl::test::Play play;
    startWithRewards(play, true);
    play.advance(0.5);
    play.tap("Reward Controller/" + kCanvas + "/FreeUnlockReward/DoubleBtn");
    watchVideo(play);
    EXPECT_TRUE(progress::unlocked("SarUnlock"));
    EXPECT_FALSE(progress::unlocked("DragunovUnlock"));
    EXPECT_EQ(progress::gold(), 500);
    EXPECT_FALSE(panelShown(play, "FreeUnlockReward"));
}

TEST(RewardPanels, AnUnknownPanelHidesThemAllAndKeepsTheBackdrop) {
    sl::test::Play play;
    answer(play, "xiaomi", true);
    play.load("MainMenu");
    RewardController::Instance()->ChangeThePanelState(1, "FreeGoldReward");
    play.advance(0.5);
    // The open gold panel must go even though no panel matches the new name, while the backdrop
    // stays up by itself.
    RewardController::Instance()->ChangeThePanelState(1, "NoSuchPanel");
    EXPECT_FALSE(panelShown(play, "FreeGoldReward"));
    EXPECT_TRUE(panelShown(play, "RewardPanel"));
}

// The get-reward button of each panel writes "领取奖励" once the video is watched, then the
// line of what its state grants; the double-reward button its own line alone.
TEST(RewardPanels, TheRewardButtonsLogWhatTheyGrant) {
    // One button on one panel: the state passed with the panel, the button tapped, and the exact
    // grant lines in the order they are logged.
    struct Case {
        const char* panel;
        int state;
        const char* button;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"FreeGoldReward", 1, "GetBtn", {"领取奖励", "领取 500 金币"}},
        {"FreeUnlockReward", 2, "GetBtn", {"领取奖励", "解锁新枪械"}},
        {"NewGunReward", 7, "GetBtn", {"领取奖励", "体验新枪械"}},
        {"FreeGoldReward", 1, "DoubleBtn", {"领取双倍奖励"}},
    };
    // Every grant line used in the table. The log is filtered through this set, so unrelated lines
    // do not matter, but a grant line belonging to another panel still breaks the comparison.
    const std::set<std::string> grantLines = {"领取奖励", "领取 500 金币", "解锁新枪械",
                                              "体验新枪械", "领取双倍奖励"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.panel) + " " + c.button);
        // A new Play for each row, so lines logged by an earlier row cannot be counted again.
        sl::test::Play play;
        answer(play, "xiaomi", true);
        play.load("MainMenu");
        play.component<RewardController>("Reward Controller").ChangeThePanelState(c.state, c.panel);
        play.advance(0.5);
        play.tap("Reward Controller/" + kCanvas + "/" + c.panel + "/" + c.button);
        // Reads the log afresh on each call, so the same helper serves for the check before the
        // video and the one after it.
        auto granted = [&] {
            std::vector<std::string> out;
            for (const sl::LogLine& l : play.log().lines())
                if (grantLines.count(l.text)) out.push_back(l.text);
            return out;
        };
        EXPECT_TRUE(granted().empty()) << "nothing before the video is watched";
        watchVideo(play);
        EXPECT_EQ(granted(), c.lines);
    }
}

// Reward content missing a piece, each in a small scene: the error line it logs, and the
// display that does not happen. "Show" asks the canvas for the panel "Gold".
TEST(RewardPanels, MissingPiecesAreNamedByTheirErrorLines) {
    // A button whose click calls ShowThisRewardPanel on the object "Canvas" with the argument
    // "Gold". It finds both by name, so the scenes below must keep these names.
    const std::string show = R"({"name": "Show", "components": [{"type": "RectTransform",
        "sizeDelta": [200, 80]}, {"type": "Image"}, {"type": "Button", "onClick": [{"target":
        "Canvas", "component": "RewardCanvas", "call": "ShowThisRewardPanel", "arg": "Gold"}]}]})";
    const std::string backdrop = R"({"name": "RewardPanel", "components": [{"type":
        "RectTransform"}]})";
    // Builds a scene around one RewardCanvas. Both arguments are JSON fragments with their items
    // separated by commas; an empty first one gives an empty rewardPanels list, which the "without
    // panels" row needs.
    auto canvas = [&](const std::string& panels, const std::string& children) {
        return R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"},
            {"type": "RewardCanvas", "rewardPanels": [)" +
               panels + R"(]}], "children": [)" + children + "]}]}";
    };
    // Starts inactive, so being active at the end proves that it was shown. The zero delay brings
    // the close-button step inside the half second the test waits, which is when the missing
    // button is noticed.
    const std::string gold = R"({"name": "Gold", "active": false, "components": [{"type":
        "RectTransform"}, {"type": "RewardPanel", "delayTime": 0}]})";
    const std::string goldWithClose = R"({"name": "Gold", "active": false, "components": [
        {"type": "RectTransform"}, {"type": "RewardPanel", "delayTime": 0}], "children": [
        {"name": "CloseBtn", "components": [{"type": "RectTransform"}]}]})";
    struct Case {
        const char* name;
        std::string scene;
        // Compared whole and in order, so the trailing space of the canvas line counts, and an
        // extra error fails the row as surely as a missing one.
        std::vector<std::string> errors;
        bool goldShown;  // after "Show"
    };
    // A missing piece does not always stop the display: without its backdrop or close button the
    // panel still opens and one error is logged. Without a panel list there are two errors, and
    // the panel stays hidden.
    const Case cases[] = {
        {"a controller without its canvases",
         R"({"objects": [{"name": "Reward Controller", "components": [{"type":
             "RewardController"}]}]})",
         {"未找到指定 Canvas "},
         false},
        {"a canvas without its backdrop",
         canvas(R"({"ref": "Canvas/Gold"})", goldWithClose + "," + show),
         {"未找到指定对象，无法初始化"},
         true},
        {"a canvas without panels",
         canvas("", backdrop + "," + show),
         {"未找到指定对象，无法初始化", "未找到指定对象，请添加后再试"},
         false},
        {"a panel without its close button",
         canvas(R"({"ref": "Canvas/Gold"})", backdrop + "," + gold + "," + show),
         {"未找到指定对象，请添加后再试"},
         true},
        {"everything there",
         canvas(R"({"ref": "Canvas/Gold"})", backdrop + "," + goldWithClose + "," + show),
         {},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sl::test::Play play;
        play.loadText(c.scene);
        // The controller-only scene has no canvas and no button, so there is nothing to tap.
        if (play.find("Canvas/Show")) play.tap("Canvas/Show");
        play.advance(0.5);
        EXPECT_EQ(play.log().errors(), c.errors);
        sl::GameObject* canvasObject = play.find("Canvas");
        sl::Transform* panel = canvasObject ? canvasObject->transform().find("Gold") : nullptr;
        // A canvas or panel that does not exist counts as not shown, which lets the
        // controller-only row share this check.
        EXPECT_EQ(panel && panel->gameObject().activeSelf(), c.goldShown);
    }
}

// With a timer of 0 no time has to pass: loading the scene reports 4 for the visit and then 7 for
// the new gun. The visit bonus is random, so gold is checked as a range, from 10 up to 49.
TEST(PlayTimer, PaysTheBonusAndWithTimerZeroRaisesTheNewGunStateAtOnce) {
    sl::test::Play play;
    play.loadText(R"({"objects": [{"prefab": "bridges"}, {"name": "timer", "components": [
        {"type": "TimerTools", "timer": 0}]}]})");
    EXPECT_EQ(states(play), (std::vector<int>{4, 7}));
    EXPECT_GE(progress::gold(), 10);
    EXPECT_LT(progress::gold(), 50);
}

// The visit bonus of a gun scene and of a drill shows beside the gold counter of its screen as
// a short "+N" that fades, over the balance the player had before it.
TEST(PlayTimer, TheBonusShowsAsAGainBesideTheGunScreensGoldCounter) {
    for (const char* scene : {"ak47", "colt", "1", "5"}) {
        SCOPED_TRACE(scene);
        sl::test::Play play;
        // A known balance before the visit makes the bonus measurable. With a bonus of 25 the gold
        // reads 125, the counter "125" and the gain "+25".
        progress::addGold(100);
        play.load(scene);
        int bonus = progress::gold() - 100;
        ASSERT_GE(bonus, 10);
        EXPECT_EQ(play.component<sl::Text>("Controls/Gold/Count").text,
                  std::to_string(100 + bonus));
        EXPECT_EQ(play.component<sl::Text>("Controls/Gold/Gain").text, "+" + std::to_string(bonus));
        play.advance(0.5);
        EXPECT_EQ(play.component<sl::Text>("Controls/Gold/Gain").text, "+" + std::to_string(bonus));
        // Two seconds after the load in total. The gain's text is now empty, while the counter
        // keeps the full balance.
        play.advance(1.5);
        EXPECT_EQ(play.component<sl::Text>("Controls/Gold/Gain").text, "") << "the gain fades out";
        EXPECT_EQ(play.component<sl::Text>("Controls/Gold/Count").text,
                  std::to_string(100 + bonus));
    }
}

TEST(PlayTimer, TheNewGunPanelOffersAnotherGunAndItsVideoOpensIt) {
    sl::test::Play play;
    answer(play, "xiaomi", true);
    play.load("MainMenu");
    play.load("sar");
    auto& timer = play.component<TimerTools>("Controls");
    EXPECT_FLOAT_EQ(timer.timer, 180);
    // Just past the 180 seconds checked above, so the panel is due.
    play.advance(180.1);
    ASSERT_TRUE(panelShown(play, "NewGunReward"));
    auto& pick = panel(play, "NewGunReward").gameObject().getComponent<RandomGuns>()->loadName;
    EXPECT_NE(pick, "sar");
    EXPECT_FALSE(pick.empty());
    // pick is a reference into the panel's component. The name is copied before the tap, so the
    // later comparison does not depend on that component after the scene change.
    std::string gun = pick;
    play.advance(0.5);
    play.tap("Reward Controller/" + kCanvas + "/NewGunReward/GetBtn");
    watchVideo(play);
    play.frames(1);
    EXPECT_EQ(sl::SceneManager::activeSceneName(), gun);
    // Watching this video opens the gun's scene, but Sar, the gun that was being played, is still
    // locked afterwards.
    EXPECT_FALSE(progress::unlocked("SarUnlock")) << "a try, not an unlock";
}

// A screen that holds the gun (its field strip, its info panel) keeps the try-a-new-gun panel
// off it past its time; the panel comes up once the screen closes.
TEST(PlayTimer, TheNewGunPanelWaitsForAScreenHoldingTheGunToClose) {
    // One screen to try: its name for the trace, the button that opens it and the button that
    // closes it.
    struct Case {
        const char* screen;
        const char* open;
        const char* close;
    };
    const Case cases[] = {
        {"field strip", "Field strip Button", "Field Strip/Strip Canvas/Strip/Leave Button"},
        {"info panel", "Info Button", "Info Canvas/Info/Panel/Close Button"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        sl::test::Play play;
        answer(play, "xiaomi", true);
        play.load("MainMenu");
        play.load("sar");
        // Leaves 10 of the 180 seconds, so the time runs out while the screen is open.
        play.advance(170);
        play.tap(c.open);
        play.advance(20);
        EXPECT_FALSE(panelShown(play, "NewGunReward")) << "not over the screen";
        // 190 seconds have passed, yet the clock reads exactly 180: it stops at its limit and the
        // panel remains due instead of being dropped.
        EXPECT_EQ(play.component<TimerTools>("Controls").currentTime, 180);
        play.tap(c.close);
        play.advance(0.5);
        EXPECT_TRUE(panelShown(play, "NewGunReward")) << "once it closes";
        EXPECT_TRUE(play.log().errors().empty());
    }
}

// The panel's pick over many draws: never the gun being played, every other gun in turn, and
// the picture shown is the picked gun's.
TEST(PlayTimer, TheNewGunPanelNeverOffersTheGunBeingPlayed) {
    // Nine gun pictures and one RandomGuns, which makes its pick when the scene loads. Loading the
    // scene again is therefore a new draw.
    const std::string scene = R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
      "children": [{"name": "Gun", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
        {"name": "Panel", "components": [{"type": "RandomGuns", "rewardImg": {"ref": "Canvas/Gun"},
          "gunImages": ["guns/bush", "guns/sar", "guns/dragunov", "guns/shotgun", "guns/p3",
                        "guns/colt", "guns/master", "guns/ak47", "guns/glock"]}]}]}]})";
    for (const char* playing : {"sar", "bush", "glock"}) {
        SCOPED_TRACE(playing);
        sl::test::Play play;
        std::map<std::string, int> picks;
        for (int draw = 0; draw < 60; ++draw) {
            // The second argument loads the same content under the name of the gun being played,
            // which is the gun the pick has to leave out.
            play.loadText(scene, playing);
            std::string pick = play.component<RandomGuns>("Canvas/Panel").loadName;
            ++picks[pick];
            const sl::Sprite* shown = play.component<sl::Image>("Canvas/Gun").sprite();
            ASSERT_NE(shown, nullptr);
            // The picture and the name must come from the same draw: a pick of "colt" has to show
            // "guns/colt".
            EXPECT_EQ(shown->texture, "guns/" + pick);
        }
        EXPECT_EQ(picks.count(playing), 0u);
        // Nine pictures less the gun being played leaves eight. If each were equally likely, a
        // given gun would be missed in 60 draws with a chance of (7/8)^60, about 0.03%.
        EXPECT_EQ(picks.size(), 8u) << "every other gun comes up";
        EXPECT_TRUE(play.log().errors().empty());
    }
}

}  // namespace
