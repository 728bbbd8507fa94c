// The pager of a real part list: taps and drags during a move, paging without animation, and
// the pop-up of the build canvas.
#include <gtest/gtest.h>

#include <cmath>

#include "builder/ConfirmationPopUp.h"
#include "builder/UIManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "tests/builder/BuilderPlay.h"

namespace sl::test {
namespace {

// How far a move from `start` to `target` has come at `x`: 0 at the start, 1 on arrival.
float progress(float x, float start, float target) {
    return std::fabs((x - start) / (target - start));
}

// At 64 frames a second each frame of a move closes 7/64 of the gap left, so after k frames
// the move has come 1 - (57/64)^k of the way: 0.6860 after 10, 0.7203 after 11, 0.9448 after
// 25, 0.9508 after 26.
TEST(StepScroller, AMoveAnnouncesPastSevenTenthsAndFreesTheListPastNineteenTwentieths) {
    BuilderPlay play("ak47");
    play.openBuild();
    play.category("Stock List");
    StepScroller& s = play.scroller("Stock List");
    const float& x = s.scoRect->content->anchoredPosition.x;
    const float start = x;
    const float target = 750 - s.tiles[2]->layoutRect()->anchoredPosition.x;
    ASSERT_GT(std::fabs(target - start), 400) << "two pages away";
    std::vector<float> announcedAt;
    s.OnSelectionChanged.add([&](int) { announcedAt.push_back(progress(x, start, target)); });

    play.tap(BuilderPlay::tile("Stock List", "Skeleton"));
    ASSERT_TRUE(s.isAutoPositioning());
    // The progress of the last frame that ended with the list held, and of the frame before.
    float lastHeld = 0, beforeLastHeld = 0;
    for (int frame = 0; s.isAutoPositioning() && frame < 200; ++frame) {
        if (!s.scoRect->enabled()) beforeLastHeld = lastHeld, lastHeld = progress(x, start, target);
        play.frames(1);
    }
    EXPECT_FALSE(s.isAutoPositioning());
    ASSERT_EQ(announcedAt.size(), 1u);
    EXPECT_NEAR(announcedAt[0], 0.7203f, 0.0005f) << "announced on the 11th frame of the move";
    // The frame that finds the move past 0.95 frees the list and moves on once more.
    EXPECT_NEAR(lastHeld, 0.9508f, 0.0005f);
    EXPECT_NEAR(beforeLastHeld, 0.9448f, 0.0005f);
    EXPECT_TRUE(s.scoRect->enabled());
    EXPECT_EQ(play.centred("Stock List"), 2);
}

TEST(StepScroller, TapsAndDragsDuringAMoveAreIgnored) {
    BuilderPlay play("ak47");
    play.openBuild();
    play.category("Stock List");
    StepScroller& s = play.scroller("Stock List");
    play.tap(BuilderPlay::tile("Stock List", "Skeleton"));
    // The tap only starts the move. This must hold before the next inputs, otherwise they would
    // not arrive during a move and the test would show nothing.
    ASSERT_TRUE(s.isAutoPositioning());
    EXPECT_FALSE(s.scoRect->enabled());  // the player cannot drag it meanwhile
    play.tap(BuilderPlay::tile("Stock List", "Wood"));
    play.slowDrag(BuilderPlay::tile("Stock List", "Wood"), 200, 4);
    EXPECT_FALSE(s.isDragging);
    // Enough time for the move to finish. Resting on index 2, the Skeleton tile, shows that
    // neither the Wood tap nor the drag changed the target, and the scroll view is handed back to
    // the player.
    play.advance(1.5);
    EXPECT_EQ(play.centred("Stock List"), 2);
    EXPECT_FALSE(s.isAutoPositioning());
    EXPECT_FALSE(s.isFixedMoving);
    EXPECT_TRUE(s.scoRect->enabled());
    EXPECT_TRUE(play.shown("pivot/recoil/skeleton stock"));
}

TEST(StepScroller, PagingWithoutAnimationCentresAndAnnouncesInTheSameFrame) {
    BuilderPlay play("bush");
    play.openBuild();
    play.category("Grip List");
    StepScroller& s = play.scroller("Grip List");
    std::vector<int> heard;
    s.OnSelectionChanged.add([&](int i) { heard.push_back(i); });
    s.SetPostion(2, false);
    // No frame has run since the call, so the listener must have been called from inside
    // SetPostion itself.
    EXPECT_EQ(heard, std::vector<int>{2});
    // A tile's position is relative to the content, so adding the content's own offset gives its
    // place in the viewport, where 750 is the middle.
    EXPECT_NEAR(
        s.scoRect->content->anchoredPosition.x + s.tiles[2]->layoutRect()->anchoredPosition.x, 750,
        0.01);
    EXPECT_TRUE(play.shown("pivot/recoil/angled grip"));
    s.SetPostion(2, false);  // the same page again: nothing new to announce
    s.SetPostion(9, false);  // no such page: ignored
    EXPECT_EQ(heard, std::vector<int>{2});
}

TEST(ConfirmationPopUp, ShowsOkAloneOrYesAndNoAndAnswersThroughItsButtons) {
    BuilderPlay play("sar");
    ASSERT_TRUE(UIManager::instance);
    ConfirmationPopUp* popUp = UIManager::instance->confirmationPopUp();
    ASSERT_TRUE(popUp);
    std::vector<bool> answers;
    // The last field picks the layout: true shows OK alone, false shows Yes and No.
    PopUpDetails ok{"The scope is yours", "Unlocked", [&](bool yes) { answers.push_back(yes); },
                    true};
    popUp->Init(ok);
    EXPECT_TRUE(popUp->okButton->activeSelf());
    EXPECT_FALSE(popUp->yesButton->activeSelf());
    EXPECT_FALSE(popUp->noButton->activeSelf());
    EXPECT_EQ(popUp->messageTxt->text, "The scope is yours");
    play.tap("Build Controller/Pop Up/OK Button");
    PopUpDetails question{"Watch a video?", "Scope", [&](bool yes) { answers.push_back(yes); },
                          false};
    popUp->Init(question);
    EXPECT_FALSE(popUp->okButton->activeSelf());
    EXPECT_TRUE(popUp->yesButton->activeSelf());
    // The pop-up stays up after an answer, so both buttons can be tapped in turn for one question.
    // With the earlier OK the answers read true, false, true.
    play.tap("Build Controller/Pop Up/No Button");
    play.tap("Build Controller/Pop Up/Yes Button");
    EXPECT_EQ(answers, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(popUp->gameObject().activeSelf());  // hiding is the scene's business
}

}  // namespace
}  // namespace sl::test
