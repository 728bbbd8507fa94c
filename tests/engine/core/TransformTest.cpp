/*
 * Checks rotations, parent and child positions, and the blends used for motion, partly on plain
 * values and partly on a small loaded scene. Most comparisons allow a small tolerance, but the
 * ends of blends are compared exactly.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "tests/support/Play.h"

namespace sl::test {
namespace {

TEST(Transforms, EulerAnglesReadBackInZeroTo360) {
    struct Case {
        Vec3 set, read;
    } cases[] = {
        {{0, 0, 30}, {0, 0, 30}},     {{0, 0, -30}, {0, 0, 330}},     {{0, 0, 360}, {0, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}}, {{0, 0, 22.5f}, {0, 0, 22.5f}}, {{0, 90, 0}, {0, 90, 0}},
    };
    for (auto& c : cases) {
        Vec3 r = Quat::euler(c.set).eulerAngles();
        EXPECT_NEAR(r.x, c.read.x, 1e-3) << c.set.x << " " << c.set.y << " " << c.set.z;
        EXPECT_NEAR(r.y, c.read.y, 1e-3);
        EXPECT_NEAR(r.z, c.read.z, 1e-3);
    }
}

TEST(Transforms, WorldValuesFollowTheParents) {
    Play play;
    play.loadText(
        R"({"objects": [{"name": "pivot", "position": [1, 2, 0], "rotation": 90, "scale": 2,
        "children": [{"name": "slide", "position": [1, 0, 0]}]}]})");
    Transform& slide = play.object("pivot/slide").transform();
    Vec3 w = slide.position();
    EXPECT_NEAR(w.x, 1, 1e-5);  // (1, 0) scaled by 2, turned 90 degrees, moved by (1, 2)
    EXPECT_NEAR(w.y, 4, 1e-5);
    EXPECT_NEAR(slide.eulerAngles().z, 90, 1e-3);
    // The way back through the pivot: (3, 2) less (1, 2) is (2, 0), turned back by 90 degrees is
    // (0, -2), and divided by the scale of 2 is (0, -1).
    slide.setPosition({3, 2, 0});
    EXPECT_NEAR(slide.localPosition().x, 0, 1e-5);
    EXPECT_NEAR(slide.localPosition().y, -1, 1e-5);
    EXPECT_EQ(slide.parent()->gameObject().name(), "pivot");
    slide.setParent(nullptr);
    EXPECT_TRUE(play.object("pivot").transform().children().empty());
}

TEST(Transforms, TheBlendOfTheMotionsEndsExactlyOnItsTarget) {
    // The action compares a slide's x with its rest x exactly: the last step must land on it.
    float rests[] = {0.1f, -0.35f, 1.8f, 0.7f, -2.2f};
    // Computing from + (rest - from) in floats can miss `rest` by the last bit, depending on the
    // pair, so several pairs are tried. Progress of 1.7 must stop at the target too.
    for (float rest : rests)
        for (float from : {-1.7f, 0.3f, 2.9f}) {
            EXPECT_EQ(lerp(Vec3{from, 0, 0}, Vec3{rest, 0, 0}, 1.0f).x, rest);
            EXPECT_EQ(lerp(Vec3{from, 0, 0}, Vec3{rest, 0, 0}, 1.7f).x, rest);
        }
    Quat a = Quat::euler(0, 0, 10), b = Quat::euler(0, 0, 80);
    EXPECT_EQ(nlerp(a, b, 1.0f), b);
    EXPECT_NEAR(nlerp(a, b, 0.5f).eulerAngles().z, 45, 1e-3);
}

}  // namespace
}  // namespace sl::test
