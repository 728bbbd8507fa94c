// A mask on a scroll view's viewport: its children show and take the pointer only inside it.
#include <gtest/gtest.h>

#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "tests/support/Play.h"

namespace sl::test {
namespace {

// A viewport 600 x 300 canvas units around the centre, holding a tile that reaches out of it to
// the right, inside a second mask that covers only the viewport's right half.
const char* kViewport = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Viewport", "components": [
      {"type": "RectTransform", "sizeDelta": [600, 300]},
      {"type": "Image", "color": [1, 1, 1, 0]}, {"type": "Mask", "showMaskGraphic": false}],
     "children": [
      {"name": "Right", "components": [
        {"type": "RectTransform", "anchoredPosition": [300, 0], "sizeDelta": [600, 300]},
        {"type": "Mask"}],
       "children": [{"name": "Tile", "components": [
        {"type": "RectTransform", "anchoredPosition": [0, 0], "sizeDelta": [800, 200]},
        {"type": "Image"}, {"type": "Button"}]}]}]}]}
]})";

TEST(Mask, ATileTakesThePointerOnlyWhereEveryMaskAroundItShowsIt) {
    Play play;  // 1280 x 720: two thirds of a pixel per canvas unit, the centre at (640, 360)
    play.loadText(kViewport);
    int clicks = 0;
    play.component<Button>("Canvas/Viewport/Right/Tile").onClick.addListener([&] { ++clicks; });
    // In canvas units from the viewport's centre: the viewport shows -300 to 300, the inner
    // mask 0 to 600, the tile spans -100 to 700.
    struct Case {
        const char* where;
        float canvasX;
        int clicks;
    } cases[] = {
        {"inside both masks", 200, 1},
        {"outside the viewport", 400, 0},
        {"inside the viewport, outside the inner mask", -50, 0},
    };
    for (const Case& c : cases) {
        int before = clicks;
        play.player().tapAt({640 + c.canvasX * 2 / 3, 360});
        EXPECT_EQ(clicks - before, c.clicks) << c.where;
    }
    // The viewport's hidden image still catches the pointer where no tile is.
    EXPECT_EQ(uiObjectAt(play.engine().world(), 640 - 100, 360), &play.object("Canvas/Viewport"));
}

TEST(Mask, WithoutARectangleItSaysSoAndClipsNothing) {
    Play play;
    play.loadText(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
        "children": [{"name": "Loose", "components": [{"type": "Mask"}]}]}]})");
    ASSERT_EQ(play.log().errors().size(), 1u);
    EXPECT_NE(play.log().errors()[0].find("Loose"), std::string::npos) << play.log().errors()[0];
    EXPECT_NE(play.log().errors()[0].find("RectTransform"), std::string::npos);
    EXPECT_TRUE(play.component<Mask>("Canvas/Loose").inert());
}

}  // namespace
}  // namespace sl::test
