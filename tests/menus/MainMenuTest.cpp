// The main menu: the channel buttons by channel, the age badge, the language switch, the sound
// switch and the start button.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/content/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/DrawList.h"
#include "engine/runtime/DrawFrame.h"
#include "engine/store/Preferences.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "menus/Progress.h"
#include "tests/menus/MenuPlay.h"

namespace {

using namespace menus_test;

// Plays the menu scenes from outside: the host's answers and the stored preferences are set first,
// the scene is loaded, buttons are tapped, and the results are read from active flags, texts, the
// volume, the host's recorded calls or the active scene. The answers must come before the load
// because the buttons shown depend on them. Effects that arrive through messages or the next
// update are read only after a frame has run. The two MenuLook tests judge the picture itself,
// using the draw list and screen rectangles. This path prefix is relative to Canvas, so taps put
// "Canvas/" in front of it.
const std::string kButtons = "Menu Panel/Buttons/";

// One channel with the host's reward answer and the exact set of buttons expected. A button whose
// initial is not listed must be hidden, so an extra button fails as surely as a lacking one.
struct ChannelCase {
    const char* channel;
    bool reward;
    const char* shownButtons;  // initials: R eward, M ore games, P rivacy, S ervice, E xit,
                               // L anguage, A ge
};

TEST(ChannelButtons, EachChannelShowsItsButtons) {
    const ChannelCase cases[] = {
        {"none", false, "E"},    {"overseas", true, "RE"}, {"overseas", false, "E"},
        {"oppo", false, "MPSE"}, {"vivo", false, "PSEA"},  {"hw", false, "PEL"},
        {"hwedu", false, "PSE"}, {"xiaomi", true, "RPE"},
    };
    const std::pair<char, const char*> buttons[] = {
        {'R', "Reward"}, {'M', "More Games"}, {'P', "Privacy"}, {'S', "Customer Service"},
        {'E', "Exit"},   {'L', "Language"},   {'A', "Age"},
    };
    for (const ChannelCase& c : cases) {
        SCOPED_TRACE(std::string(c.channel) + (c.reward ? " with rewards" : ""));
        sl::test::Play play;
        answer(play, c.channel, c.reward);
        play.load("MainMenu");
        // Every button is checked for every channel. For "overseas" with rewards the string is
        // "RE": R and E are found and must be active, while the other five give npos and must be
        // inactive.
        for (auto [initial, name] : buttons)
            EXPECT_EQ(shown(play, "Canvas", kButtons + name),
                      std::string(c.shownButtons).find(initial) != std::string::npos)
                << name;
    }
}

TEST(ChannelButtons, TheAgeBadgeShowsTheSpriteOfTheAgeOrOnlyTheTextFromEighteen) {
    // One age on each side of the limit: 16 must show the picture and hide the text, and 18, the
    // first age without a picture, the reverse.
    for (int age : {16, 18}) {
        SCOPED_TRACE(age);
        sl::test::Play play;
        answer(play, "vivo", false, age);
        play.load("MainMenu");
        const std::string badge = kButtons + "Age";
        EXPECT_EQ(shown(play, "Canvas", badge + "/img"), age < 18);
        EXPECT_EQ(shown(play, "Canvas", badge + "/Text"), age >= 18);
        if (age < 18) {
            EXPECT_EQ(play.component<sl::Image>("Canvas/" + badge + "/img").overrideSprite,
                      sl::Resources::sprite("My/Textrues/16"));
        }
    }
}

TEST(ChannelButtons, TheLanguageButtonTurnsAnOddValueIntoChineseThenEnglish) {
    sl::test::Play play;
    answer(play, "hw");
    play.engine().preferences().setString("lang", "fr");
    play.load("MainMenu");
    // The reference is held across both taps, so the language change has to update this same label
    // in place.
    auto& start = play.component<sl::Text>("Canvas/Menu Panel/Start/Label");
    EXPECT_EQ(start.text, "Start") << "an odd language reads English";
    play.tap("Canvas/" + kButtons + "Language");
    EXPECT_EQ(play.engine().preferences().getString("lang"), "zh");
    // The preference changes with the tap itself, but the label is only expected to follow after a
    // frame.
    play.frames(1);
    EXPECT_EQ(start.text, "开始游戏");
    play.tap("Canvas/" + kButtons + "Language");
    play.frames(1);
    EXPECT_EQ(play.engine().preferences().getString("lang"), "en");
    EXPECT_EQ(start.text, "Start");
}

TEST(ChannelButtons, ExitPrivacyAndMoreGamesGoToTheHost) {
    sl::test::Play play;
    // This channel shows all three buttons tapped below; its row in the channel table is "MPSE".
    answer(play, "oppo");
    play.load("MainMenu");
    play.tap("Canvas/" + kButtons + "Privacy");
    play.tap("Canvas/" + kButtons + "More Games");
    play.tap("Canvas/" + kButtons + "Exit");
    EXPECT_EQ(play.host().count("clickYS"), 1);
    EXPECT_EQ(play.host().count("moreGame"), 1);
    EXPECT_EQ(play.host().count("exit"), 1);
}

TEST(ChannelButtons, TheFreeRewardVideoGivesGoldShownOnTheMenu) {
    sl::test::Play play;
    answer(play, "xiaomi", true);
    play.load("MainMenu");
    // The tap only asks the host for a video. The gold comes when watchVideo sends "RewardSuccess"
    // to RewardNode and runs the frame that delivers it, hence the zero before and 200 after.
    play.tap("Canvas/" + kButtons + "Reward");
    EXPECT_EQ(progress::gold(), 0) << "nothing before the video is watched";
    watchVideo(play);
    EXPECT_TRUE(play.log().contains("激励回调成功"));
    EXPECT_EQ(progress::gold(), 200);
    EXPECT_EQ(play.component<sl::Text>("Canvas/Gold/Count").text, "200");
    EXPECT_EQ(play.component<sl::Text>("Canvas/Gold/Gain").text, "+200");
    play.advance(2);
    EXPECT_EQ(play.component<sl::Text>("Canvas/Gold/Gain").text, "") << "the gain fades out";
}

TEST(SoundSwitch, TheMenuControlsMuteAndUnmute) {
    sl::test::Play play;
    play.load("MainMenu");
    EXPECT_FLOAT_EQ(sl::Audio::masterVolume(), 1);
    // The controls are named for the state they show, not for what they do: On is visible while
    // sound plays, and tapping it mutes and brings up Off in its place.
    play.tap("Canvas/Menu Panel/Sound/On");
    play.frames(1);
    EXPECT_FLOAT_EQ(sl::Audio::masterVolume(), 0);
    EXPECT_TRUE(shown(play, "Canvas", "Menu Panel/Sound/Off"));
    EXPECT_FALSE(shown(play, "Canvas", "Menu Panel/Sound/On"));
    play.tap("Canvas/Menu Panel/Sound/Off");
    play.frames(1);
    EXPECT_FLOAT_EQ(sl::Audio::masterVolume(), 1);
    EXPECT_EQ(play.engine().preferences().getInt("music"), 1);
}

TEST(StartButton, OpensTheSelectionWithThePanelOnlyWhileAVideoGunIsLocked) {
    for (bool allUnlocked : {false, true}) {
        SCOPED_TRACE(allUnlocked ? "all four unlocked" : "some locked");
        sl::test::Play play;
        answer(play, "xiaomi", true);
        // All four flags are set before the menu loads; in the other pass the store is left fresh,
        // so the guns count as locked.
        if (allUnlocked)
            for (const char* key : {"SarUnlock", "DragunovUnlock", "ShotGunUnlock", "p3Unlock"})
                play.engine().preferences().setInt(key, 1);
        play.load("MainMenu");
        play.tap("Canvas/Menu Panel/Start");
        play.frames(1);
        EXPECT_EQ(sl::SceneManager::activeSceneName(), "Main");
        bool panel = shown(play, "Reward Controller", "RewardCanvas_Landscape/FreeUnlockReward");
        EXPECT_EQ(panel, !allUnlocked);
        // Compares the whole list of reported play states: exactly one report of 2 when the panel
        // stays away, and no report at all while it is open.
        EXPECT_EQ(states(play), allUnlocked ? std::vector<int>{2} : std::vector<int>{});
    }
}

// The menus' buttons are one frame, the shared glossy one, whose round ends keep their width on
// buttons of every width; none is a flat rectangle.
TEST(MenuLook, EveryButtonIsTheSharedFrameWithEndsOfOneWidth) {
    sl::test::Play play;
    // One Play goes through all the scenes, so buttons in the kept scene are checked alongside
    // those of each scene loaded.
    for (const char* scene : {"MainMenu", "Main", "1", "5"}) {
        SCOPED_TRACE(scene);
        play.load(scene);
        play.frames(1);
        std::vector<sl::Button*> buttons;
        for (sl::GameObject* root : play.engine().world().activeScene()->roots())
            root->getComponentsInChildren(buttons);
        // Kept objects are not under the active scene's roots and have to be walked separately.
        for (sl::GameObject* root : play.engine().world().keptScene().roots())
            root->getComponentsInChildren(buttons);
        for (sl::Button* b : buttons) {
            // A button with no Image on its own object is passed over; only those that have one
            // must name a sprite.
            if (auto* image = b->gameObject().getComponent<sl::Image>()) {
                EXPECT_FALSE(image->spritePath.empty()) << b->gameObject().path() << " is flat";
            }
        }
    }
    play.load("MainMenu");
    play.advance(1);
    sl::DrawList list;
    sl::buildDrawList(play.engine(), list);
    std::vector<float> corners;
    for (std::string button : {"Start", "Buttons/Reward", "Buttons/Exit"}) {
        sl::Rect at = play.component<sl::RectTransform>("Canvas/Menu Panel/" + button).screenRect();
        int parts = 0;
        for (const sl::DrawCommand& c : list.commands) {
            // Keeps the button-texture pieces that lie within this button's rectangle, allowing
            // one pixel for rounding. Corners 0 and 2 are opposite, lowest and highest in x and y.
            // For a button from x 100 to 400, a piece from 99.5 to 130 counts and one starting at
            // 98 does not.
            if (c.texture != "ui/button" || c.corners[0].x < at.x - 1 ||
                c.corners[2].x > at.x + at.width + 1 || c.corners[0].y < at.y - 1 ||
                c.corners[2].y > at.y + at.height + 1)
                continue;
            ++parts;
            // The piece that starts at the button's own corner is its left end; the distance from
            // corner 0 to corner 1 is the end's width.
            if (std::abs(c.corners[0].x - at.x) <= 1 && std::abs(c.corners[0].y - at.y) <= 1)
                corners.push_back(c.corners[1].x - c.corners[0].x);  // the left end
        }
        EXPECT_EQ(parts, 3) << button << ": drawn in three parts";
    }
    // One left end for each of the three buttons, needed before the entries are indexed. Comparing
    // the widths then shows that the ends do not stretch with the button.
    ASSERT_EQ(corners.size(), 3u);
    EXPECT_GT(corners[0], 10);
    EXPECT_NEAR(corners[1], corners[0], 1);
    EXPECT_NEAR(corners[2], corners[0], 1);
}

// The menu composed: the title over a hero picture of a gun that no button covers, Start under
// it, and the channel's buttons in one centred row below, each shown button in it, on every
// channel and at the common screen shapes.
TEST(MenuLook, TheHeroPictureIsClearAndTheChannelsButtonsFormOneCentredRow) {
    struct Shape {
        int width, height;
    };
    // Every channel is tried at 16:9, 4:3 and a wide 13:6, each in a new Play because the screen
    // size is fixed by its options.
    for (const char* channel : {"oppo", "vivo", "overseas", "hw"})
        for (Shape shape : {Shape{1280, 720}, Shape{1024, 768}, Shape{2340, 1080}}) {
            SCOPED_TRACE(std::string(channel) + " " + std::to_string(shape.width));
            sl::test::PlayOptions o;
            o.width = shape.width;
            o.height = shape.height;
            sl::test::Play play(o);
            // An age below 18 makes the badge use its picture where the channel shows one, and
            // rewards are on so that the row is as full as the channel allows.
            answer(play, channel, true, 12);
            play.load("MainMenu");
            play.advance(0.5);
            auto rectOf = [&](const std::string& path) {
                return play.component<sl::RectTransform>("Canvas/" + path).screenRect();
            };
            sl::DrawList list;
            sl::buildDrawList(play.engine(), list);
            // The hero is found by its texture in what is really drawn, so the check covers the
            // visible picture and not just a layout box.
            auto art = std::find_if(list.commands.begin(), list.commands.end(),
                                    [](auto& c) { return c.texture == "guns/ak47"; });
            ASSERT_NE(art, list.commands.end());
            // Width runs from corner 0 to 1 and height from corner 0 to 3, which holds for an
            // unrotated picture. Corners at (100, 50), (500, 50) and (100, 250) give 400 by 200.
            const sl::Rect hero{art->corners[0].x, art->corners[0].y,
                                art->corners[1].x - art->corners[0].x,
                                art->corners[3].y - art->corners[0].y};
            std::vector<std::string> row;
            // The row is whatever the channel left active. Age sits among the same children but is
            // not part of the row, so it is left out here and joins the overlap check below.
            for (sl::Transform* b : play.object("Canvas/Menu Panel/Buttons").transform().children())
                if (b->gameObject().activeSelf() && b->gameObject().name() != "Age")
                    row.push_back("Menu Panel/Buttons/" + b->gameObject().name());
            ASSERT_GE(row.size(), 2u);
            std::vector<std::string> controls = row;
            for (const char* other : {"Menu Panel/Start", "Menu Panel/Title", "Menu Panel/Sound",
                                      "Menu Panel/Buttons/Age", "Gold"})
                controls.push_back(other);
            for (const std::string& c : controls) {
                // Controls that cannot be found on this channel are skipped, as rectOf needs an
                // existing object.
                if (!play.find("Canvas/" + c)) continue;
                EXPECT_FALSE(hero.overlaps(rectOf(c))) << c << " covers the picture";
                // Each pair must be apart, except where one path begins with the other: a parent
                // naturally covers its child, so such a pair is no overlap to report.
                for (const std::string& d : controls)
                    if (d != c && play.find("Canvas/" + d) && d.find(c) != 0 && c.find(d) != 0) {
                        EXPECT_FALSE(rectOf(c).overlaps(rectOf(d))) << c << " and " << d;
                    }
            }
            const sl::Rect first = rectOf(row.front()), last = rectOf(row.back());
            const sl::Rect start = rectOf("Menu Panel/Start");
            // Screen y grows upwards, so y plus height is the row's top edge and has to stay below
            // the bottom edge of Start.
            EXPECT_LT(first.y + first.height, start.y) << "the row is under Start";
            for (const std::string& b : row) EXPECT_FLOAT_EQ(rectOf(b).y, first.y) << b;
            // The middle of the whole row, from the left edge of the first button to the right
            // edge of the last, which relies on the children being in left-to-right order. From
            // 200 to 1000 the middle is 200 + 800 / 2 = 600.
            EXPECT_NEAR(first.x + (last.x + last.width - first.x) / 2, start.x + start.width / 2, 1)
                << "centred under Start";
        }
}

}  // namespace
