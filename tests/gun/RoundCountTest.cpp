// Every way a round leaves the gun, with and without unlimited ammunition: the option keeps the
// count for rounds that are fired or racked out, but a chambered round thrown out while the
// magazine is out is gone either way.
#include <gtest/gtest.h>

#include <string>

#include "engine/store/Preferences.h"
#include "tests/gun/ActionScene.h"

namespace gun_test {
namespace {

struct RoundCase {
    const char* name;
    const char* gun;
    void (*act)(ActionScene&);
    int lostWithLimit;      // rounds the count falls by with the option off
    int lostWithUnlimited;  // and with unlimited ammunition on
};

void PrintTo(const RoundCase& c, std::ostream* os) {
    *os << c.name;
}

void fireOnce(ActionScene& g) {
    g.settle();
    g.p().tap(g.trigger());
    g.p().advance(0.5);
}

void rackChambered(ActionScene& g) {
    g.p().drag(g.slider(), -2.5f, 5);
    g.p().advance(0.4);
}

void rackWithMagazineOut(ActionScene& g) {
    g.p().tap(g.parts() + "/pivot/recoil/mag");
    ASSERT_TRUE(g.shot().magOut);
    ASSERT_TRUE(g.rep().outMagazin) << "the pair moves together";
    g.p().drag(g.slider(), -2.5f, 5);
}

void pumpChambered(ActionScene& g) {
    g.p().tap(g.slider());
    g.p().advance(0.8);
}

void unlimited(sl::test::Play& p) {
    p.engine().preferences().setInt("ammunition", 1);
}

class RoundCount : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundCount, FallsByTheRoundsThatLeaveTheGun) {
    const RoundCase c = GetParam();
    for (bool unlimitedOn : {false, true}) {
        SCOPED_TRACE(unlimitedOn ? "unlimited ammunition" : "counted ammunition");
        ActionScene g(c.gun, unlimitedOn ? unlimited : nullptr);
        ASSERT_EQ(g.shot().ammo, unlimitedOn);
        const int before = g.shot().countt;
        c.act(g);
        EXPECT_EQ(before - g.shot().countt, unlimitedOn ? c.lostWithUnlimited : c.lostWithLimit);
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, RoundCount,
                         ::testing::Values(RoundCase{"fire", "ak47", fireOnce, 1, 0},
                                           RoundCase{"pistol_fire", "glock", fireOnce, 1, 0},
                                           RoundCase{"rack", "ak47", rackChambered, 1, 0},
                                           RoundCase{"rack_magazine_out", "ak47",
                                                     rackWithMagazineOut, 1, 1},
                                           RoundCase{"pump", "shotgun", pumpChambered, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gun_test
