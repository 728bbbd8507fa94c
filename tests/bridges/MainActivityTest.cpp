// The gun list's phone controls with the desktop's visible host: the back key's quit
// question, rating, more apps and sharing.
#include <gtest/gtest.h>

#include "bridges/MainActivity.h"
#include "engine/platform/Application.h"
#include "engine/platform/SimulatedHost.h"
#include "engine/store/Preferences.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Widgets.h"
#include "tests/support/Play.h"

namespace {

using sl::test::Play;
using sl::test::PlayOptions;

// Leaves out the recording host, so that Desktop can attach the visible one in its place.
PlayOptions visibleHost() {
    PlayOptions o;
    o.attachHost = false;
    return o;
}

struct Desktop {
    // The host is set before the menu loads, so the scene starts with it in place.
    Desktop() : play(visibleHost()) {
        play.engine().setHost(&host);
        play.load("MainMenu");
    }
    // Detached before the members go. The host is declared first and therefore outlives the game
    // that used it.
    ~Desktop() { play.engine().setHost(nullptr); }
    // Runs a frame before reading, so that a toast asked for just before has its text on screen.
    std::string toast() {
        play.frames(1);
        return play.component<sl::Text>("Overlay Toasts/Toast/Text").text;
    }
    sl::SimulatedHost host;
    Play play;
};

TEST(MainActivityTest, TheBackKeyAsksTheQuitQuestionAndYesQuits) {
    Desktop d;
    d.play.key(sl::Key::Escape);
    ASSERT_EQ(d.host.count("alert"), 1);
    EXPECT_EQ(sl::HostActivity::asString(d.host.calls.back().args[0]),
              "Are you sure you want to quit?");
    EXPECT_TRUE(d.host.showing("question"));
    d.play.tap("Overlay Screens/Quit Question/Panel/No");
    EXPECT_FALSE(d.host.showing("question"));
    // Answering No must leave the key able to ask again; this second question is the one answered
    // with Yes.
    d.play.key(sl::Key::Escape);
    d.play.tap("Overlay Screens/Quit Question/Panel/Yes");
    EXPECT_TRUE(d.play.engine().quitRequested());
}

TEST(MainActivityTest, TheBackKeyAnswersTheQuitQuestionNo) {
    Desktop d;
    d.play.key(sl::Key::Escape);
    ASSERT_TRUE(d.host.showing("question"));
    // With the question open, the same key means No. It must be used up by the question, or it
    // would also reach the menu and open a new one, which the count of 1 rules out.
    d.play.key(sl::Key::Escape);
    d.play.frames(2);
    EXPECT_FALSE(d.host.showing("question")) << "the second press answers it";
    EXPECT_FALSE(d.play.engine().quitRequested());
    EXPECT_EQ(d.host.count("alert"), 1) << "the answering press asks nothing again";
}

TEST(MainActivityTest, StoreLinksAreShownNotOpenedOnTheDesktop) {
    // Each case names the method by member pointer, so both links go through the same checks.
    struct Case {
        const char* name;
        void (MainActivity::*act)();
        std::string toast;
    } cases[] = {
        {"rate", &MainActivity::RateApp,
         "On a phone: the store page\nmarket://details?id=com.tarnwick.slidelock"},
        {"more apps", &MainActivity::MoreApps,
         "On a phone: the store page\nmarket://search?q=pub:Olverad"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh desktop for each case, so that the toast of the first cannot be read as that of
        // the second.
        Desktop d;
        (MainActivity::instance->*c.act)();
        EXPECT_EQ(d.toast(), c.toast);
        // The address may appear in the toast but must not be passed on to be opened.
        EXPECT_TRUE(d.play.engine().application().openedUrls.empty());
        EXPECT_TRUE(d.play.log().errors().empty());
    }
}

TEST(MainActivityTest, SharingSendsTheStorePageOfThePackage) {
    Desktop d;
    MainActivity::instance->ShareApp();
    ASSERT_EQ(d.host.count("openShareIntent"), 1);
    auto& args = d.host.calls.back().args;
    EXPECT_EQ(sl::HostActivity::asString(args[0]),
              " Get  https://play.google.com/store/apps/details?id=com.tarnwick.slidelock");
    EXPECT_EQ(sl::HostActivity::asString(args[1]), "Tarnwick");
    // Searching backwards from position 0 can match only at the start, so this tests the beginning
    // of the toast and leaves the rest open.
    EXPECT_EQ(d.toast().rfind("On a phone: the share sheet", 0), 0u);
}

TEST(MainActivityTest, TheScrollBarComesBackWhereItWasSaved) {
    Play play;
    // Stored before the scene loads, because the bar takes its position while the scene starts.
    play.engine().preferences().setFloat("scroll", 0.4f);
    play.loadText(R"({"objects": [
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "Bar", "components": [{"type": "RectTransform", "sizeDelta": [600, 40]},
                                         {"type": "Image"}, {"type": "Scrollbar"}]}]},
        {"name": "Main Activity", "components": [
          {"type": "MainActivity", "scrollBar": {"ref": "Canvas/Bar"}}]}]})");
    auto& bar = play.component<sl::Scrollbar>("Canvas/Bar");
    EXPECT_FLOAT_EQ(bar.value(), 0.4f);
    // Moves away from the restored 0.4, so that reading 0.75 back proves SaveScroll wrote the
    // bar's present position.
    bar.setValue(0.75f);
    MainActivity::instance->SaveScroll();
    EXPECT_FLOAT_EQ(play.engine().preferences().getFloat("scroll", 0), 0.75f);
}

}  // namespace
