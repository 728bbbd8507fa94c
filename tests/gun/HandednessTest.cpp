// The "Left-handed" option: the controls and build mode mirror as a whole, remembered across
// scenes; what is inside a control (its picture, its text) and the order of a list's tiles
// stay as they read.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/store/Preferences.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "tests/gun/GunScene.h"

namespace gun_test {
namespace {

float centreX(sl::test::Play& p, const std::string& path) {
    return p.component<sl::RectTransform>(path).screenRect().center().x;
}

TEST(Handedness, TheOptionMirrorsTheControlsAndBuildModeAndIsRemembered) {
    GunScene g("ak47");
    g.settle();
    sl::test::Play& p = g.p();
    const float width = static_cast<float>(sl::Screen::width());
    const char* controls[] = {"Controls/Fire Button", "Controls/Reload Button",
                              "Controls/Zoom Button", "Controls/Back Button",
                              "Build Controller/Categories/Muzzle Category"};
    std::vector<float> right;
    for (const char* c : controls) right.push_back(centreX(p, c));
    EXPECT_GT(right[0], width / 2) << "the fire button starts on the right";

    p.tap("Controls/Options Button");
    p.advance(0.5);
    p.tap("Controls/Canvas new/Menu Panel/Left-handed Toggle");
    EXPECT_EQ(p.engine().preferences().getInt("left handed", 0), 1);
    p.tap("Controls/Canvas new/Menu Panel/Close Button");
    p.advance(0.5);
    for (std::size_t i = 0; i < std::size(controls); ++i)
        EXPECT_NEAR(centreX(p, controls[i]), width - right[i], 1) << controls[i] << " mirrored";
    EXPECT_EQ(p.component<sl::Text>("Controls/Fire Mode Button/Label").alignment, "center");

    // The mirrored fire button fires where it now is.
    int before = g.fired();
    p.hold("Controls/Fire Button", 0.2);
    EXPECT_GT(g.fired(), before);

    // A list keeps its order: the first tile still left of the second.
    p.tap("Build Button");
    p.tap("Build Controller/Categories/Muzzle Category");
    p.advance(0.5);
    const std::string tiles = "Build Controller/Muzzle List/Viewport/Content/";
    EXPECT_LT(centreX(p, tiles + "Plain"), centreX(p, tiles + "Compensator"));

    // The next gun scene comes up left-handed.
    p.load("glock");
    p.advance(1);
    EXPECT_LT(centreX(p, "Controls/Fire Button"), width / 2);
}

}  // namespace
}  // namespace gun_test
