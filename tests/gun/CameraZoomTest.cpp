// Camera zoom and reframing: the zoom toggle with its 0.25 s block and labels, the reframing
// object's timeline, the zoom from a reframed view, disabling the reframing, and the first
// scene of the build where reframing does nothing.
#include <gtest/gtest.h>

#include "engine/content/SceneLoader.h"
#include "engine/render/Camera.h"
#include "engine/store/Preferences.h"
#include "engine/ui/Widgets.h"
#include "gun/CameraExpand.h"
#include "gun/CameraZoom.h"
#include "tests/gun/GunControlsFixture.h"

using namespace controls_test;

namespace {

// The fixture cases load a small JSON scene into play, tap the zoom button or let time pass, and
// compare the camera's size, position and label with exact values. Three views recur: the first at
// size 5 and x 0, the closer one at 3.5 and x 2, and the reframed one at 6 and x 1.5. The helpers
// look their object up by path at each call, so a scene has to be loaded first. The icon case at
// the end plays a real gun scene instead.
class CameraZoomTest : public ::testing::Test {
  protected:
    void start(json scene) { load(play, scene); }
    sl::Camera& camera() { return play.component<sl::Camera>("Main Camera"); }
    sl::Vec3 cameraAt() { return play.object("Main Camera").transform().position(); }
    std::string zoomLabel() { return play.component<sl::Text>("Canvas/Zoom Button/Label").text; }
    CameraZoom& zoom() { return play.component<CameraZoom>("Main Camera"); }
    // Edits a copy of the scene JSON, so it has to be applied before start; the caller's scene
    // stays without the reframing.
    static json withReframing(json scene, bool active = true) {
        json expand = {
            {"type", "CameraExpand"}, {"xPositionValueForNewStartPos", 1.5}, {"newZoomedSize", 6}};
        scene["objects"].push_back(
            {{"name", "wide view"}, {"active", active}, {"components", json::array({expand})}});
        return scene;
    }
    sl::test::Play play;
};

TEST_F(CameraZoomTest, ToggleZoomsInAndOutWithItsLabels) {
    start(fixture());
    EXPECT_EQ(zoomLabel(), "ZOOM");
    play.tap("Canvas/Zoom Button");  // the click, on release, takes the first of 6 steps
    EXPECT_TRUE(zoom().isZoomed);
    // The tap took step one, so four more frames make five of six and the size is still above 3.5;
    // the next frame lands on it exactly.
    play.frames(4);
    EXPECT_GT(camera().orthographicSize, 3.5f);
    play.frames(1);
    EXPECT_FLOAT_EQ(camera().orthographicSize, 3.5f);
    EXPECT_EQ(cameraAt(), (sl::Vec3{2, 0.5f, -10}));
    EXPECT_EQ(zoomLabel(), "ZOOM") << "the label changes when the zoom is complete";
    play.frames(1);
    EXPECT_EQ(zoomLabel(), "ZOOM OUT");
    // Waits out the 0.25 s block; sooner, the tap that zooms out would be ignored.
    play.advance(0.25);
    play.tap("Canvas/Zoom Button");
    play.advance(0.1);
    EXPECT_FALSE(zoom().isZoomed);
    EXPECT_FLOAT_EQ(camera().orthographicSize, 5);
    EXPECT_EQ(cameraAt(), (sl::Vec3{0, 0, -10}));
    EXPECT_EQ(zoomLabel(), "ZOOM");
}

TEST_F(CameraZoomTest, SecondPressWithinAQuarterSecondIsIgnored) {
    start(fixture());
    play.tap("Canvas/Zoom Button");
    play.advance(0.15);
    play.tap("Canvas/Zoom Button");  // 0.19 s after the first
    play.advance(0.2);
    // Had the second press counted, the view would be back at size 5 by now.
    EXPECT_TRUE(zoom().isZoomed);
    EXPECT_FLOAT_EQ(camera().orthographicSize, 3.5f);
}

TEST_F(CameraZoomTest, ReframingFollowsItsTimelineAndBecomesTheNormalView) {
    start(withReframing(fixture()));
    // 0.95 s and then 0.1 s more step across the 1 s mark; the last 0.5 s ends at 1.55 s, when the
    // size must have reached 6.
    play.advance(0.95);
    EXPECT_FLOAT_EQ(camera().orthographicSize, 5) << "nothing before 1 s";
    play.advance(0.1);
    EXPECT_GT(camera().orthographicSize, 5) << "the reframing has begun";
    play.advance(0.5);
    EXPECT_FLOAT_EQ(camera().orthographicSize, 6);
    EXPECT_EQ(cameraAt(), (sl::Vec3{1.5f, 0, -10}));
    auto& expand = play.component<CameraExpand>("wide view");
    // Only x comes from the 1.5 in the JSON; y and z are those of the first view.
    EXPECT_EQ(expand.newStartPos, (sl::Vec3{1.5f, 0, -10}));

    play.tap("Canvas/Zoom Button");
    play.advance(0.3);
    EXPECT_FLOAT_EQ(camera().orthographicSize, 3.5f) << "the closer view stays as set up";
    EXPECT_EQ(cameraAt(), (sl::Vec3{2, 0.5f, -10}));
    play.tap("Canvas/Zoom Button");
    play.advance(0.3);
    EXPECT_FLOAT_EQ(camera().orthographicSize, 6) << "and zooms back out to the reframed view";
    EXPECT_EQ(cameraAt(), (sl::Vec3{1.5f, 0, -10}));
}

TEST_F(CameraZoomTest, DisablingTheReframingWhileZoomedReturnsToTheFirstView) {
    start(withReframing(fixture()));
    // Past the 1.55 s at which the reframing is known to be complete, so the zoom starts from size
    // 6.
    play.advance(1.6);
    play.tap("Canvas/Zoom Button");
    play.advance(0.3);
    ASSERT_EQ(zoomLabel(), "ZOOM OUT");
    play.object("wide view").setActive(false);
    play.advance(0.6);
    // Size 5, not 6: with its object off, the reframed view is no longer the one to return to.
    EXPECT_FLOAT_EQ(camera().orthographicSize, 5);
    EXPECT_EQ(cameraAt(), (sl::Vec3{0, 0, -10}));
    EXPECT_FALSE(zoom().isZoomed);
    EXPECT_EQ(zoomLabel(), "ZOOM");
}

TEST_F(CameraZoomTest, ReframingDoesNothingInTheFirstSceneOfTheBuild) {
    // Goes round start, because the scene must be loaded as "Main" with index 0. No language is
    // stored on this path, so the labels are left unchecked.
    std::vector<std::string> errors;
    sl::SceneLoader loader(play.engine().options().contentDir);
    auto scene =
        loader.loadSceneText(withReframing(fixture()).dump(), "first.json", "Main", 0, errors);
    ASSERT_TRUE(errors.empty());
    play.engine().world().activateForTest(std::move(scene));
    // Long enough for the whole reframing, which would otherwise show size 6 here.
    play.advance(2);
    EXPECT_FLOAT_EQ(camera().orthographicSize, 5);
    play.object("wide view").setActive(false);
    play.advance(1);
    EXPECT_FLOAT_EQ(camera().orthographicSize, 5);
    EXPECT_EQ(cameraAt(), (sl::Vec3{0, 0, -10}));
}

TEST_F(CameraZoomTest, ChineseLabels) {
    // Must come before start: load stores "en" only when no language is set.
    play.engine().preferences().setString("lang", "zh");
    start(fixture());
    EXPECT_EQ(zoomLabel(), "放大");
    play.tap("Canvas/Zoom Button");
    play.advance(0.2);
    EXPECT_EQ(zoomLabel(), "缩小");
}

// On a gun scene the magnifier shows what a tap does: "+" in, "−" back out.
TEST(CameraZoomIcon, ShowsMinusWhileZoomedIn) {
    sl::test::Play play;
    play.load("ak47");
    play.advance(1.5);
    auto& icon = play.component<sl::Image>("Controls/Zoom Button");
    EXPECT_EQ(icon.spritePath, "ui/button_zoom");
    play.tap("Controls/Zoom Button");
    // Outlasts both the zoom and the 0.25 s block, so the next tap counts.
    play.advance(0.5);
    EXPECT_EQ(icon.spritePath, "ui/button_zoom_out");
    play.tap("Controls/Zoom Button");
    play.advance(0.5);
    EXPECT_EQ(icon.spritePath, "ui/button_zoom");
}

}  // namespace
