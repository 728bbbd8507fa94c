// The info panel over the gun list and the options panel over a gun open by growing and fading
// in where they stand, their contents with them, and close by shrinking and fading away,
// taking no press once they are on their way out.
#include <gtest/gtest.h>

#include "engine/ui/FocusNavigation.h"
#include "engine/ui/RectTransform.h"
#include "tests/menus/MenuPlay.h"
#include "tests/support/Drawn.h"

namespace {

// Opens and closes two panels by tapping their buttons and measures, frame by frame, what is
// really drawn of them. For each panel the test checks that nothing shows beforehand, records the
// opening, takes the settled panel as the reference, then taps the close button and follows the
// shrinking until nothing is left. drawnPanel fills the draw list it is given and returns pointers
// into it, so a list must outlive the results taken from it.
struct Case {
    const char* scene;
    const char* openButton;
    const char* panel;
    const char* closeButton;
};
constexpr Case kPanels[] = {
    {"Main", "Canvas/Info Button", "Canvas/Info Panel/Panel", "Canvas/Info Panel/Panel/Close"},
    {"ak47", "Controls/Options Button", "Controls/Canvas new/Menu Panel",
     "Controls/Canvas new/Menu Panel/Close Button"},
};

sl::Vec2 centre(sl::Rect r) {
    return {r.x + r.width / 2, r.y + r.height / 2};
}

// The size of the first non-empty text stands for all the letters. A panel without text gives 0,
// which the test rules out before comparing sizes.
float firstLetters(const sl::test::DrawnPanel& p) {
    for (const sl::DrawCommand* c : p.contents)
        if (c->kind == sl::DrawCommand::Kind::Text && !c->text.empty()) return c->fontSize;
    return 0;
}

// Everything painted after the frame lies inside it and is no stronger than it.
void expectContentsInside(const sl::DrawList& list, const sl::test::DrawnPanel& p, int frame) {
    for (const sl::DrawCommand* c : sl::test::spilled(list, p))
        ADD_FAILURE() << "frame " << frame << ": \"" << c->text << c->texture << "\" spills out";
    // Contents may not be more opaque than their frame, or they would show through ahead of it;
    // the small margin absorbs float rounding.
    for (const sl::DrawCommand* c : p.contents)
        EXPECT_LE(c->color.a, p.frame->color.a + 1e-4f) << "frame " << frame << ": " << c->text;
}

TEST(PanelOpening, APanelGrowsAndFadesInWhereItStandsAndShrinksAwayWithItsContents) {
    for (const Case& c : kPanels) {
        SCOPED_TRACE(c.scene);
        sl::test::Play play;
        menus_test::answer(play, "oppo");
        play.load(c.scene);
        const auto& panel = play.component<sl::RectTransform>(c.panel);
        sl::DrawList list;
        for (int frame = 0; frame < 32; ++frame, play.frames(1))
            EXPECT_FALSE(sl::test::drawnPanel(panel, list).frame)
                << "frame " << frame << ": shown before it opens";

        play.tap(c.openButton);
        std::vector<sl::test::DrawnPanel> opening;
        std::vector<sl::Rect> frames;
        // One list for each frame, sized up front: the panels kept in opening point into these
        // lists, and reusing or reallocating one would leave those pointers dangling.
        std::vector<sl::DrawList> lists(20);
        for (int frame = 0; frame < 20; ++frame, play.frames(1)) {
            sl::test::DrawnPanel p = sl::test::drawnPanel(panel, lists[frame]);
            ASSERT_TRUE(p.frame) << "frame " << frame;
            expectContentsInside(lists[frame], p, frame);
            opening.push_back(p);
            frames.push_back(sl::test::drawnBounds(lists[frame], *p.frame));
        }
        // Taken after the twenty opening frames, this is the full-size reference for the widths,
        // letters and centres checked below.
        sl::test::DrawnPanel open = sl::test::drawnPanel(panel, list);
        ASSERT_TRUE(open.frame);
        sl::Rect openRect = sl::test::drawnBounds(list, *open.frame);
        EXPECT_FLOAT_EQ(open.frame->color.a, 1);
        EXPECT_LT(opening[0].frame->color.a, 0.3f) << "it fades in";
        // With a settled width of 600, the first frame has to be narrower than 180, so a panel
        // that pops up almost full size fails.
        EXPECT_LT(frames[0].width, openRect.width * 0.3f) << "it grows";
        EXPECT_GT(firstLetters(opening[0]), 0);
        EXPECT_LT(firstLetters(opening[0]), firstLetters(open) * 0.3f) << "its letters grow";
        // The centre may move by at most a pixel in any frame, which tells growing in place from
        // sliding in.
        for (std::size_t i = 0; i < frames.size(); ++i) {
            EXPECT_NEAR(centre(frames[i]).x, centre(openRect).x, 1) << "frame " << i;
            EXPECT_NEAR(centre(frames[i]).y, centre(openRect).y, 1) << "frame " << i << " slides";
        }

        sl::GameObject& close = play.object(c.closeButton);
        EXPECT_TRUE(sl::tapReaches(close));
        play.tap(c.closeButton);
        int shrinking = 0;
        // Each drawn frame is compared with the one before, starting from the open panel, so
        // neither width nor opacity may rise again on the way out.
        float lastWidth = openRect.width, lastAlpha = 1;
        for (int frame = 0; frame < 20; ++frame, play.frames(1)) {
            sl::test::DrawnPanel p = sl::test::drawnPanel(panel, list);
            // Once the panel is gone there is nothing to measure; the remaining frames pass
            // without counting as shrinking.
            if (!p.frame) continue;
            ++shrinking;
            EXPECT_FALSE(sl::tapReaches(close))
                << "frame " << frame << ": a closing panel is pressed";
            expectContentsInside(list, p, frame);
            sl::Rect r = sl::test::drawnBounds(list, *p.frame);
            EXPECT_LE(r.width, lastWidth + 1e-3f) << "frame " << frame;
            EXPECT_LE(p.frame->color.a, lastAlpha + 1e-4f) << "frame " << frame;
            EXPECT_NEAR(centre(r).y, centre(openRect).y, 1) << "frame " << frame;
            lastWidth = r.width;
            lastAlpha = p.frame->color.a;
        }
        EXPECT_GE(shrinking, 3) << "it shrinks away over a few frames";
        // lastWidth holds the last frame that was still drawn. It must be under half the open
        // width, so the panel cannot vanish while still large.
        EXPECT_LT(lastWidth, openRect.width * 0.5f);
        sl::test::DrawnPanel closed = sl::test::drawnPanel(panel, list);
        EXPECT_FALSE(closed.frame) << "nothing of it is left";
    }
}

}  // namespace
