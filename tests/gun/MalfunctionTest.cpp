// Malfunctions on the nine guns, worked as a player works them: each kind a gun can have shows,
// blocks firing, is not cleared by a wrong step, is cleared by its drill, and leaves the round
// count true. With the option off nothing ever fails.
#include "gun/Malfunction.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/store/Preferences.h"
#include "engine/ui/Widgets.h"
#include "gun/Reload.h"
#include "tests/gun/ActionScene.h"

namespace gun_test {
namespace {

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

struct JamCase {
    const char* gun;
    const char* kind;
    // Shown in the reason line until the drill begins.
    const char* reason;
    // What shows the jam after the failed shot, where the shot alone does not (the pump).
    void (*reveal)(Jammed&);
    // A wrong step: the jam stays.
    void (*wrongStep)(Jammed&);
    void (*clear)(Jammed&);
    // How far the count falls from before the failed shot to after the next one: a dud or a
    // stripped round is a round lost, a stovepipe's case a round spent, and the pump counts a
    // shell out when it throws it out.
    int countFalls;
};

void inEnglish(sl::test::Play& play) {
    play.engine().preferences().setString("lang", "en");
}

void PrintTo(const JamCase& c, std::ostream* os) {
    *os << c.gun << " " << c.kind;
}

void rack(Jammed& g) {
    g.rack();
}
void pump(Jammed& g) {
    g.pump();
}
void cockAgain(Jammed& g) {
    g.cock();
}
void tapThenRack(Jammed& g) {
    g.tapMagazine();
    g.rack();
}
void doubleFeedDrill(Jammed& g) {
    g.rack();  // pulled to the rear, the action stays there
    EXPECT_EQ(g.jam().step, 1);
    EXPECT_LT(g.sliderX(), g.rest()) << "held back";
    g.tapMagazine();
    EXPECT_TRUE(g.shot().magOut);
    g.rack();
    g.rack();
    g.tapMagazine();
    EXPECT_FALSE(g.shot().magOut);
    g.rack();
}
void magazineFirst(Jammed& g) {
    g.tapMagazine();
    EXPECT_FALSE(g.shot().magOut) << "held by the jammed rounds";
    EXPECT_EQ(g.hint(), "Lock the action back first");
}
void fireAgain(Jammed& g) {
    g.fire();
}

class Jams : public ::testing::TestWithParam<JamCase> {};

TEST_P(Jams, ShowBlockFiringAndClearOnlyByTheirDrill) {
    const JamCase c = GetParam();
    Jammed g(c.gun, inEnglish);
    g.settle();
    std::string error;
    ASSERT_TRUE(g.jam().jamNextShot(c.kind, error)) << error;
    const int before = g.shot().countt;
    g.fire();
    if (c.reveal) c.reveal(g);
    EXPECT_EQ(g.jam().kind, c.kind);
    EXPECT_EQ(g.hint(), c.reason);
    EXPECT_FALSE(g.shot().readyToFire);
    EXPECT_NE(g.counter().find("jam"), std::string::npos) << g.counter();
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
    g.fire();
    EXPECT_EQ(g.fired(), firedAtJam + 1) << "cleared, it fires";
    EXPECT_EQ(before - g.shot().countt, c.countFalls);
}

// A dud is a round lost; a stovepipe's case is spent; a double feed strips two rounds.
const JamCase kMagazineJams[] = {
    {"", "dud", "Dud — rack", nullptr, fireAgain, rack, 2},
    {"", "stovepipe", "Stovepipe — rack", nullptr, fireAgain, rack, 2},
    {"", "failure-to-feed", "Failure to feed — tap the magazine", nullptr, rack, tapThenRack, 2},
    {"", "double-feed", "Double feed — lock the action back", nullptr, magazineFirst,
     doubleFeedDrill, 4},
};

std::vector<JamCase> allCases() {
    std::vector<JamCase> out;
    for (const char* gun : {"ak47", "bush", "master", "dragunov", "glock", "sar", "p3"})
        for (JamCase c : kMagazineJams) {
            c.gun = gun;
            out.push_back(c);
        }
    out.push_back({"shotgun", "dud", "Dud — pump", nullptr, fireAgain, pump, 1});
    out.push_back(
        {"shotgun", "short-stroke", "Short stroke — pump fully", pump, fireAgain, pump, 1});
    out.push_back({"colt", "dud", "Dud — pull again", nullptr, fireAgain, cockAgain, 2});
    return out;
}

INSTANTIATE_TEST_SUITE_P(GunsByKind, Jams, ::testing::ValuesIn(allCases()), [](const auto& info) {
    std::string name = std::string(info.param.gun) + "_" + info.param.kind;
    for (char& ch : name)
        if (ch == '-') ch = '_';
    return name;
});

}  // namespace
}  // namespace gun_test
