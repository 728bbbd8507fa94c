// The round counter beside the fire button, read as a player reads it on the real gun scenes.
#include <gtest/gtest.h>

#include <string>

#include "engine/store/Preferences.h"
#include "engine/ui/Widgets.h"
#include "tests/gun/GunScene.h"

namespace gun_test {
namespace {

// Puts a gun scene into one state and compares the counter's text with the string a player should
// see. Each case pairs a gun with an action; the action runs after loading, and one more frame
// passes before the text is read. The language is set to English because the word for the safe
// state is part of the text.
struct CounterCase {
    const char* name;
    const char* gun;
    void (*act)(GunScene&);
    const char* shows;
};

void PrintTo(const CounterCase& c, std::ostream* os) {
    *os << c.name;
}

void fireOne(GunScene& g) {
    g.settle();
    g.p().tap(g.trigger());
    g.p().advance(0.5);
}

void magazineOut(GunScene& g) {
    g.p().tap(g.parts() + "/pivot/recoil/mag");
    g.p().advance(0.2);
}

void foldStock(GunScene& g) {
    g.p().tap("master parts/pivot/recoil/stock");
    g.p().frames(2);
}

void unlimited(GunScene& g) {
    g.p().component<sl::Toggle>("Unlimited Toggle").setIsOn(true);
    g.p().frames(1);
}

class Counter : public ::testing::TestWithParam<CounterCase> {};

TEST_P(Counter, ShowsTheGunsState) {
    const CounterCase c = GetParam();
    GunScene g(c.gun, {},
               [](sl::test::Play& play) { play.engine().preferences().setString("lang", "en"); });
    c.act(g);
    g.p().frames(1);
    EXPECT_EQ(g.p().component<sl::Text>("Controls/Round Counter").text, c.shows);
}

// With a round chambered the counter shows magazine and chamber apart, so a count of 30 reads
// 29+1; after a reload with nothing chambered the same 30 stands whole. The shotgun and the
// revolver show the rounds left out of a full load instead.
INSTANTIATE_TEST_SUITE_P(
    States, Counter,
    ::testing::Values(CounterCase{"loaded", "ak47", nothing, "29+1"},
                      CounterCase{"after_a_shot", "ak47", fireOne, "28+1"},
                      CounterCase{"empty", "ak47", fireLast, "0"},
                      CounterCase{"magazine_out", "ak47", magazineOut, "-+1"},
                      CounterCase{"reloaded_not_racked", "ak47", emptyThenReload, "30"},
                      CounterCase{"safe", "ak47", lockWithLever, "29+1  Safe"},
                      CounterCase{"stock_folded", "master", foldStock, "31+1  Safe"},
                      CounterCase{"unlimited", "glock", unlimited, "\u221e"},
                      CounterCase{"shotgun_tube", "shotgun", nothing, "8 / 8"},
                      CounterCase{"revolver_after_a_shot", "colt", fireOne, "5 / 6"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gun_test
