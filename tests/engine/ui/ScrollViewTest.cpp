/*
 * Drives a horizontal ScrollView through pointer input and through its scroll bar, and checks the
 * layout group that sizes its content. Tests start from a ListPlay and mostly read the content's
 * anchored x, which is 0 at the left end and -1000 at the right. Units differ between calls: move
 * takes world units of 72 px, while slowDrag distances and content positions are in canvas units,
 * 1.5 to a pixel.
 */
#include <gtest/gtest.h>

#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Widgets.h"
#include "tests/support/Play.h"

namespace sl::test {
namespace {

// A 1000-unit wide list of five 200-unit tiles (spacing 50, padding 400 and 400), so every
// tile can be centred; a scroll bar under it.
const char* kList = R"({"objects": [
  {"name": "cam", "position": [0, 0, -10], "components": [{"type": "Camera", "orthographicSize": 5}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "List", "components": [
      {"type": "RectTransform", "sizeDelta": [1000, 240]},
      {"type": "ScrollView", "content": {"ref": "Canvas/List/Viewport/Content"},
       "viewport": {"ref": "Canvas/List/Viewport"}, "movementType": "Elastic",
       "horizontalScrollbar": {"ref": "Canvas/Bar"}}],
     "children": [
      {"name": "Viewport", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
       "children": [
        {"name": "Content", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5],
           "sizeDelta": [0, 240]},
          {"type": "HorizontalLayoutGroup", "padding": {"left": 400, "right": 400}, "spacing": 50,
           "fitWidth": true}],
         "children": [
          {"name": "T0", "components": [{"type": "RectTransform", "sizeDelta": [80, 200]},
            {"type": "LayoutElement", "preferredWidth": 200}, {"type": "Image"}, {"type": "Button"}]},
          {"name": "T1", "components": [{"type": "RectTransform", "sizeDelta": [200, 200]},
            {"type": "Image"}, {"type": "Button"}]},
          {"name": "T2", "components": [{"type": "RectTransform", "sizeDelta": [200, 200]},
            {"type": "Image"}, {"type": "Button"}]},
          {"name": "Hidden", "active": false, "components": [{"type": "RectTransform", "sizeDelta": [200, 200]}]},
          {"name": "T3", "components": [{"type": "RectTransform", "sizeDelta": [200, 200]},
            {"type": "Image"}, {"type": "Button"}]},
          {"name": "T4", "components": [{"type": "RectTransform", "sizeDelta": [200, 200]},
            {"type": "Image"}, {"type": "Button"}]}]}]}]},
    {"name": "Bar", "components": [
      {"type": "RectTransform", "anchoredPosition": [0, -300], "sizeDelta": [1000, 40]},
      {"type": "Image"}, {"type": "Scrollbar", "size": 0.2}]}]}
]})";

// Loads the list and runs one frame, so that tests begin with the tiles placed and the content at
// its full width.
struct ListPlay : Play {
    ListPlay() {
        loadText(kList);
        frames(1);
    }
    ScrollView& view() { return component<ScrollView>("Canvas/List"); }
    RectTransform& content() { return component<RectTransform>("Canvas/List/Viewport/Content"); }
    float x() { return content().anchoredPosition.x; }
};

TEST(HorizontalLayoutGroup, PlacesActiveChildrenByPreferredWidthAndFitsTheRow) {
    ListPlay play;
    // Tile centres: the left padding of 400 plus half a tile gives 500, then each step is 200 +
    // 50. The inactive "Hidden" between T2 and T3 takes neither width nor spacing, otherwise T3
    // would stand at 1500 instead of 1250.
    const float expected[] = {500, 750, 1000, 1250, 1500};
    const char* names[] = {"T0", "T1", "T2", "T3", "T4"};
    for (int i = 0; i < 5; ++i) {
        auto& r =
            play.component<RectTransform>(std::string("Canvas/List/Viewport/Content/") + names[i]);
        EXPECT_FLOAT_EQ(r.anchoredPosition.x, expected[i]) << names[i];
        // T0 is the telling case: its own width is 80, and the LayoutElement's preferred 200 wins.
        EXPECT_FLOAT_EQ(r.sizeDelta.x, 200) << names[i];
    }
    // This comes to 2000, twice the view's width, which is where the scroll range of 1000 in the
    // other tests comes from.
    EXPECT_FLOAT_EQ(play.content().sizeDelta.x, 400 + 5 * 200 + 4 * 50 + 400);
}

TEST(ScrollView, ATapClicksATileButADragMovesTheContentAndCancelsTheTap) {
    ListPlay play;
    int clicks = 0, begins = 0, ends = 0;
    play.component<Button>("Canvas/List/Viewport/Content/T0").onClick.addListener([&] {
        ++clicks;
    });
    play.view().onBeginDrag.addListener([&] { ++begins; });
    play.view().onEndDrag.addListener([&] { ++ends; });
    play.tap("Canvas/List/Viewport/Content/T0");
    EXPECT_EQ(clicks, 1);
    // A press and release in place must not count as a drag, or listeners would hear one on every
    // tap.
    EXPECT_EQ(begins, 0);

    play.slowDrag("Canvas/List/Viewport/Content/T0", -300, 20);
    EXPECT_EQ(clicks, 1);  // the press under the drag never clicks
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_NEAR(play.x(), -300, 1);  // the content followed the finger exactly
    // A slow drag ends with almost no speed left, so the content stays where the finger put it;
    // the flick test needs more than 500 at release.
    EXPECT_LT(std::abs(play.view().velocity.x), 60);
}

TEST(ScrollView, AFlickCoastsAndSlowsToRest) {
    ListPlay play;
    play.flick("Canvas/List/Viewport/Content/T2", -300, 5);
    float released = play.x();
    EXPECT_LT(play.view().velocity.x, -500);
    play.frames(10);
    EXPECT_LT(play.x(), released - 50);  // coasting on
    play.advance(4);
    // The speed has to reach exactly zero, not just a small value; otherwise the content would
    // creep and the exact comparison of x below would fail.
    EXPECT_EQ(play.view().velocity.x, 0);
    float rest = play.x();
    play.frames(5);
    EXPECT_EQ(play.x(), rest);
}

TEST(ScrollView, ElasticContentPulledPastItsEdgeFollowsLessAndSpringsBack) {
    ListPlay play;
    play.press("Canvas/List/Viewport/Content/T0");
    play.move(300 / 72.0f, 0, 10);  // 300 px, 450 canvas units past the left edge
    float stretched = play.x();
    // Following one for one would give 450. The bounds demand that the content clearly moves but
    // lags well behind the pointer.
    EXPECT_GT(stretched, 100);
    EXPECT_LT(stretched, 300);
    play.release();
    play.advance(2);
    // No input is given after the release, so the spring alone brings the content back to its left
    // edge.
    EXPECT_NEAR(play.x(), 0, 0.5);
}

TEST(ScrollView, ADisabledViewDoesNotMoveButStillRaisesItsDragEvents) {
    ListPlay play;
    int begins = 0, ends = 0;
    play.view().onBeginDrag.addListener([&] { ++begins; });
    play.view().onEndDrag.addListener([&] { ++ends; });
    // Disabling stops the scrolling only: x stays 0, while listeners still get one begin and one
    // end, so code that pairs the two keeps working.
    play.view().setEnabled(false);
    play.slowDrag("Canvas/List/Viewport/Content/T2", -300, 10);
    EXPECT_EQ(play.x(), 0);
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(ends, 1);
}

TEST(ScrollView, TheScrollbarShowsThePositionAndMovesTheContent) {
    ListPlay play;
    std::vector<Vec2> heard;
    play.view().onValueChanged.addListener([&](Vec2 v) { heard.push_back(v); });
    auto& bar = play.component<Scrollbar>("Canvas/Bar");
    bar.setValue(1);
    play.frames(1);
    // Bar value 1 maps to the full travel of 2000 - 1000 = 1000 units, and x is negative because
    // the content moves left.
    EXPECT_FLOAT_EQ(play.x(), -1000);  // the right end: content 2000 wide in a 1000 view
    // Fatal on purpose, since back() on an empty vector is undefined.
    ASSERT_FALSE(heard.empty());
    EXPECT_FLOAT_EQ(heard.back().x, 1);
    // The opposite direction: the view is moved by code and the bar has to follow by the next
    // frame.
    play.view().setNormalizedPosition({0.5f, 0});
    play.frames(1);
    EXPECT_FLOAT_EQ(bar.value(), 0.5f);
}

}  // namespace
}  // namespace sl::test
