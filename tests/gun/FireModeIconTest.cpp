// The fire-mode button's icon over the lever's positions and the folded stock, on the real gun
// scenes as a player switches them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Widgets.h"
#include "tests/gun/GunScene.h"

namespace gun_test {
namespace {

// Loads a gun, clicks the fire-mode lever a given number of times, folds the stock if asked, and
// compares the button's icon with the expected sprite path. The ak47 cases walk the full cycle of
// three positions, the third click returning to automatic.
struct IconCase {
    const char* name;
    const char* gun;
    int leverClicks;
    bool foldStock;
    const char* icon;
};

void PrintTo(const IconCase& c, std::ostream* os) {
    *os << c.name;
}

class Icon : public ::testing::TestWithParam<IconCase> {};

TEST_P(Icon, FollowsTheMode) {
    const IconCase c = GetParam();
    GunScene g(c.gun);
    for (int click = 0; click < c.leverClicks; ++click) {
        g.p().tap("Controls/Fire Mode Button");
        g.p().advance(0.5);
    }
    // A folded stock shows the safe icon with no lever click at all.
    if (c.foldStock) {
        g.p().tap(g.parts() + "/pivot/recoil/stock");
        g.p().frames(2);
    }
    g.p().frames(1);
    const auto& image = g.p().component<sl::Image>("Controls/Fire Mode Button");
    EXPECT_EQ(image.spritePath, c.icon);
    // The path alone could match while no image was loaded for it, so the sprite itself is checked
    // too.
    EXPECT_NE(image.sprite(), nullptr);
    EXPECT_EQ(g.p().log().errors(), std::vector<std::string>{});
}

// The names become part of the test names, where GoogleTest allows only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Modes, Icon,
    ::testing::Values(
        IconCase{"automatic_at_load", "ak47", 0, false, "ui/fire_mode_auto"},
        IconCase{"semi", "ak47", 1, false, "ui/fire_mode_semi"},
        IconCase{"safe", "ak47", 2, false, "ui/fire_mode_safe"},
        IconCase{"back_to_automatic", "ak47", 3, false, "ui/fire_mode_auto"},
        IconCase{"two_position_lever_at_load", "dragunov", 0, false, "ui/fire_mode_semi"},
        IconCase{"two_position_lever_safe", "dragunov", 1, false, "ui/fire_mode_safe"},
        IconCase{"stock_folded", "master", 0, true, "ui/fire_mode_safe"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gun_test
