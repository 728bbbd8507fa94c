// The desktop stand-ins for the phone's host and the ad network, as a player meets them: their
// screens, countdowns, close buttons and questions, and the pointer they take while they show.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/SimulatedAds.h"
#include "engine/platform/SimulatedHost.h"
#include "engine/render/DrawList.h"
#include "engine/runtime/DrawFrame.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "tests/engine/core/Probe.h"
#include "tests/support/Drawn.h"
#include "tests/support/Play.h"

namespace sl::test {
namespace {

// A scene whose whole screen is a button, under whatever the stand-ins show, and a probe that
// notes each frame in which a component saw the pointer go down.
constexpr const char* kScene = R"({"objects": [
    {"name": "RewardNode", "components": [{"type": "Probe", "label": "node"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Under", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Image"}, {"type": "Button"}]}]}]})";

// Leaves out the host that Play would attach by itself, so that the tests can put the simulated
// one in its place.
PlayOptions noRecordingHost() {
    PlayOptions o;
    o.attachHost = false;
    return o;
}

struct Desk {
    Desk() : play(noRecordingHost()) {
        play.engine().setHost(&host);
        play.engine().setAds(&ads);
        play.loadText(kScene);
        play.component<Button>("Canvas/Under").onClick.addListener([this] { ++underClicks; });
        // Reads the pointer as a component does, within the frame, which also catches a press that
        // reaches the game without hitting a button.
        play.component<Probe>("RewardNode").everyFrame = [this] {
            if (Input::pointerDown()) ++pointerSeen;
        };
        // The journal is static and still holds what earlier tests noted. Clearing it after the
        // load also drops the steps of this scene's own start.
        Probe::journal().clear();
    }
    ~Desk() {
        play.engine().setHost(nullptr);
        play.engine().setAds(nullptr);
    }
    bool shows(const std::string& path) { return play.find(path) != nullptr; }
    std::string text(const std::string& path) { return play.component<Text>(path).text; }
    // The reward arrives as a call on the RewardNode object, whose probe is labelled node, so each
    // one leaves a "node reward" entry.
    int rewards() {
        auto& j = Probe::journal();
        return static_cast<int>(std::count(j.begin(), j.end(), "node reward"));
    }

    SimulatedHost host;
    SimulatedAds ads;
    Play play;
    int underClicks = 0;
    // Frames in which the probe saw the pointer go down, whether or not a button was hit.
    int pointerSeen = 0;
};

constexpr const char* kVideo = "Overlay Screens/Rewarded Video";

TEST(StandInScreens, AVideoCountsDownWithItsCloseButtonShownThenRewards) {
    Desk d;
    d.host.call("openVideo", {});
    EXPECT_TRUE(d.shows(std::string(kVideo) + "/Close"));
    EXPECT_EQ(d.text(std::string(kVideo) + "/Countdown"), "3");
    // One second of the three has passed, so the countdown reads 2 and no reward has been given
    // yet.
    d.play.advance(1);
    EXPECT_EQ(d.text(std::string(kVideo) + "/Countdown"), "2");
    EXPECT_EQ(d.rewards(), 0);
    // One second and two more make the full three: the screen goes by itself and the reward comes
    // once.
    d.play.advance(2);
    EXPECT_FALSE(d.shows(kVideo));
    EXPECT_EQ(d.rewards(), 1);
    EXPECT_FALSE(d.host.showing("video"));
    EXPECT_TRUE(d.play.log().errors().empty());
}

TEST(StandInScreens, AVideoClosedEarlyRewardsNothing) {
    Desk d;
    d.host.call("openVideo", {});
    d.play.advance(1);
    d.play.tap(std::string(kVideo) + "/Close");
    EXPECT_FALSE(d.shows(kVideo));
    EXPECT_EQ(d.text("Overlay Toasts/Toast/Text"), "The video was closed early: no reward");
    // Well past the three seconds the video would have run, so a reward that was merely delayed
    // would show up here.
    d.play.advance(5);
    EXPECT_EQ(d.rewards(), 0);
    // The close button lies over the full-screen button, and the tap on it must not go through as
    // well.
    EXPECT_EQ(d.underClicks, 0);
}

TEST(StandInScreens, AScreenTakesThePointerUntilItGoes) {
    Desk d;
    d.host.call("openVideo", {});
    // Aims at the button's place on the screen, which the video now covers.
    d.play.tap("Canvas/Under");
    EXPECT_EQ(d.underClicks, 0);
    EXPECT_EQ(d.pointerSeen, 0);
    // The video runs out, after which the same tap has to reach the game. This shows that the
    // zeros above came from the screen and not from a tap that missed.
    d.play.advance(3);
    d.play.tap("Canvas/Under");
    EXPECT_EQ(d.underClicks, 1);
    EXPECT_EQ(d.pointerSeen, 1);
}

TEST(StandInScreens, ToastsQueueForTwoSecondsEachAndLetThePointerThrough) {
    Desk d;
    d.host.call("makeToast", {std::string("Item Successfully Unlocked")});
    // A different call, but its text joins the same queue: it waits for the first toast to go and
    // does not replace it.
    d.host.call("showTip", {std::string("金币不足")});
    d.play.frames(1);
    EXPECT_EQ(d.text("Overlay Toasts/Toast/Text"), "Item Successfully Unlocked");
    EXPECT_TRUE(d.host.showing("toast"));
    // Unlike the full screens, a toast takes no pointer: a tap right on it clicks the button
    // below.
    d.play.tap("Overlay Toasts/Toast");
    EXPECT_EQ(d.underClicks, 1);
    // The first toast's two seconds are over and the second has taken its place; two more seconds
    // empty the queue.
    d.play.advance(2);
    EXPECT_EQ(d.text("Overlay Toasts/Toast/Text"), "金币不足");
    d.play.advance(2);
    EXPECT_FALSE(d.shows("Overlay Toasts/Toast"));
}

TEST(StandInScreens, TheQuitQuestionClosesOnNoAndQuitsOnYes) {
    Desk d;
    d.host.call("alert", {std::string("Are you sure you want to quit?")});
    // Asking twice must not stack two questions. If it did, the single No below would leave the
    // other one showing.
    d.host.call("alert", {std::string("Are you sure you want to quit?")});
    EXPECT_EQ(d.text("Overlay Screens/Quit Question/Panel/Text"), "Are you sure you want to quit?");
    d.play.tap("Overlay Screens/Quit Question/Panel/No");
    EXPECT_FALSE(d.shows("Overlay Screens/Quit Question"));
    EXPECT_FALSE(d.play.engine().quitRequested());
    EXPECT_EQ(d.underClicks, 0);

    // After a No the question can be asked again, and this time the answer sets the quit request.
    d.host.call("alert", {std::string("Are you sure you want to quit?")});
    d.play.tap("Overlay Screens/Quit Question/Panel/Yes");
    EXPECT_TRUE(d.play.engine().quitRequested());
}

// A question or notice dims the whole game behind it, and the game shows through.
TEST(StandInScreens, ADialogDimsTheGameBehindIt) {
    for (const char* call : {"alert", "clickYS"}) {
        SCOPED_TRACE(call);
        Desk d;
        d.host.call(call, {std::string("Quit?")});
        DrawList list;
        // The frame is built as a list of commands and not drawn to a window, so the shade can be
        // found by its shape and colour.
        buildDrawList(d.play.engine(), list);
        Input& input = d.play.engine().input();
        // Flat colours are drawn as polygons.
        auto coversTheScreen = [&](const DrawCommand& c) {
            if (c.kind != DrawCommand::Kind::Polygon) return false;
            // A command owns a run of the list's shared points, given by its start and length.
            auto points = std::span(list.points).subspan(c.first, c.count);
            auto [left, right] = std::minmax_element(points.begin(), points.end(),
                                                     [](Vec2 a, Vec2 b) { return a.x < b.x; });
            auto [low, high] = std::minmax_element(points.begin(), points.end(),
                                                   [](Vec2 a, Vec2 b) { return a.y < b.y; });
            // Compares the outermost points with the screen's edges, so a shade that reaches
            // beyond them counts too.
            return left->x <= 0 && low->y <= 0 && right->x >= input.screenWidth &&
                   high->y >= input.screenHeight;
        };
        auto shade = std::find_if(list.commands.begin(), list.commands.end(), [&](auto& c) {
            // Both limits on alpha matter: a solid black screen would hide the game and a fainter
            // one would not dim it. Black at an alpha of 0.5 would pass, while any colour channel
            // of 0.1 or more would not.
            return coversTheScreen(c) && c.color.a > 0.2f && c.color.a < 0.8f &&
                   std::max({c.color.r, c.color.g, c.color.b}) < 0.1f;
        });
        EXPECT_NE(shade, list.commands.end()) << "no see-through dark screen over the game";
    }
}

// The stand-ins' buttons are the game's own glossy frame, drawn in three parts over the whole
// button; the advertiser's card is its picture, not one of them.
TEST(StandInScreens, TheirButtonsAreTheGamesFrame) {
    struct Shown {
        // Shows the screen; what it returns is kept while the screen is looked at (an ad).
        std::function<std::shared_ptr<void>(Desk&)> show;
        std::vector<std::string> buttons;
    };
    const Shown cases[] = {
        {[](Desk& d) -> std::shared_ptr<void> {
             d.host.call("alert", {std::string("Quit?")});
             return nullptr;
         },
         {"Overlay Screens/Quit Question/Panel/Yes", "Overlay Screens/Quit Question/Panel/No"}},
        {[](Desk& d) -> std::shared_ptr<void> {
             d.host.call("clickYS", {});
             return nullptr;
         },
         {"Overlay Screens/Privacy Notice/Panel/OK"}},
        {[](Desk& d) -> std::shared_ptr<void> {
             d.host.call("openVideo", {});
             return nullptr;
         },
         {std::string(kVideo) + "/Close"}},
        {[](Desk& d) -> std::shared_ptr<void> {
             auto ad = d.ads.createInterstitial("i");
             ad->load();
             // Loading takes a second, so 1.1 is enough for the ad to be ready; show would do
             // nothing before that.
             d.play.advance(1.1);
             ad->show();
             // Handing the ad over keeps it alive after this function returns. If it were
             // destroyed here, its screen would go with it and there would be no button to look
             // at.
             return std::shared_ptr<void>(std::move(ad));
         },
         {"Overlay Screens/Advertisement/Close"}},
    };
    for (const Shown& c : cases) {
        Desk d;
        // Not read again, but it has to live until the end of the loop's turn to keep the
        // advertisement on the screen.
        std::shared_ptr<void> kept = c.show(d);
        DrawList list;
        buildDrawList(d.play.engine(), list);
        for (const std::string& button : c.buttons) {
            SCOPED_TRACE(button);
            Rect at = d.play.component<RectTransform>(button).screenRect();
            std::vector<const DrawCommand*> parts = drawnInside(list, at, "ui/button");
            // An assert and not an expect, because the first part is read below.
            ASSERT_EQ(parts.size(), 3u);
            float width = 0;
            // The parts lie side by side, so their widths must add up to the button's: for one 200
            // wide, 20 + 160 + 20 would do. The tolerance of 1 leaves room for rounding.
            for (const DrawCommand* p : parts) width += drawnBounds(list, *p).width;
            EXPECT_NEAR(width, at.width, 1) << "the frame spans the button";
            // The parts share the width but not the height: the first alone must be as tall as the
            // button.
            EXPECT_NEAR(drawnBounds(list, *parts[0]).height, at.height, 1);
        }
    }
}

TEST(StandInScreens, ThePrivacyNoticeSaysNothingLeavesTheComputer) {
    Desk d;
    d.host.call("clickYS", {});
    // Looks for one sentence within the notice, so the wording around it may change without
    // failing the test.
    EXPECT_NE(d.text("Overlay Screens/Privacy Notice/Panel/Text").find("Nothing is sent anywhere"),
              std::string::npos);
    d.play.tap("Overlay Screens/Privacy Notice/Panel/OK");
    EXPECT_FALSE(d.host.showing("notice"));
}

TEST(StandInScreens, WhatWouldLeaveTheGameOnAPhoneIsSaidInAToast) {
    struct Case {
        const char* name;
        std::function<void(Desk&)> act;
        const char* toast;
    } cases[] = {
        {"more games", [](Desk& d) { d.host.call("moreGame", {}); },
         "On a phone: the publisher's other games"},
        {"share",
         [](Desk& d) {
             d.host.call("openShareIntent", {std::string("Get it"), std::string("s")});
         },
         "On a phone: the share sheet"},
        {"store link", [](Desk&) { Application::openURL("market://details?id=a.b"); },
         "On a phone: the store page\nmarket://details?id=a.b"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Desk d;
        c.act(d);
        // A toast asked for outside a frame is given one frame to appear before its text is read.
        d.play.frames(1);
        EXPECT_EQ(d.text("Overlay Toasts/Toast/Text"), c.toast);
        EXPECT_TRUE(d.play.log().errors().empty());
        // The toast names just the share sheet, so the text that would have been shared has to be
        // found in the log.
        if (std::string(c.name) == "share") {
            EXPECT_TRUE(d.play.log().contains("\"Get it\"")) << "the shared text is logged";
        }
        // With the simulated host attached, a store link ends in the toast and is not noted as an
        // opened address.
        EXPECT_TRUE(d.play.engine().application().openedUrls.empty());
    }
}

// The ad network.
struct Events {
    // The callbacks hold this, so the Events must outlive the ad. The tests ensure that by
    // declaring it before the ad.
    void listen(Ad& ad) {
        ad.onLoaded = [this] { ++loaded; };
        ad.onClicked = [this] { ++clicked; };
        ad.onClosed = [this] { order += "closed "; };
        ad.onVideoEnded = [this] { order += "ended "; };
        ad.onError = [this](const std::string&) { ++errors; };
    }
    int loaded = 0, clicked = 0, errors = 0;
    // Endings in the order they came, each followed by a space, so "ended closed " and "closed "
    // tell a watched video from one closed early.
    std::string order;
};

constexpr const char* kCard = "Overlay Screens/Advertisement";

TEST(StandInScreens, AnInterstitialLoadsAfterItsDelayAndClosesFromItsFirstFrame) {
    Desk d;
    Events e;
    auto ad = d.ads.createInterstitial("i");
    e.listen(*ad);
    ad->load();
    // The load has just begun, so this show is ignored; it is not remembered for when the ad is
    // ready.
    ad->show();
    EXPECT_FALSE(d.shows(kCard));
    d.play.advance(0.9);
    EXPECT_FALSE(ad->isLoaded());
    // 0.9 and 0.2 make 1.1 seconds, just past the delay of one, while the check before it fell
    // just short.
    d.play.advance(0.2);
    EXPECT_TRUE(ad->isLoaded());
    EXPECT_EQ(e.loaded, 1);
    ad->show();
    EXPECT_TRUE(d.shows(std::string(kCard) + "/Close"));
    EXPECT_EQ(d.ads.shown("interstitial"), 1);
    // Showing uses the ad up, so it counts as not loaded from then on.
    EXPECT_FALSE(ad->isLoaded());
    d.play.tap(std::string(kCard) + "/Close");
    EXPECT_EQ(e.order, "closed ");
    EXPECT_FALSE(d.ads.showing());
    EXPECT_EQ(d.underClicks, 0);
}

TEST(StandInScreens, TappingTheCardIsAClick) {
    Desk d;
    Events e;
    auto ad = d.ads.createInterstitial("i");
    e.listen(*ad);
    ad->load();
    d.play.advance(1.1);
    ad->show();
    // The card is a target of its own beside the close button. A tap on it takes the screen away
    // too, but reports a click and no closing.
    d.play.tap(std::string(kCard) + "/Card");
    EXPECT_EQ(e.clicked, 1);
    EXPECT_EQ(e.order, "");
    EXPECT_FALSE(d.shows(kCard));
}

TEST(StandInScreens, FailedLoadsReportAnErrorAndNeverBlockTheGame) {
    PlayOptions o = noRecordingHost();
    Play play(o);
    // Made with options under which loads fail, so Desk, which uses the defaults, cannot be used
    // here.
    SimulatedAds ads({1, true, 3});
    play.engine().setAds(&ads);
    play.loadText(kScene);
    Events e;
    auto ad = ads.createInterstitial("i");
    e.listen(*ad);
    ad->load();
    play.advance(1.1);
    // After a failed load there is nothing to show: the call has no effect, opens no screen and is
    // not counted as shown.
    ad->show();
    EXPECT_EQ(e.errors, 1);
    EXPECT_EQ(e.loaded, 0);
    EXPECT_FALSE(ads.showing());
    EXPECT_EQ(ads.shown("interstitial"), 0);
    // Here the ads are declared after play and are destroyed first, so the engine has to let go of
    // them before the test ends.
    play.engine().setAds(nullptr);
}

TEST(StandInScreens, OneAdShowsAtATime) {
    Desk d;
    auto first = d.ads.createInterstitial("a");
    auto second = d.ads.createInterstitial("b");
    first->load();
    second->load();
    d.play.advance(1.1);
    first->show();
    // Refused while the first is up. The second ad is not used up by the attempt: it stays loaded
    // and the count stays at 1.
    second->show();
    EXPECT_EQ(d.ads.shown("interstitial"), 1);
    EXPECT_TRUE(second->isLoaded());
    d.play.tap(std::string(kCard) + "/Close");
    EXPECT_FALSE(d.ads.showing());
    // The refused ad does not pop up once the first is closed, so the pointer belongs to the game
    // again.
    d.play.tap("Canvas/Under");
    EXPECT_EQ(d.underClicks, 1);
}

TEST(StandInScreens, ARewardedVideoEndsThenClosesOrClosesEarlyWithNoEnd) {
    for (bool early : {false, true}) {
        SCOPED_TRACE(early ? "closed early" : "watched");
        Desk d;
        Events e;
        auto video = d.ads.createRewardedVideo("v");
        e.listen(*video);
        // Asks for the close button before the video is shown, as the early case needs one to tap.
        video->setCloseButton(true);
        video->load();
        d.play.advance(1.1);
        video->show();
        EXPECT_TRUE(d.shows("Overlay Screens/Advertisement Video/Close"));
        if (early) d.play.tap("Overlay Screens/Advertisement Video/Close");
        // Long enough for the video to run out. It passes in the early case too, where an end
        // reported late would spoil the expected order.
        d.play.advance(6);
        EXPECT_EQ(e.order, early ? "closed " : "ended closed ");
        EXPECT_FALSE(d.ads.showing());
        EXPECT_EQ(d.ads.shown("video"), 1);
    }
}

TEST(StandInScreens, AnAdGoneWhileShowingTakesItsScreenWithIt) {
    Desk d;
    auto ad = d.ads.createInterstitial("i");
    ad->load();
    d.play.advance(1.1);
    ad->show();
    // Destroys the ad while its screen is up. The next frame must find the screen gone, or it
    // would go on taking the pointer with no ad behind it.
    ad.reset();
    d.play.frames(1);
    EXPECT_FALSE(d.shows(kCard));
    d.play.tap("Canvas/Under");
    EXPECT_EQ(d.underClicks, 1);
}

}  // namespace
}  // namespace sl::test

namespace sl::test {
namespace {

TEST(StandInScreens, ScriptsSeeTheScreensAndCountTheAds) {
    Desk d;
    auto ad = d.ads.createInterstitial("i");
    ad->load();
    d.play.advance(1.1);
    ad->show();
    // The host's video and the network's ad are separate: both screens show together, and the
    // script must count this video under no kind of ad.
    d.host.call("openVideo", {});
    std::string error;
    EXPECT_TRUE(
        d.play.runScript("expect ad interstitial == 1\n"
                         "expect ad video == 0\n"
                         "expect overlay ad true\n"
                         "expect overlay video true\n"
                         "expect overlay question false\n"
                         "tap \"Overlay Screens/Rewarded Video/Close\"\n"
                         "expect overlay video false\n",
                         error))
        << error;
    // The first two are well-formed but false, the last two name a kind or screen that does not
    // exist. All run on the play left by the script above, with the ad still up and counted once.
    struct Case {
        const char* script;
        const char* error;
    } cases[] = {
        {"expect ad interstitial >= 2\n", "expected ad interstitial >= 2, shown 1"},
        {"expect overlay question true\n", "expected the question overlay to be showing"},
        {"expect ad banner == 1\n", "KIND is one of interstitial video, got banner"},
        {"expect overlay menu true\n", "SCREEN is one of video toast question notice ad"},
    };
    for (auto& c : cases) {
        EXPECT_FALSE(d.play.runScript(c.script, error)) << c.script;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

// A count of zero would be true in a sense, but with no network to ask it is an error, so a script
// cannot pass by accident. Asking whether an overlay shows stays allowed and gives false.
TEST(StandInScreens, WithoutTheAdNetworkAScriptCannotCountAds) {
    Play play;
    play.loadText(kScene);
    std::string error;
    EXPECT_FALSE(play.runScript("expect ad interstitial == 0\n", error));
    EXPECT_NE(error.find("no simulated ad network is attached"), std::string::npos) << error;
    EXPECT_TRUE(play.runScript("expect overlay video false\nexpect overlay ad false\n", error))
        << error;
}

}  // namespace
}  // namespace sl::test
