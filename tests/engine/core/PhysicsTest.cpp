/*
 * Checks ray casts, camera conversions and the 2D point test against one small scene of boxes. The
 * Physics, Camera and BoxCollider2D calls are static and take no engine, so a Play with the scene
 * loaded has to be alive while they run. Expected values follow from the positions, scales and
 * rotations in kBoxes, so a change to that scene changes the numbers here.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "tests/support/Play.h"

namespace sl::test {
namespace {

// Two boxes on the camera's line of sight at z = 0 and z = 5, one off to the side.
const char* kBoxes = R"({"objects": [
  {"name": "cam", "position": [0, 0, -10], "components": [{"type": "Camera", "orthographicSize": 5}]},
  {"name": "near", "position": [0, 0, 0], "components": [{"type": "BoxCollider"}]},
  {"name": "far", "position": [0, 0, 5], "scale": [3, 3, 1], "components": [{"type": "BoxCollider"}]},
  {"name": "turned", "position": [4, 2, 0], "rotation": 45, "scale": [2, 0.5, 1],
   "components": [{"type": "BoxCollider"}]},
  {"name": "flat", "position": [-3, 0, 0], "rotation": 90,
   "components": [{"type": "BoxCollider2D", "size": [2, 1]}]}
]})";

TEST(RayCast, PicksTheNearestColliderAndHonoursTheMaximumDistance) {
    Play play;
    play.loadText(kBoxes);
    Ray ray{{0, 0, -10}, {0, 0, 1}};
    auto hit = Physics::raycast(ray, 1000);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "near");
    // The box is one unit deep around z = 0, so its near face is at z = -0.5, and the ray starts
    // at z = -10: 10 - 0.5 = 9.5.
    EXPECT_NEAR(hit->distance, 9.5f, 1e-4);
    EXPECT_FALSE(Physics::raycast(ray, 9.0f));  // the near face is 9.5 away
    // Inactive objects are left out of the cast, so the same ray now goes on to the box behind.
    play.object("near").setActive(false);
    hit = Physics::raycast(ray, 1000);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "far");
}

TEST(RayCast, FromTheScreenThroughTheMainCameraFollowsScaleAndRotation) {
    Play play;
    play.loadText(kBoxes);
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    // "turned" is 2 by 0.5 at 45 degrees around (4, 2). An offset of (0.6, 0.6) is 0.85 along its
    // long axis, inside the half length of 1; (0.6, -0.6) is 0.85 across it, past the half width
    // of 0.25. "far" is scaled to reach 1.5 from the centre, so 1.2 hits it and 1.6 does not.
    struct Case {
        Vec3 world;
        const char* expected;  // null: nothing hit
    } cases[] = {
        {{4, 2, 0}, "turned"},        // the centre
        {{4.6f, 2.6f, 0}, "turned"},  // along the box's turned long axis
        {{4.6f, 1.4f, 0}, nullptr},   // across it: outside the thin side
        {{1.2f, 1.2f, 0}, "far"},     // beside "near", inside the scaled "far"
        {{1.6f, 0, 0}, nullptr},      // beside both
    };
    for (auto& c : cases) {
        Vec2 screen = cam->worldToScreen(c.world).xy();
        auto hit = Physics::raycastFromScreen(screen, 1000);
        if (!c.expected)
            EXPECT_FALSE(hit) << c.world.x << "," << c.world.y;
        else {
            ASSERT_TRUE(hit) << c.expected;
            EXPECT_EQ(hit->object->name(), c.expected);
        }
    }
}

TEST(Camera, ScreenAndWorldPointsRoundTrip) {
    Play play;
    play.loadText(kBoxes);
    Camera* cam = Camera::main();
    // The top right corner of a 1280 by 720 screen. An orthographic size of 5 is half the height,
    // so y is 5 and x is 5 * 1280 / 720, about 8.89.
    Vec3 w = cam->screenToWorld({1280, 720, 0});
    EXPECT_NEAR(w.x, 5 * 1280.0f / 720.0f, 1e-4);
    EXPECT_NEAR(w.y, 5, 1e-4);
    Vec3 s = cam->worldToScreen({1, -2, 0});
    // The third value is the distance from the camera, which stands at z = -10, so 10 leads back
    // to z = 0.
    Vec3 back = cam->screenToWorld({s.x, s.y, 10});
    EXPECT_NEAR(back.x, 1, 1e-4);
    EXPECT_NEAR(back.y, -2, 1e-4);
    EXPECT_NEAR(back.z, 0, 1e-4);
    Vec3 v = cam->viewportToWorld({0.5f, 0.5f, 0});
    EXPECT_NEAR(v.x, 0, 1e-6);
    EXPECT_NEAR(v.z, -10, 1e-6);
}

TEST(PointTest2D, HitsTheTurnedFlatBoxOnly) {
    Play play;
    play.loadText(kBoxes);
    EXPECT_NE(BoxCollider2D::overlapPoint({-3, 0.9f}), nullptr);  // turned 90: 2 tall
    EXPECT_EQ(BoxCollider2D::overlapPoint({-3.9f, 0}), nullptr);  // and 1 wide
}

}  // namespace
}  // namespace sl::test
