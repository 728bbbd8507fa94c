// The padding that lets the first and last items of a horizontal list sit in the middle.
#include <gtest/gtest.h>

#include "engine/ui/HorizontalLayoutGroup.h"
#include "tests/support/Play.h"

namespace {

// Builds a canvas in JSON with a scroll view, its content group and an inactive item template,
// then reads the padding that the aligner writes into the group. The viewport width goes in
// through the sizeDelta of List and the item width through the template's preferredWidth, so two
// integers describe a whole case.
std::string list(int viewportWidth, int itemWidth) {
    return R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "List", "components": [
         {"type": "RectTransform", "sizeDelta": [)" +
           std::to_string(viewportWidth) + R"(, 200]},
         {"type": "ScrollView", "content": {"ref": "Canvas/List/Content"}},
         {"type": "CenterAligner", "sampleTemplate": {"ref": "Canvas/List/Item"},
          "horizontalLayoutGroup": {"ref": "Canvas/List/Content"}}],
       "children": [
         {"name": "Content", "components": [{"type": "RectTransform"},
                                            {"type": "HorizontalLayoutGroup"}]},
         {"name": "Item", "active": false, "components": [{"type": "RectTransform"},
            {"type": "LayoutElement", "preferredWidth": )" +
           std::to_string(itemWidth) + "}]}]}]}]}";
}

TEST(CenterAligner, PadsBothSidesOneFrameAfterStartTruncatingTowardZero) {
    struct Case {
        const char* name;
        int viewport, item;
        float padding;
    };
    // Half the free width goes to each side: (1001 - 300) / 2 = 350.5 becomes 350, and (300 - 401)
    // / 2 = -50.5 becomes -50. Both differences are odd on purpose, and only the negative one
    // tells truncation from rounding down, which would give -51.
    for (Case c : {Case{"an item narrower than the view", 1001, 300, 350},
                   Case{"an item wider than the view", 300, 401, -50}}) {
        SCOPED_TRACE(c.name);
        sl::test::Play play;
        play.loadText(list(c.viewport, c.item));
        auto& group = play.component<sl::HorizontalLayoutGroup>("Canvas/List/Content");
        EXPECT_FLOAT_EQ(group.padding.left, 0) << "not before the frame after start";
        play.frames(1);
        EXPECT_FLOAT_EQ(group.padding.left, c.padding);
        EXPECT_FLOAT_EQ(group.padding.right, c.padding);
    }
}

}  // namespace
