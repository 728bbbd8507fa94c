// The firing controller on the real gun scenes, driven by pointer input at 64 frames a second.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bridges/AdsManager.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/audio/SoundSource.h"
#include "engine/platform/AdsSdk.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/store/Preferences.h"
#include "tests/gun/GunScene.h"

namespace gun_test {
namespace {

// Presses the trigger on loaded gun scenes and checks how many shots and clicks came, in which
// frames, and what they left in the controller's state and in the scene. The first tests cover the
// timer, the fire modes and the ways a press can fail to fire; then come ads, vibration and stored
// options, then the recoil and the guns with rules of their own, such as the pump and the
// cylinder. Many tests settle the scene before the first press, because nothing fires until the
// start delay has passed. Options needed from the first frame are stored in the preferences before
// the scene loads.
constexpr double kFps = 64;

struct Cadence {
    const char* gun;
    float delayedTimeMain;
};

void PrintTo(const Cadence& c, std::ostream* os) {
    *os << c.gun;
}

class AutomaticCadence : public ::testing::TestWithParam<Cadence> {};

// The first shot comes once the start delay of 0.7 s plus one interval has passed; after that
// the timer restarts at each shot, so a shot falls on the first frame past each interval.
TEST_P(AutomaticCadence, FirstShotAfterStartDelayThenOnePerInterval) {
    const Cadence c = GetParam();
    GunScene g(c.gun);
    ASSERT_EQ(g.shot().modeOfFire, 3);
    ASSERT_FLOAT_EQ(g.shot().delayedTime, c.delayedTimeMain);
    // Taken before the press and without settling the scene, because the start delay is measured
    // from the load.
    const long loaded = g.frame();
    g.p().press(g.trigger());
    std::vector<long> shots = g.shotFrames(1.6);
    g.p().release();
    ASSERT_GE(shots.size(), 3u);

    // Frames whose delta the timer had summed when the first shot was checked.
    double before = static_cast<double>(shots[0] - loaded) / kFps;
    // For the ak47 the sum must pass 0.8 s: 51 frames give 0.797 and 52 give 0.8125, so the 52nd
    // is the first that will do. The two checks pin the shot to that frame from both sides, the
    // second by taking one frame off; 1e-4 absorbs the rounding of the float sum.
    EXPECT_GT(before, 0.7 + c.delayedTimeMain - 1e-4);
    EXPECT_LE(before - 1 / kFps, 0.7 + c.delayedTimeMain + 1e-4);

    // The timer has to pass the interval and not just reach it, hence the whole frames plus one:
    // 0.10 s is 6.4 frames and gives 7, 0.06 s is 3.84 and gives 4.
    const long interval = static_cast<long>(std::floor(c.delayedTimeMain * kFps)) + 1;
    for (std::size_t i = 1; i < shots.size(); ++i)
        EXPECT_EQ(shots[i] - shots[i - 1], interval) << "between shots " << i - 1 << " and " << i;
    EXPECT_EQ(g.shot().countt, g.shot().Count - static_cast<int>(shots.size()));
}

INSTANTIATE_TEST_SUITE_P(Guns, AutomaticCadence,
                         ::testing::Values(Cadence{"ak47", 0.10f}, Cadence{"bush", 0.09f},
                                           Cadence{"master", 0.06f}, Cadence{"glock", 0.055f}),
                         [](const auto& info) { return std::string(info.param.gun); });

class SemiAutomatic : public ::testing::TestWithParam<const char*> {};

TEST_P(SemiAutomatic, HoldingFiresOnceAndTheNextShotNeedsANewPress) {
    GunScene g(GetParam());
    ASSERT_EQ(g.shot().modeOfFire, 2);
    g.settle();
    g.p().press(g.trigger());
    // An automatic would fire many times in 1.5 s. Here the first shot clears canFire while the
    // finger is still down, and it takes the release and the new press below to get another.
    g.p().advance(1.5);
    EXPECT_EQ(g.fired(), 1);
    EXPECT_FALSE(g.shot().canFire);
    g.p().release();
    g.p().hold(g.trigger(), 0.1);
    EXPECT_EQ(g.fired(), 2);
    EXPECT_EQ(g.clicks(), 0);
}

INSTANTIATE_TEST_SUITE_P(Guns, SemiAutomatic, ::testing::Values("dragunov", "sar", "p3"));

TEST(Shot, LockedModeClicksOnceAndReleasesTheTrigger) {
    GunScene g("ak47");
    g.settle();
    g.shot().modeOfFire = 1;
    // The press is answered in its own frame: the click sounds and canFire drops. Holding on for
    // another half second therefore adds neither a shot nor a click.
    g.p().press(g.trigger());
    EXPECT_EQ(g.clicks(), 1);
    EXPECT_FALSE(g.shot().canFire);
    g.p().advance(0.5);
    g.p().release();
    EXPECT_EQ(g.fired(), 0);
    EXPECT_EQ(g.clicks(), 1) << "the released trigger asks for nothing more";
    EXPECT_EQ(g.shot().countt, 30);
}

TEST(Shot, TheLastRoundIsFollowedByTheClickInTheSameFrameAndEmptiesTheGun) {
    GunScene g("ak47");
    g.settle();
    // Taken while the round is still shown, since a hidden object is not found by its path.
    sl::GameObject& round = g.p().object(g.tagged("bullet"));
    g.shot().countt = 1;
    // One frame does both: the shot takes the count from 1 to 0, then the trigger, still held,
    // meets an empty gun and clicks, which leaves canFire false.
    g.p().press(g.trigger());
    EXPECT_EQ(g.fired(), 1);
    EXPECT_EQ(g.clicks(), 1);
    EXPECT_FALSE(g.shot().canFire);
    EXPECT_EQ(g.shot().countt, 0);
    EXPECT_FALSE(g.shot().readyToFire);
    EXPECT_FALSE(round.activeSelf()) << "the chamber shows empty";
    EXPECT_TRUE(g.reloadPrompt());
    EXPECT_FALSE(g.fireButtonOn());
    g.p().advance(1);
    g.p().release();
    EXPECT_EQ(g.fired(), 1);
}

// The revolver reloads through its cylinder: it has no reload button to prompt with.
TEST(Shot, TheRevolverShowsNoReloadPromptWhenEmpty) {
    GunScene g("colt");
    g.settle();
    g.shot().countt = 1;
    g.p().tap(g.trigger());
    EXPECT_EQ(g.shot().countt, 0);
    EXPECT_EQ(sl::GameObject::find("Controls/Reload Button"), nullptr);
    EXPECT_FALSE(g.fireButtonOn());
}

// Stored before the scene loads, so the controller comes up with ammo already set and the toggle
// already shows it.
void unlimitedAmmo(sl::test::Play& p) {
    p.engine().preferences().setInt("ammunition", 1);
}

TEST(Shot, UnlimitedAmmunitionNeverLowersTheCount) {
    GunScene g("master", {}, unlimitedAmmo);
    EXPECT_TRUE(g.shot().ammo);
    EXPECT_TRUE(g.p().component<sl::Toggle>("Unlimited Toggle").isOn()) << "shown on its toggle";
    g.settle();
    // At 0.06 s the master fires every 4 frames, so 3 s, or 192 frames, give about 48 shots, well
    // over the 32 of a full count.
    g.p().hold(g.trigger(), 3.0);
    EXPECT_GT(g.fired(), 32) << "more shots than one magazine holds";
    EXPECT_EQ(g.shot().countt, 32);
    EXPECT_TRUE(g.shot().readyToFire);
}

class MagazineOutShot : public ::testing::TestWithParam<bool> {};

TEST_P(MagazineOutShot, FiresTheChamberedRoundAndEmptiesTheGun) {
    const bool unlimited = GetParam();
    GunScene g("dragunov", {}, unlimited ? unlimitedAmmo : nullptr);
    g.settle();
    sl::GameObject& round = g.p().object(g.tagged("bullet"));
    // With the magazine out, the chambered round is the only one left to fire. The shot brings the
    // count to 0 with unlimited ammunition too, an option that otherwise keeps the count
    // unchanged.
    g.shot().magOut = true;
    g.p().tap(g.trigger());
    EXPECT_EQ(g.fired(), 1);
    EXPECT_EQ(g.shot().countt, 0);
    EXPECT_FALSE(g.shot().readyToFire);
    EXPECT_TRUE(g.shot().isFired);
    EXPECT_FALSE(round.activeSelf());
    EXPECT_TRUE(g.reloadPrompt());
}

INSTANTIATE_TEST_SUITE_P(Options, MagazineOutShot, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Unlimited" : "Counted"; });

TEST(Shot, TheNotReadyClickPlaysOncePerSceneLoad) {
    GunScene g("ak47");
    g.settle();
    g.shot().readyToFire = false;
    g.p().tap(g.trigger());
    g.p().advance(0.3);
    // This second, longer press stays silent, because the not-ready click is already used up.
    // Loading a scene again gives it back, and since the tally runs on over the load, the total
    // below is 2 and not 1.
    g.p().hold(g.trigger(), 0.5);
    EXPECT_EQ(g.clicks(), 1);
    EXPECT_EQ(g.fired(), 0);

    g.p().load("ak47");
    g.settle();
    // Looked up afresh by its path, because the controller of the first scene is not the one that
    // is loaded now.
    g.p().component<Shot>("ak47 parts").readyToFire = false;
    g.p().tap(g.trigger());
    EXPECT_EQ(g.clicks(), 2) << "a new scene has its own not-ready click";
}

// An SDK whose interstitials are always loaded and count their shows.
class CountingAds : public sl::AdsSdk {
  public:
    // Holds a reference to the counter of the object that made it, so that CountingAds must
    // outlive each interstitial it hands out.
    class Interstitial : public sl::Ad {
      public:
        explicit Interstitial(int& shows) : shows_(shows) {}
        void load() override {}
        void show() override { ++shows_; }
        bool isLoaded() const override { return true; }
        void setOrientation(const std::string&) override {}
        void setCloseButton(bool) override {}

      private:
        int& shows_;
    };
    std::unique_ptr<sl::Ad> createInterstitial(const std::string&) override {
        return std::make_unique<Interstitial>(shows);
    }
    std::unique_ptr<sl::Ad> createRewardedVideo(const std::string&) override { return nullptr; }
    int shows = 0;
};

struct AdCase {
    bool devMode;
    std::vector<int> showsAfterEachEmptyMagazine;
};

void PrintTo(const AdCase& c, std::ostream* os) {
    *os << (c.devMode ? "developer mode" : "on the phone");
}

class InterstitialRule : public ::testing::TestWithParam<AdCase> {};

TEST_P(InterstitialRule, EverySecondEmptiedMagazineShowsOneOutsideDeveloperMode) {
    const AdCase c = GetParam();
    // Declared before play and therefore destroyed after it: the engine is given a pointer to this
    // object, and its interstitials refer to its counter.
    CountingAds ads;
    sl::test::PlayOptions options;
    options.devMode = c.devMode;
    sl::test::Play play(options);
    play.engine().setAds(&ads);
    play.load("dragunov");
    play.advance(1.5);
    Shot& shot = play.component<Shot>("dragunov parts");
    std::vector<int> shows;
    // Each pass resets what the previous shot left behind, a count of 0 and a gun that is not
    // ready, so one tap empties the gun again without a reload. On the phone the shows come with
    // the second and the fourth empty magazine; after the fifth, counterAd stands at 2 in both
    // modes.
    for (std::size_t i = 0; i < c.showsAfterEachEmptyMagazine.size(); ++i) {
        shot.countt = 1;
        shot.readyToFire = true;
        play.tap(play.engine().world().findWithTag("tr")->path());
        ASSERT_EQ(shot.countt, 0);
        shows.push_back(ads.shows);
        play.advance(0.5);
    }
    EXPECT_EQ(shows, c.showsAfterEachEmptyMagazine);
    EXPECT_EQ(shot.counterAd, 2) << "the counter runs in developer mode too";
}

INSTANTIATE_TEST_SUITE_P(Modes, InterstitialRule,
                         ::testing::Values(AdCase{false, {0, 1, 1, 2, 2}},
                                           AdCase{true, {0, 0, 0, 0, 0}}),
                         [](const auto& info) { return info.param.devMode ? "Dev" : "Phone"; });

struct VibrationCase {
    const char* name;
    bool devMode;
    int vibratePref;
    int expectedCalls;
};

void PrintTo(const VibrationCase& c, std::ostream* os) {
    *os << c.name;
}

class Vibration : public ::testing::TestWithParam<VibrationCase> {};

TEST_P(Vibration, EveryShotAsksTheHostWithVibrationOnOutsideDeveloperMode) {
    const VibrationCase c = GetParam();
    sl::test::PlayOptions options;
    options.devMode = c.devMode;
    sl::test::Play play(options);
    play.engine().preferences().setInt("vibrate", c.vibratePref);
    play.load("dragunov");
    play.advance(1.5);
    const std::string trigger = play.engine().world().findWithTag("tr")->path();
    play.tap(trigger);
    play.advance(0.5);
    play.tap(trigger);
    EXPECT_EQ(play.audio().count("fire"), 2);
    EXPECT_EQ(play.host().count("Vibrate"), c.expectedCalls);
    // Other host calls may be in the list, so they are skipped. The number of arguments is
    // asserted first, because args[0] must exist before it is read.
    for (auto& call : play.host().calls) {
        if (call.method != "Vibrate") continue;
        ASSERT_EQ(call.args.size(), 1u);
        EXPECT_EQ(sl::HostActivity::asInt(call.args[0]), 50);
    }
}

INSTANTIATE_TEST_SUITE_P(Options, Vibration,
                         ::testing::Values(VibrationCase{"On", false, 1, 2},
                                           VibrationCase{"Off", false, 0, 0},
                                           VibrationCase{"OnInDeveloperMode", true, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

void slowMotion(sl::test::Play& p) {
    p.engine().preferences().setFloat("slider", 2.5f);
}

TEST(Shot, SlowMotionStretchesTheIntervalAndLowersTheShot) {
    GunScene g("ak47", {}, slowMotion);
    Shot& shot = g.shot();
    // The factor of 2.5 multiplies the interval, 0.10 x 2.5 = 0.25 s, and divides the pitch and
    // the speed of the ejection, 1 / 2.5 = 0.4. The smoke has a speed of its own under the same
    // factor, 0.8.
    EXPECT_FLOAT_EQ(shot.sliderValue(), 2.5f);
    EXPECT_FLOAT_EQ(shot.delayedTime, 0.25f);
    g.settle();
    g.p().press(g.trigger());
    std::vector<long> shots = g.shotFrames(1.0);
    g.p().release();
    ASSERT_GE(shots.size(), 2u);
    EXPECT_EQ(shots[1] - shots[0], 17) << "0.25 s is 16 frames; the shot falls on the 17th";
    const auto& plays = g.p().audio().plays();
    for (auto& p : plays) {
        if (p.clip != "fire") continue;
        EXPECT_NEAR(p.pitch, 0.4f, 0.4f * 0.03f) << "the factor, within each shot's variation";
    }
    EXPECT_FLOAT_EQ(g.p().component<sl::ParticleEmitter>("smoke").playbackSpeed, 0.8f);
    EXPECT_FLOAT_EQ(g.p().component<sl::ParticleEmitter>(g.tagged("eject shell")).playbackSpeed,
                    0.4f);
}

TEST(Shot, AFreshInstallStartsTheSlowMotionSliderAtItsMinimum) {
    GunScene g("ak47");
    EXPECT_FLOAT_EQ(g.p().component<sl::Slider>("Slider UI").value(), 1.0f);
    EXPECT_FLOAT_EQ(g.shot().delayedTime, g.shot().delayedTimeMain);
}

TEST(Shot, SetTimeStoresTheFactorAndAppliesIt) {
    GunScene g("glock");
    g.p().component<sl::Slider>("Slider UI").setValue(2);
    // SetTime reads the slider, stores the value and applies it in one call: 0.055 x 2 = 0.11 s
    // for the interval and 1 / 2 = 0.5 for the pitch. No shot has been fired, so the pitch carries
    // no variation and can be compared directly.
    g.shot().SetTime();
    EXPECT_FLOAT_EQ(g.p().engine().preferences().getFloat("slider"), 2.0f);
    EXPECT_FLOAT_EQ(g.shot().delayedTime, 0.11f);
    EXPECT_FLOAT_EQ(g.p().component<sl::SoundSource>("sounds/fire").pitch, 0.5f);
}

TEST(Shot, OptionSettersCopyTheirToggleAndStoreIt) {
    GunScene g("ak47");
    auto& prefs = g.p().engine().preferences();
    EXPECT_TRUE(g.p().component<sl::Toggle>("Smoke Toggle").isOn()) << "smoke is on by default";
    g.p().component<sl::Toggle>("Smoke Toggle").setIsOn(false);
    g.shot().SetOptionSmoke();
    g.p().component<sl::Toggle>("Vibration Toggle").setIsOn(true);
    g.shot().SetOptionVibrate();
    g.p().component<sl::Toggle>("Unlimited Toggle").setIsOn(true);
    g.shot().SetOptionAmmo();
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(prefs.getInt("fx fog smoke and other", -1), 0);
    EXPECT_EQ(prefs.getInt("vibrate", -1), 1);
    EXPECT_EQ(prefs.getInt("ammunition", -1), 1);
    EXPECT_TRUE(g.shot().ammo);

    // One shot shows that the setters reach the running gun and not just the preferences: no
    // smoke, and one call to vibrate.
    g.settle();
    g.p().tap(g.trigger());
    EXPECT_EQ(g.p().component<sl::ParticleEmitter>("smoke").playCount(), 0);
    EXPECT_EQ(g.p().host().count("Vibrate"), 1);
}

TEST(Shot, ASuppressorQuietensTheShotAndHidesTheFlash) {
    GunScene g("glock");
    g.settle();
    g.shot().isSuppressor = true;
    g.p().tap(g.trigger());
    EXPECT_EQ(g.p().audio().count("fire silence"), 1);
    EXPECT_EQ(g.p().audio().count("fire"), 0);
    EXPECT_EQ(g.p().component<sl::ParticleEmitter>("flash").playCount(), 0);
}

// The recoil motion: back in half the usual time, the case out and the bullet head back in the
// frame after the part reached the rear, forward again, and home exactly on its rest place.
TEST(Shot, RecoilEjectsInTheFrameAfterTheRearAndComesHomeExactly) {
    GunScene g("ak47");
    g.settle();
    sl::Transform& bolt = g.p().object("ak47 parts/pivot/recoil/movable part").transform();
    const sl::Vec3 rest = bolt.localPosition();
    auto& shell = g.p().component<sl::ParticleEmitter>(g.tagged("eject shell"));
    auto& head = g.p().component<sl::SpriteRenderer>(g.tagged("bullet head"));
    const float rear = rest.x - g.shot().recoilValue;
    EXPECT_FLOAT_EQ(g.shot().recoilValue, 1.6f);

    g.p().press(g.trigger());
    ASSERT_EQ(g.fired(), 1);
    EXPECT_FALSE(head.enabled());
    EXPECT_TRUE(g.shot().isOptions);
    long reachedRear = -1, ejected = -1;
    for (int i = 0; i < 12 && ejected < 0; ++i) {
        // The position is read before the next frame runs, so reachedRear is the frame in which
        // the part stands at the rear, and the ejection must come exactly one later. Comparing
        // floats with == works because the motion ends on the target value itself. If the rear is
        // never seen, reachedRear stays -1 and the assertion after the loop stops the test.
        if (bolt.localPosition().x == rear && reachedRear < 0) reachedRear = g.frame();
        g.p().frames(1);
        if (shell.playCount() == 1) ejected = g.frame();
    }
    g.p().release();
    ASSERT_GT(reachedRear, 0);
    EXPECT_EQ(ejected, reachedRear + 1);
    EXPECT_TRUE(head.enabled());
    g.p().advance(0.2);
    EXPECT_EQ(bolt.localPosition().x, rest.x);
    EXPECT_EQ(bolt.localPosition(), rest);
    EXPECT_FALSE(g.shot().isOptions);
}

TEST(Shot, APistolsLastShotLocksTheSlideBackAndFreesTheGun) {
    GunScene g("glock");
    g.settle();
    const float rest = g.sliderT().localPosition().x;
    g.shot().countt = 1;
    g.p().tap(g.trigger());
    g.p().advance(0.3);
    // The slide stays back by the full recoil distance, while isOptions is already clear, so the
    // drag below finds the gun free.
    EXPECT_EQ(g.sliderT().localPosition().x, rest - g.shot().recoilValue);
    EXPECT_FALSE(g.shot().isOptions);
    EXPECT_TRUE(g.shot().pistol.uZadnjiPolozaj);

    // A fresh magazine and a pull of the locked slide make the gun ready again.
    g.shot().countt = 17;
    // Both flags are false, as after a magazine goes in on an empty chamber, so the pull has
    // nothing to eject. It starts from the locked place, and letting go after 0.5 units brings the
    // slide home and readies the gun.
    g.rep().firstTimeRep = false;
    g.rep().PrviReload = false;
    g.p().drag(g.slider(), -0.5f, 10);
    g.p().advance(0.3);
    EXPECT_EQ(g.sliderT().localPosition().x, rest);
    EXPECT_TRUE(g.shot().readyToFire);
    EXPECT_TRUE(g.fireButtonOn());
    g.p().tap(g.trigger());
    EXPECT_EQ(g.fired(), 2);
}

TEST(Shot, TheShotgunDoesNotCountItsShellAndNeedsThePumpAfterEachShot) {
    GunScene g("shotgun");
    g.settle();
    g.p().tap(g.trigger());
    EXPECT_EQ(g.fired(), 1);
    // The spent shell stays in the gun: the count remains 8 and isFired marks the shot. The first
    // tap on the pump opens it and brings the count to 7, the second closes it and makes the gun
    // ready, so a shot needs both.
    EXPECT_EQ(g.shot().countt, 8);
    EXPECT_FALSE(g.shot().readyToFire);
    EXPECT_TRUE(g.shot().isFired);
    EXPECT_FALSE(g.shot().isOptions) << "the shotgun is free at once";
    g.p().advance(0.7);
    g.p().tap(g.trigger());
    EXPECT_EQ(g.fired(), 1) << "not ready until pumped";

    g.p().tap(g.slider());
    g.p().advance(0.8);
    EXPECT_EQ(g.shot().countt, 7) << "opening the pump counts the spent shell";
    g.p().tap(g.slider());
    g.p().advance(0.8);
    EXPECT_TRUE(g.shot().readyToFire);
    g.p().tap(g.trigger());
    EXPECT_EQ(g.fired(), 2);
}

TEST(Shot, TheAr15DustCoverOpensOnTheFirstShot) {
    GunScene g("bush");
    auto& cover = g.p().component<sl::StateMachine>("cover");
    EXPECT_FALSE(cover.getBool("cover open"));
    g.settle();
    g.p().tap(g.trigger());
    EXPECT_TRUE(cover.getBool("cover open"));
    // The flag is set in the frame of the shot, and two more frames let the drawn cover follow it.
    // The pictures are reached through their parent's transform, since one of the two is hidden.
    g.p().frames(2);
    sl::Transform& art = g.p().object("bush parts/pivot/recoil/cover").transform();
    EXPECT_TRUE(art.find("opened")->gameObject().activeSelf());
    EXPECT_FALSE(art.find("closed")->gameObject().activeSelf());
}

TEST(Shot, ShotsPlayTheFireClipFlashAndSmoke) {
    GunScene g("dragunov");
    g.settle();
    g.p().tap(g.trigger());
    auto& clips = g.p().component<sl::ClipPlayer>("dragunov parts");
    ASSERT_FALSE(clips.history().empty());
    EXPECT_EQ(clips.history().back(), "dragunov fire");
    EXPECT_EQ(g.p().component<sl::ParticleEmitter>("flash").playCount(), 1);
    EXPECT_EQ(g.p().component<sl::ParticleEmitter>("smoke").playCount(), 1);
}

// The revolver: cocking turns the cylinder, the trigger fires the chamber under the hammer, a
// spent chamber clicks, and a tap on the open cylinder reloads every chamber.
class Revolver : public ::testing::Test {
  protected:
    // The order of these members matters: they are initialized as declared, and the list of rounds
    // below needs both the loaded scene and face.
    GunScene g{"colt"};
    const std::string hammer = "colt parts/pivot/recoil/movable part/parts/hammer";
    const std::string face = "colt parts/pivot/recoil/movable part/parts/pivot/cev pivot/burence";
    // The chamber rounds, taken while all are shown (hidden ones are not found by path).
    std::vector<sl::GameObject*> rounds = [this] {
        std::vector<sl::GameObject*> out;
        for (int i = 0; i < 6; ++i)
            out.push_back(&g.p().object(face + "/bullets/shell" + std::to_string(i) + "/head"));
        return out;
    }();
    bool live(int i) { return rounds[static_cast<std::size_t>(i)]->activeSelf(); }
    // Pulls the hammer 0.6 down in 10 steps, with no sideways motion.
    void cock() { g.p().drag(hammer, 0, 10, -0.6f); }
};

TEST_F(Revolver, CockingTurnsTheCylinderAndCountWrapsToChamberZero) {
    g.settle();
    // The cylinder turns before the shot, so the first cocked shot uses chamber 1 and chamber 0
    // comes last, as 6 % 6 = 0. After six passes each chamber has been fired once and the count is
    // 0.
    for (int i = 1; i <= 6; ++i) {
        cock();
        EXPECT_EQ(g.shot().curPosCount, i % 6);
        EXPECT_EQ(g.shot().hammerPos, 1);
        g.p().tap(g.trigger());
        g.p().advance(0.4);
        EXPECT_EQ(g.shot().hammerPos, 0) << "the hammer fell";
        EXPECT_FALSE(live(i % 6));
    }
    EXPECT_EQ(g.fired(), 6);
    EXPECT_EQ(g.shot().countt, 0);
}

TEST_F(Revolver, ASpentChamberUnderTheHammerDoesNotFire) {
    g.settle();
    g.p().tap(g.trigger());
    g.p().advance(0.4);
    ASSERT_EQ(g.fired(), 1);
    EXPECT_FALSE(live(0));
    // Without cocking in between the cylinder has not turned, so the spent chamber 0 is still
    // under the hammer. This tap gives the click, and the count stays at the 5 left by the first
    // shot.
    g.p().tap(g.trigger());
    g.p().advance(0.4);
    EXPECT_EQ(g.fired(), 1);
    EXPECT_EQ(g.clicks(), 1);
    EXPECT_EQ(g.shot().countt, 5);
}

// Closed, the face lies folded inside the window: a tap there opens the cylinder, never fills it.
TEST_F(Revolver, ATapOnTheClosedCylinderOpensItWithoutFillingIt) {
    g.settle();
    g.p().tap(g.trigger());
    g.p().advance(0.4);
    ASSERT_EQ(g.shot().countt, 5);
    g.p().tap(face);
    g.p().advance(0.4);
    // isOptions is the sign of an open cylinder here, the state the next test needs before a tap
    // on the face may fill it.
    EXPECT_TRUE(g.shot().isOptions) << "opened";
    EXPECT_EQ(g.shot().countt, 5) << "not filled";
    EXPECT_FALSE(live(0));
}

TEST_F(Revolver, TheOpenCylinderReloadsOnATapAndBlocksTheTriggerMeanwhile) {
    g.settle();
    g.p().tap(g.trigger());
    g.p().advance(0.4);
    g.p().tap("colt parts/pivot/recoil/movable part/parts/cylinder");
    g.p().advance(0.3);
    EXPECT_TRUE(g.shot().isOptions);
    // While the cylinder is open, cocking and then pulling the trigger must not get a shot off. A
    // single tap on the face then does the whole reload: the cases go out once, all six rounds are
    // shown again, the count returns to 6 and isOptions clears.
    cock();
    g.p().tap(g.trigger());
    EXPECT_EQ(g.fired(), 1) << "no shot with the cylinder open";
    g.p().tap(face);
    g.p().advance(0.3);
    EXPECT_FALSE(g.shot().isOptions);
    EXPECT_EQ(g.shot().countt, 6);
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(live(i));
    EXPECT_EQ(g.p()
                  .component<sl::ParticleEmitter>(
                      "colt parts/pivot/recoil/movable part/parts/pivot/cev pivot/eject cases")
                  .playCount(),
              1);
}

}  // namespace
}  // namespace gun_test
