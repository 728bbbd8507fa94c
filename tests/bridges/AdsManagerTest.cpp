// The advertising manager on the real scenes, with the desktop's ad network: when the
// interstitial shows, how rewarded videos report, and what survives scene loads.
#include <gtest/gtest.h>

#include "bridges/AdsManager.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/SimulatedAds.h"
#include "gun/Shot.h"
#include "tests/support/Play.h"

namespace {

using sl::test::Play;
using sl::test::PlayOptions;

// closeAd() also uses this path as the sign that an interstitial is on screen, so it has to match
// the overlay's object names.
constexpr const char* kCardClose = "Overlay Screens/Advertisement/Close";

struct Game {
    // The network is handed to the engine before the scene loads, so that the manager finds it
    // when it starts. The test then begins just after the first arrival at index 0, with the first
    // ads ready.
    explicit Game(PlayOptions o = {}, sl::SimulatedAds::Options a = {}) : ads(a), play(o) {
        play.engine().setAds(&ads);
        // No reward panels: the free-unlock panel would cover the list at every return.
        play.host().results["getReward"] = false;
        play.load("Main");
        play.advance(1.1);  // the first ads load
    }
    // The engine must not keep a pointer to the network while the game is torn down. The member
    // order helps: ads is declared before play and so outlives it.
    ~Game() { play.engine().setAds(nullptr); }

    AdsManager& manager() { return *AdsManager::instance(); }
    // To a gun and back to build index 0, closing an interstitial that shows on arrival.
    void roundTrip() {
        play.tap("Canvas/Guns/Ak47 Button");
        play.advance(0.5);
        play.tap("Controls/Back Button");
        play.advance(0.5);
        // Checked on each trip, because the counts in the tests mean nothing if the Back button
        // led elsewhere.
        EXPECT_EQ(sl::SceneManager::activeSceneIndex(), 0);
    }
    // Closes the interstitial if it shows; waits for the next one to load.
    void closeAd() {
        if (play.find(kCardClose)) play.tap(kCardClose);
        // The wait happens even when nothing was showing, so each round takes the same path and
        // the next ad has time to load.
        play.advance(1.1);
    }

    sl::SimulatedAds ads;
    Play play;
};

TEST(AdsManagerTest, TheSecondArrivalAtIndexZeroShowsThenEveryThird) {
    Game g;
    // The load in Game was arrival one. Arrival two brings the counter to 2, which shows the ad
    // and sets it to -1; arrivals three, four and five then count 0, 1, 2, so the fifth shows
    // again, and after it the eighth.
    EXPECT_EQ(g.manager().adCounterAdCore, 1);
    int expected[] = {1, 1, 1, 2, 2, 2, 3};  // after arrivals 2 to 8
    for (int shown : expected) {
        g.roundTrip();
        EXPECT_EQ(g.ads.shown("interstitial"), shown);
        g.closeAd();
    }
    EXPECT_TRUE(g.play.log().errors().empty());
}

TEST(AdsManagerTest, InTheEditorNothingShowsButTheCountersMove) {
    PlayOptions dev;
    dev.devMode = true;
    Game g(dev);
    g.roundTrip();
    EXPECT_EQ(g.ads.shown("interstitial"), 0);
    // Arrival two resets both counters to -1 just as if an ad had been shown, so the editor
    // follows the same rhythm as a real run.
    EXPECT_EQ(g.manager().adCounterAdCore, -1);
    EXPECT_EQ(g.manager().onBuildFinishCounter, -1);
    g.manager().ShowOnBuildFinish();
    // From -1 a finished build only counts up to 0, with no reset.
    EXPECT_EQ(g.manager().onBuildFinishCounter, 0);
}

TEST(AdsManagerTest, TheFirstFinishedBuildShowsThenEveryFourth) {
    Game g;
    g.play.tap("Canvas/Guns/Ak47 Button");
    g.play.advance(1.1);
    // Given a value other than -1, so that the check at the end proves the manager reset it.
    Shot::instance->counterAd = 1;
    // Calls one, five and nine show: after an ad the counter restarts low enough that three
    // finished builds pass without one.
    int expected[] = {1, 1, 1, 1, 2, 2, 2, 2, 3};
    for (int shown : expected) {
        g.manager().ShowOnBuildFinish();
        EXPECT_EQ(g.ads.shown("interstitial"), shown);
        g.closeAd();
    }
    // The ninth call has just shown an ad, so this reads the counters straight after a reset: a
    // build's ad also restarts the count of arrivals and the gun's own counter.
    EXPECT_EQ(Shot::instance->counterAd, -1);
    EXPECT_EQ(g.manager().adCounterAdCore, -1);
}

TEST(AdsManagerTest, TheSecondStartShowsOnlyAtTheCountOfTwo) {
    Game g;
    // The counter stands at 1 after the load in Game, so this first call must do nothing.
    g.manager().ShowAdCoreSecondStart();
    EXPECT_EQ(g.ads.shown("interstitial"), 0);
    g.manager().adCounterAdCore = 2;
    g.manager().ShowAdCoreSecondStart();
    EXPECT_EQ(g.ads.shown("interstitial"), 1);
    // Showing here resets both counters, so neither an arrival nor a finished build brings another
    // ad straight away.
    EXPECT_EQ(g.manager().adCounterAdCore, -1);
    EXPECT_EQ(g.manager().onBuildFinishCounter, -1);
}

TEST(AdsManagerTest, AClickedOrClosedInterstitialIsReplacedByAFreshOne) {
    // Both ways of leaving the card have to start a new load. A fresh game for each keeps the
    // counts apart.
    for (const char* button : {"Close", "Card"}) {
        SCOPED_TRACE(button);
        Game g;
        g.manager().ShowInterstitial();
        g.play.tap(std::string("Overlay Screens/Advertisement/") + button);
        // One frame is far shorter than the load, so the next call finds no ad ready and must not
        // show the old one again.
        g.play.frames(1);
        g.manager().ShowInterstitial();
        EXPECT_EQ(g.ads.shown("interstitial"), 1);  // the fresh one is still loading
        g.play.advance(1.1);
        g.manager().ShowInterstitial();
        EXPECT_EQ(g.ads.shown("interstitial"), 2);
    }
}

TEST(AdsManagerTest, AWatchedVideoRewardsWithTheFireSoundAndAToast) {
    Game g;
    g.play.tap("Canvas/Guns/Ak47 Button");
    g.play.advance(1.1);
    ASSERT_TRUE(g.manager().CheckIfAdIsLoaded());
    std::vector<bool> results;
    AdsManager::ShowVideoAds([&](bool ok) { results.push_back(ok); });
    // Counted after the video has started, so that only the sound played by the reward makes the
    // difference of one.
    int fired = g.play.audio().count("fire");
    g.play.advance(5.05);  // the video's five seconds
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(g.play.audio().count("fire"), fired + 1);
    ASSERT_EQ(g.play.host().count("makeToast"), 1);
    EXPECT_EQ(sl::HostActivity::asString(g.play.host().calls.back().args[0]),
              "Item Successfully Unlocked");
    // A video is used up by being shown, so the manager reports none until the reload is done.
    EXPECT_FALSE(g.manager().CheckIfAdIsLoaded());
    g.play.advance(1.1);  // loaded again after its close
    EXPECT_TRUE(g.manager().CheckIfAdIsLoaded());
}

TEST(AdsManagerTest, AVideoClosedEarlyOrNotLoadedRewardsNothing) {
    Game g;
    std::vector<bool> results;
    auto note = [&](bool ok) { results.push_back(ok); };
    AdsManager::ShowVideoAds(note);
    g.play.tap("Overlay Screens/Advertisement Video/Close");
    // Shown once, so not loaded until its reload is done.
    AdsManager::ShowVideoAds(note);
    AdsManager::ShowVideoAdsMainActivity("shop", note);
    // Three requests bring two answers, both false. The six seconds that follow are longer than a
    // whole video and show that no late answer or toast comes.
    EXPECT_EQ(results, (std::vector<bool>{false, false}));
    g.play.advance(6);
    EXPECT_EQ(results.size(), 2u);
    EXPECT_EQ(g.play.host().count("makeToast"), 0);
}

TEST(AdsManagerTest, BothReceiversHearAVideoAndNeitherIsCleared) {
    Game g;
    int first = 0, main = 0;
    // This receiver stays registered after its video and hears the next one as well, hence 2 at
    // the end against 1 for the later receiver. A callback passed here must be ready to run more
    // than once.
    AdsManager::ShowVideoAds([&](bool) { ++first; });
    g.play.advance(6);
    AdsManager::ShowVideoAdsMainActivity("", [&](bool) { ++main; });
    g.play.advance(6);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(main, 1);
}

TEST(AdsManagerTest, AVideoEndingAfterItsSceneWasLeftCallsNothingThatIsGone) {
    Game g;
    int granted = 0;
    AdsManager::ShowVideoAds([&](bool) { ++granted; });
    // The scene is left while the video is still running. The six seconds let it end in the new
    // scene, where the old receiver must not be called and no error may be logged.
    sl::SceneManager::load("ak47");
    g.play.advance(6);
    EXPECT_EQ(granted, 0);
    EXPECT_TRUE(g.play.log().errors().empty());
}

TEST(AdsManagerTest, AFailingVideoIsAskedAgainEveryTenSeconds) {
    Game g({}, {1, true, 5});
    // With the 1.1 seconds spent in Game this makes 26.1, past the third request and short of a
    // fourth at 30.
    g.play.advance(25);
    EXPECT_FALSE(g.manager().CheckIfAdIsLoaded());
    int failures = 0;
    for (auto& line : g.play.log().lines())
        if (line.text == "ads: the video \"slidelock-rewarded\" failed to load") ++failures;
    EXPECT_EQ(failures, 3);  // at 0, 10 and 20 s
    std::vector<bool> results;
    AdsManager::ShowVideoAds([&](bool ok) { results.push_back(ok); });
    // With no video loaded the refusal comes at once, within the call, and nothing is put on
    // screen.
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_FALSE(g.ads.showing());
}

TEST(AdsManagerTest, OneManagerLivesAcrossScenes) {
    Game g;
    AdsManager* first = AdsManager::instance();
    EXPECT_TRUE(first->inilized());
    // Returning to the list loads a scene that could bring a second manager; the first must remain
    // the instance.
    g.roundTrip();
    EXPECT_EQ(AdsManager::instance(), first);
    int managers = 0;
    // Destroyed objects can still be in the list, so they are skipped before counting.
    for (auto& o : g.play.engine().world().keptScene().objects())
        if (!o->destroyed() && o->getComponent<AdsManager>()) ++managers;
    EXPECT_EQ(managers, 1);
    EXPECT_EQ(g.play.find("Bridges/Ads Manager"), nullptr);
}

}  // namespace

namespace {

// Goes through the real buttons from a gun opened directly, without Game and without touching a
// counter, so the starting values alone must let the first finished build show an ad. The network
// is declared before the game and detached at the end, as Game does it.
TEST(AdsManagerTest, TheFirstBuildFinishedInAGunShowsTheInterstitial) {
    sl::SimulatedAds ads;
    sl::test::Play play;
    play.engine().setAds(&ads);
    play.load("ak47");
    play.advance(1.1);
    play.tap("Build Button");
    play.advance(0.5);
    play.tap("Build Controller/Build Panel/Finish Button");
    play.advance(0.1);
    EXPECT_EQ(ads.shown("interstitial"), 1);
    EXPECT_EQ(Shot::instance->counterAd, -1);
    play.engine().setAds(nullptr);
}

}  // namespace
