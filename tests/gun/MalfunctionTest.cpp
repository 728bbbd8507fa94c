// Malfunctions on the nine guns, worked as a player works them: each kind a gun can have shows,
// blocks firing, is not cleared by a wrong step, is cleared by its drill, and leaves the round
// count true. With the option off nothing ever fails.
#include "gun/Malfunction.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "engine/render/DrawList.h"
#include "engine/runtime/DrawFrame.h"
#include "engine/store/Preferences.h"
#include "engine/ui/Widgets.h"
#include "gun/FirstUseHint.h"
#include "gun/Reload.h"
#include "tests/gun/ActionScene.h"

namespace gun_test {
namespace {

// Every gesture here goes through the on-screen controls and then lets time pass, except `cock`,
// which returns at once, so a read after a step sees its finished result. `jam()` looks the
// component up on each call, so it stays valid after a scene is loaded again, where a kept
// reference would not.
struct Jammed : ActionScene {
    using ActionScene::ActionScene;
    Malfunction& jam() { return p().component<Malfunction>("Malfunction"); }
    std::string hint() { return p().component<sl::Text>("Controls/Fire Hint").text; }
    std::string counter() { return p().component<sl::Text>("Controls/Round Counter").text; }
    void fire() {
        p().tap(trigger());
        p().advance(0.5);
    }
    void rack() {
        p().drag(slider(), -2.5f, 5);
        p().advance(0.5);
    }
    // A tap while the pump still moves is ignored, and one motion takes 0.6 s, so the wait after
    // the first tap is what lets the second one close the pump.
    void pump() {
        p().tap(slider());
        p().advance(0.6);
        p().tap(slider());
        p().advance(0.6);
    }
    void cock() { p().drag(slider(), 0, 10, -0.6f); }
    void tapMagazine() {
        p().tap(tagged("magazin"));
        p().advance(0.9);
    }
};

// One row of the table behind `Jams`. The steps are plain function pointers, so a row can name a
// shared drill or leave an optional step null.
struct JamCase {
    const char* gun;
    const char* kind;
    // Shown in the reason line until the drill begins.
    const char* reason;
    // What shows the jam after the failed shot, where the shot alone does not (the pump).
    void (*reveal)(Jammed&);
    // A wrong step: the jam stays.
    void (*wrongStep)(Jammed&);
    // Called without a null check, unlike `reveal` and `wrongStep`, so each row must supply it.
    void (*clear)(Jammed&);
    // How far the count falls from before the failed shot to after the next one: a dud or a
    // stripped round is a round lost, a stovepipe's case a round spent, and the pump counts a
    // shell out when it throws it out.
    int countFalls;
};

// The reason lines and the counter are compared with English words, so the language is fixed
// rather than left to the default.
void inEnglish(sl::test::Play& play) {
    play.engine().preferences().setString("lang", "en");
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// `JamCase`.
void PrintTo(const JamCase& c, std::ostream* os) {
    *os << c.gun << " " << c.kind;
}

// The case tables hold `void (*)(Jammed&)`, which a member function does not convert to, hence
// these free wrappers.
void rack(Jammed& g) {
    g.rack();
}
void pump(Jammed& g) {
    g.pump();
}
void cockAgain(Jammed& g) {
    g.cock();
}
// The order matters: racking alone is the wrong step listed for a failure to feed, and the jam
// survives it.
void tapThenRack(Jammed& g) {
    g.tapMagazine();
    g.rack();
}
// The longest drill: lock back, magazine out, rack twice, magazine in, rack once more. It checks
// the state between steps, so a failure points to the step that went wrong. It expects to start
// with the magazine in, and it ends that way, because each magazine tap toggles `magOut`.
void doubleFeedDrill(Jammed& g) {
    g.rack();  // pulled to the rear, the action stays there
    EXPECT_EQ(g.jam().step, 1);
    EXPECT_LT(g.sliderX(), g.rest()) << "held back";
    g.tapMagazine();
    EXPECT_TRUE(g.shot().magOut);
    // Both racks happen while the magazine is out; the next magazine tap puts it back.
    g.rack();
    g.rack();
    g.tapMagazine();
    EXPECT_FALSE(g.shot().magOut);
    g.rack();
}
// Trying the magazine before locking back must change nothing but the hint. The drill that follows
// still expects its first rack to bring `step` to 1.
void magazineFirst(Jammed& g) {
    g.tapMagazine();
    EXPECT_FALSE(g.shot().magOut) << "held by the jammed rounds";
    EXPECT_EQ(g.hint(), "Lock the action back first");
}
void fireAgain(Jammed& g) {
    g.fire();
}

// The fixture holds no gun, since the scene to load comes from the parameter and each test builds
// its own `Jammed`.
class Jams : public ::testing::TestWithParam<JamCase> {};

TEST_P(Jams, ShowBlockFiringAndClearOnlyByTheirDrill) {
    const JamCase c = GetParam();
    Jammed g(c.gun, inEnglish);
    g.settle();
    std::string error;
    // An assertion rather than an expectation: if the gun refused the jam, the next shot would be
    // an ordinary one and the later checks would mean nothing.
    ASSERT_TRUE(g.jam().jamNextShot(c.kind, error)) << error;
    const int before = g.shot().countt;
    g.fire();
    // A short stroke shows only once the pump is worked, so its row pumps here before the kind is
    // read.
    if (c.reveal) c.reveal(g);
    EXPECT_EQ(g.jam().kind, c.kind);
    EXPECT_EQ(g.hint(), c.reason);
    EXPECT_FALSE(g.shot().readyToFire);
    EXPECT_NE(g.counter().find("jam"), std::string::npos) << g.counter();
    // Taken after the jam shows, so the test does not depend on whether the failing shot itself
    // counted as fired. Later checks compare against this number.
    const int firedAtJam = g.fired();

    g.fire();
    EXPECT_EQ(g.fired(), firedAtJam) << "a jammed gun does not fire";
    if (c.wrongStep) {
        c.wrongStep(g);
        EXPECT_EQ(g.jam().kind, c.kind) << "a wrong step does not clear it";
        EXPECT_EQ(g.fired(), firedAtJam);
    }
    c.clear(g);
    EXPECT_EQ(g.jam().kind, "none");
    EXPECT_EQ(g.hint(), "");
    // The shot after the drill is the real proof of clearing, and it also belongs to the count
    // checked below.
    g.fire();
    EXPECT_EQ(g.fired(), firedAtJam + 1) << "cleared, it fires";
    // A dud cleared by a rack must turn 20 rounds into 18: the dud and the good shot. The double
    // feed's 4 would leave 16, two fewer for the stripped rounds. On the shotgun firing counts
    // nothing, so 8 shells become 7 when the dud is pumped out and stay 7 after the next shot.
    EXPECT_EQ(before - g.shot().countt, c.countFalls);
}

// A dud is a round lost; a stovepipe's case is spent; a double feed strips two rounds.
const JamCase kMagazineJams[] = {
    {"", "dud", "Dud — rack", nullptr, fireAgain, rack, 2},
    {"", "stovepipe", "Stovepipe — rack", nullptr, fireAgain, rack, 2},
    {"", "failure-to-feed", "Failure to feed — tap mag", nullptr, rack, tapThenRack, 2},
    {"", "double-feed", "Double feed — lock back", nullptr, magazineFirst, doubleFeedDrill, 4},
};

// Seven magazine guns with four kinds each give 28 cases, and the shotgun's two and the colt's one
// make 31.
std::vector<JamCase> allCases() {
    std::vector<JamCase> out;
    for (const char* gun : {"ak47", "bush", "master", "dragunov", "glock", "sar", "p3"})
        for (JamCase c : kMagazineJams) {
            // The loop variable is a copy, so the shared row keeps its blank gun and can be used
            // for the next one.
            c.gun = gun;
            out.push_back(c);
        }
    out.push_back({"shotgun", "dud", "Dud — pump", nullptr, fireAgain, pump, 1});
    // Two full pumps happen in this case, one to reveal the jam and one to clear it, yet the count
    // may fall by only 1 in total.
    out.push_back(
        {"shotgun", "short-stroke", "Short stroke — pump fully", pump, fireAgain, pump, 1});
    // The drill here is the cocking drag. A trigger tap on its own is listed as the wrong step and
    // must leave the jam in place.
    out.push_back({"colt", "dud", "Dud — pull again", nullptr, fireAgain, cockAgain, 2});
    return out;
}

// GoogleTest accepts only letters, digits and underscores in these names, so `ak47` with
// `failure-to-feed` becomes `ak47_failure_to_feed`. Names must also be unique, which holds while
// no gun lists a kind twice.
INSTANTIATE_TEST_SUITE_P(GunsByKind, Jams, ::testing::ValuesIn(allCases()), [](const auto& info) {
    std::string name = std::string(info.param.gun) + "_" + info.param.kind;
    for (char& ch : name)
        if (ch == '-') ch = '_';
    return name;
});

// The long runs wait for the shot counter to reach a total, so the ammunition must not run out
// before then.
void unlimitedEnglish(sl::test::Play& play) {
    inEnglish(play);
    play.engine().preferences().setInt("ammunition", 1);
}

void malfunctionsOn(sl::test::Play& play) {
    unlimitedEnglish(play);
    play.engine().preferences().setInt("malfunctions", 1);
}

// The drill for whatever jam the gun has, as the reason line tells it.
void clearAnyJam(Jammed& g) {
    // Anything but the two named kinds gets a single rack, which suits the dud and stovepipe of a
    // magazine gun. The pump and the cocking drag have no branch, so this is for magazine guns
    // only.
    const std::string kind = g.jam().kind;
    if (kind == "failure-to-feed")
        tapThenRack(g);
    else if (kind == "double-feed")
        doubleFeedDrill(g);
    else
        g.rack();
}

// The trigger stays held for the whole run and the loop watches the shot counter instead of the
// clock. A 10 s step can run past 10,000, so the final check compares fired rounds with the actual
// number of shots.
TEST(Malfunctions, WithTheOptionOffNothingFailsOverTenThousandShots) {
    Jammed g("master", unlimitedEnglish);
    g.settle();
    ASSERT_FALSE(g.jam().enabled);
    g.p().press(g.trigger());
    while (g.jam().shots < 10'000) {
        g.p().advance(10);
        ASSERT_EQ(g.jam().kind, "none") << "after " << g.jam().shots << " shots";
    }
    g.p().release();
    EXPECT_EQ(g.fired(), g.jam().shots) << "every round went off";
}

TEST(Malfunctions, WithTheOptionOnOneComesAboutOnceInTheGunsRate) {
    Jammed g("master", malfunctionsOn);
    g.settle();
    ASSERT_TRUE(g.jam().enabled);
    // The bounds below are worked from this rate, so a changed rate stops the test here instead of
    // failing as bad luck.
    ASSERT_EQ(g.jam().oneIn, 35) << "the roster's rate";
    int jams = 0;
    while (g.jam().shots < 1400) {
        g.p().hold(g.trigger(), 1);
        // A jam blocks firing, so one hold can meet at most one jam and counting once per pass is
        // exact. The jam must be cleared before the next pass, or the shot counter would stop and
        // the loop would not end.
        if (g.jam().kind == "none") continue;
        ++jams;
        clearAnyJam(g);
        ASSERT_EQ(g.jam().kind, "none") << "cleared";
    }
    // The SMG fails once in 35: about 40 in 1400 rounds.
    EXPECT_GT(jams, 20);
    // If shots fail independently at 1 in 35, the spread over 1400 is about 6, so 20 and 60 lie
    // roughly three spreads either side of 40.
    EXPECT_LT(jams, 60);
    const sl::Preferences& prefs = g.p().engine().preferences();
    EXPECT_EQ(prefs.getInt("malfunction master met"), jams);
    EXPECT_EQ(prefs.getInt("malfunction master cleared"), jams);
    // Allows the saved rounds to differ from the shot counter by one round per jam: with 40 jams,
    // at least 1360 must be recorded.
    EXPECT_GE(prefs.getInt("malfunction master rounds"), 1400 - jams);
}

TEST(Malfunctions, TheOptionIsRememberedAndItsTextFollowsTheLanguage) {
    {
        Jammed g("glock",
                 [](sl::test::Play& p) { p.engine().preferences().setString("lang", "zh"); });
        g.p().tap("Controls/Options Button");
        g.p().advance(1);
        g.p().tap("Controls/Canvas new/Menu Panel/Malfunctions Toggle");
        EXPECT_TRUE(g.jam().enabled);
        EXPECT_EQ(g.p().engine().preferences().getInt("malfunctions"), 1);
        EXPECT_EQ(
            g.p()
                .component<sl::Text>("Controls/Canvas new/Menu Panel/Malfunctions Toggle/Label")
                .text,
            "故障");
        g.p().tap("Controls/Canvas new/Menu Panel/Close Button");
        g.p().advance(1);
        // Loading the scene again builds the gun anew, so both the component and the menu toggle
        // have to take their state from the saved preference.
        g.p().load("glock");
        EXPECT_TRUE(g.jam().enabled) << "remembered";
        EXPECT_TRUE(g.p()
                        .component<sl::Toggle>("Controls/Canvas new/Menu Panel/Malfunctions Toggle")
                        .isOn());
        std::string error;
        ASSERT_TRUE(g.jam().jamNextShot("stovepipe", error));
        g.settle();
        g.fire();
        EXPECT_EQ(g.hint(), "卡壳 — 拉栓");
    }
}

// A jam's steps are taught separately from ordinary handling: the arrow must point to the rack
// even though the plain rack is marked learnt. It follows the drill from magazine to rack, goes
// out when the jam clears, and stays out for a second jam of the same kind.
TEST(Malfunctions, TheHintArrowShowsEachKindsNextControlOnce) {
    Jammed g("glock", inEnglish);
    g.settle();
    // The rack is learnt already; a jam's rack is a lesson of its own.
    g.p().engine().preferences().setInt("hint glock rack", 1);
    std::string error;
    ASSERT_TRUE(g.jam().jamNextShot("failure-to-feed", error));
    g.fire();
    FirstUseHint& hint = g.p().component<FirstUseHint>("Controls/Hint");
    EXPECT_EQ(hint.nextAction(), "reload") << "the magazine is tapped first";
    EXPECT_TRUE(g.p().component<sl::Image>("Controls/Hint").enabled());
    g.tapMagazine();
    EXPECT_EQ(hint.nextAction(), "rack");
    EXPECT_TRUE(g.p().component<sl::Image>("Controls/Hint").enabled());
    g.rack();
    EXPECT_FALSE(g.p().component<sl::Image>("Controls/Hint").enabled());
    ASSERT_TRUE(g.jam().jamNextShot("failure-to-feed", error));
    g.fire();
    EXPECT_FALSE(g.p().component<sl::Image>("Controls/Hint").enabled()) << "learnt";
}

TEST(Malfunctions, StatisticsOutliveARestart) {
    // Declared outside the inner block so the directory outlives the first `Play` and the second
    // one can read what it saved.
    sl::test::TempDir data;
    sl::test::PlayOptions options;
    options.dataDir = data.path() / "files";
    float best = 0;
    {
        sl::test::Play p(options);
        p.engine().preferences().setInt("malfunctions", 1);
        p.load("glock");
        Malfunction& jam = p.component<Malfunction>("Malfunction");
        std::string error;
        ASSERT_TRUE(jam.jamNextShot("stovepipe", error));
        p.advance(1.5);
        const std::string trigger = p.engine().world().findWithTag("tr")->path();
        p.tap(trigger);
        p.advance(1);
        p.drag(p.engine().world().findWithTag("slider")->path(), -2.5f, 5);
        p.advance(0.5);
        p.tap(trigger);
        p.advance(0.5);
        // The -1 default makes a missing entry fail the lower bound. The waits between the failing
        // tap and the next one add up to 1.5 s, and the drag adds a little more.
        best = p.engine().preferences().getFloat("malfunction glock best stovepipe", -1);
        EXPECT_GT(best, 1.0f) << "from the failure to the next shot";
        EXPECT_LT(best, 2.5f);
    }
    sl::test::Play again(options);
    const sl::Preferences& prefs = again.engine().preferences();
    // Two rounds: the one that failed and the one fired after clearing.
    EXPECT_EQ(prefs.getInt("malfunction glock rounds"), 2);
    EXPECT_EQ(prefs.getInt("malfunction glock met"), 1);
    EXPECT_EQ(prefs.getInt("malfunction glock cleared"), 1);
    EXPECT_FLOAT_EQ(prefs.getFloat("malfunction glock best stovepipe"), best);
    // The options menu's foot shows them.
    again.engine().preferences().setString("lang", "en");
    again.load("glock");
    again.tap("Controls/Options Button");
    again.advance(1);
    char line[96];
    // The time is measured and not fixed, so the expected line is formatted from the saved value,
    // to the two decimals the menu shows.
    std::snprintf(line, sizeof line,
                  "Rounds 2   Malfunctions 1   Cleared 1   Best stovepipe %.2f s",
                  static_cast<double>(best));
    EXPECT_EQ(again.component<sl::Text>("Controls/Canvas new/Menu Panel/Malfunction Stats").text,
              line);
}

struct DrillCase {
    // Must be a number in text form, because the unlocking test passes it to `std::stoi` to work
    // out the next drill.
    const char* scene;
    const char* kind;
    void (*clear)(Jammed&);
};

// Test names show the case, not its bytes.
void PrintTo(const DrillCase& c, std::ostream* os) {
    *os << c.scene << " " << c.kind;
}

class Drills : public ::testing::TestWithParam<DrillCase> {};

// No jam is requested here: the drill scene itself lets the first shot go off and fails the
// second.
TEST_P(Drills, FailAgainAndAgainAndTimeEachClearingAgainstTheBest) {
    const DrillCase c = GetParam();
    Jammed g(c.scene, inEnglish);
    g.settle();
    EXPECT_EQ(g.p().component<sl::Text>("Drill/Timer").text, "") << "nothing timed yet";
    g.fire();
    EXPECT_EQ(g.jam().kind, "none") << "the first shot goes off";
    // The shotgun has to be pumped after the good shot before it can fire again; the pump after
    // the second shot is the one that reveals the short stroke.
    if (std::string(c.kind) == "short-stroke") g.pump();
    g.fire();
    if (std::string(c.kind) == "short-stroke") g.pump();
    ASSERT_EQ(g.jam().kind, c.kind);
    c.clear(g);
    g.fire();
    // The clearing is checked only after another shot, since the time runs from the failure to
    // that shot. `fire()` alone waits 0.5 s after the failing tap, which gives the lower bound
    // below.
    ASSERT_EQ(g.jam().clearings, 1);
    EXPECT_GT(g.jam().lastClearing, 0.5f) << "from the failure to the next shot";
    g.p().frames(1);
    const std::string timer = g.p().component<sl::Text>("Drill/Timer").text;
    EXPECT_NE(timer.find("Last"), std::string::npos) << timer;
    EXPECT_NE(timer.find("Best"), std::string::npos) << timer;
}

// What a label draws in a frame and what it only readies, as the renderer is asked for them.
struct FrameTexts {
    std::set<std::string> drawn, readied;
};

// Builds the frame's draw list without showing it and sorts its text commands by kind. The sets
// hold their own strings, so the result does not depend on the local list.
FrameTexts textsOf(sl::test::Play& play) {
    sl::DrawList list;
    sl::buildDrawList(play.engine(), list);
    FrameTexts out;
    for (const sl::DrawCommand& c : list.commands) {
        if (c.kind == sl::DrawCommand::Kind::Text) out.drawn.emplace(c.text);
        if (c.kind == sl::DrawCommand::Kind::PrepareText) out.readied.emplace(c.text);
    }
    return out;
}

TEST_P(Drills, TheJamsLinesAreReadiedBeforeTheShotThatJams) {
    const DrillCase c = GetParam();
    Jammed g(c.scene, inEnglish);
    g.settle();
    g.fire();
    if (std::string(c.kind) == "short-stroke") g.pump();
    // This snapshot has to come before the failing shot. The reason line is known only after the
    // jam, and is then looked up in what was readied here.
    const FrameTexts before = textsOf(g.p());
    g.fire();
    if (std::string(c.kind) == "short-stroke") g.pump();
    ASSERT_EQ(g.jam().kind, c.kind);
    const FrameTexts jammed = textsOf(g.p());
    EXPECT_TRUE(jammed.drawn.count(g.hint())) << g.hint();
    EXPECT_TRUE(before.readied.count(g.hint())) << "the reason line \"" << g.hint() << "\"";
    EXPECT_TRUE(jammed.readied.empty()) << "nothing more to ready while the jam holds";
}

// The line under the title counts the clearings toward five; the fifth says the drill is done
// and opens the next drill (the last opens none).
TEST_P(Drills, CountTheClearingsAndTheFifthOpensTheNextDrill) {
    const DrillCase c = GetParam();
    // With unlimited ammunition on, as a player drilling long would have it.
    Jammed g(c.scene, [](sl::test::Play& play) {
        inEnglish(play);
        play.engine().preferences().setInt("ammunition", 1);
    });
    g.settle();
    auto line = [&] { return std::string(g.p().component<sl::Text>("Drill/Goal").shownText()); };
    auto count = [&] { return g.p().component<sl::Text>("Drill/Goal Count").text; };
    EXPECT_EQ(line(), "Malfunctions cleared");
    EXPECT_EQ(count(), "0/5");
    const bool pumped = std::string(c.kind) == "short-stroke";
    // The limit of 60 shots ends the loop if clearings stop counting, and the assertion after it
    // then reports the shortfall.
    for (int shot = 0; shot < 60 && g.jam().clearings < 5; ++shot) {
        g.fire();
        if (pumped) g.pump();
        // Skipped once the fifth clearing is in, because the count label then shows the next
        // drill's number in place of a fraction.
        if (g.jam().clearings < 5) {
            EXPECT_EQ(count(), std::to_string(g.jam().clearings) + "/5");
        }
        if (g.jam().kind != "none") c.clear(g);
    }
    ASSERT_EQ(g.jam().clearings, 5);
    g.p().frames(1);
    // Drill 4 must open 5, and drill 7 must open 8. Drill 8 gives 9, which is past the last, so it
    // takes the other branch with an empty count.
    const int next = std::stoi(c.scene) + 1;
    const int open = g.p().engine().preferences().getInt("UnlockLevel");
    if (next <= 8) {
        EXPECT_EQ(line(), "Done! Unlocked drill");
        EXPECT_EQ(count(), std::to_string(next));
        EXPECT_EQ(open, next);
    } else {
        EXPECT_EQ(line(), "Done!");
        EXPECT_EQ(count(), "");
        EXPECT_LT(open, 8) << "nothing comes after the last drill";
    }
    // One more shot after completion must not restart the count or change the line.
    g.fire();
    EXPECT_EQ(line(), next <= 8 ? "Done! Unlocked drill" : "Done!") << "it stays done";
}

TEST(Drills, TheBestTimeOutlivesARestart) {
    sl::test::TempDir data;
    sl::test::PlayOptions options;
    options.dataDir = data.path() / "files";
    float best = 0;
    {
        sl::test::Play p(options);
        p.engine().preferences().setString("lang", "en");
        p.load("5");
        p.advance(1.5);
        const std::string trigger = p.engine().world().findWithTag("tr")->path();
        // The first tap is the good shot and the second is the one that jams.
        for (int i = 0; i < 2; ++i) {
            p.tap(trigger);
            p.advance(0.5);
        }
        ASSERT_EQ(p.component<Malfunction>("Malfunction").kind, "stovepipe");
        p.drag(p.engine().world().findWithTag("slider")->path(), -2.5f, 5);
        p.advance(0.5);
        p.tap(trigger);
        p.advance(0.5);
        best = p.engine().preferences().getFloat("drill best 5", -1);
        ASSERT_GT(best, 0);
    }
    sl::test::Play again(options);
    again.engine().preferences().setString("lang", "en");
    again.load("5");
    again.frames(2);
    EXPECT_FLOAT_EQ(again.engine().preferences().getFloat("drill best 5", -1), best);
    char shown[32];
    std::snprintf(shown, sizeof shown, "Best %.2f s", static_cast<double>(best));
    // An exact match, so a new session shows the best time alone, with no "Last" part until
    // something is cleared in it.
    EXPECT_EQ(again.component<sl::Text>("Drill/Timer").text, shown);
}

INSTANTIATE_TEST_SUITE_P(Kinds, Drills,
                         ::testing::Values(DrillCase{"4", "dud", rack},
                                           DrillCase{"5", "stovepipe", rack},
                                           DrillCase{"6", "failure-to-feed", tapThenRack},
                                           DrillCase{"7", "double-feed", doubleFeedDrill},
                                           DrillCase{"8", "short-stroke", pump}),
                         [](const auto& info) { return std::string("drill") + info.param.scene; });

struct ScriptCase {
    const char* name;
    const char* script;
    const char* error;  // a part of the failure
};

// Test names show the case, not its bytes.
void PrintTo(const ScriptCase& c, std::ostream* os) {
    *os << c.name;
}

class JamVerb : public ::testing::TestWithParam<ScriptCase> {};

// The script must fail as a whole, and its error must contain the given words; only a part is
// matched, so other text around it is free to change.
TEST_P(JamVerb, RefusesWhatTheGunCannotHave) {
    const ScriptCase c = GetParam();
    sl::test::Play p;
    std::string error;
    EXPECT_FALSE(p.runScript(c.script, error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, JamVerb,
    ::testing::Values(
        ScriptCase{"unknown_kind", "load glock\njam misfeed\n", "no malfunction \"misfeed\""},
        ScriptCase{"kind_of_another_action", "load glock\njam short-stroke\n",
                   "this gun has no short-stroke"},
        ScriptCase{"revolver_stovepipe", "load colt\njam stovepipe\n", "this gun has no stovepipe"},
        ScriptCase{"no_kind", "load glock\njam\n", "usage: jam KIND"},
        ScriptCase{"outside_a_gun", "load MainMenu\njam dud\n",
                   "no active object \"Malfunction\""}),
    [](const auto& info) { return std::string(info.param.name); });

// The accepting side of the verb: the kind can be read back in a script by its plain name, and the
// jam sounds exactly once.
TEST(JamVerb, ForcesTheNextShotAndExpectsReadTheKind) {
    sl::test::Play p;
    std::string error;
    EXPECT_TRUE(
        p.runScript("load glock\n"
                    "wait 1.5\njam double-feed\ntap \"Controls/Fire Button\"\nwait 0.5\n"
                    "expect Malfunction Malfunction.kind == double-feed\n"
                    "expect sound jam == 1\n",
                    error))
        << error;
}

}  // namespace
}  // namespace gun_test
