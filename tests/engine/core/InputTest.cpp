/*
 * Feeds events into Input's queue and checks the snapshot that a frame exposes: presses and
 * releases, held keys, touch phases and positions. Events take effect when a frame begins, so a
 * test queues first, advances a frame and then reads the fields. The first two tests advance
 * frames through the engine, while the last calls beginFrame on a bare Input. The table of window
 * shapes fixes the picture rectangle whose origin is subtracted from pointer and touch positions.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "tests/support/Play.h"

namespace sl::test {
namespace {

TEST(InputSnapshot, APressAndReleaseQueuedTogetherAreSeenInTwoFrames) {
    Play play;
    play.load("smoke");
    Input& in = play.engine().input();
    in.queue(InputEvent::pointer(InputEvent::Type::PointerDown, {10, 20}));
    in.queue(InputEvent::pointer(InputEvent::Type::PointerUp, {30, 40}));
    // This frame takes the press and leaves the release queued; taking both would let a quick
    // click pass without a frame in which it is down.
    play.frames(1);
    EXPECT_TRUE(in.down);
    EXPECT_FALSE(in.up);
    EXPECT_EQ(in.position, (Vec2{10, 20}));
    play.frames(1);
    EXPECT_FALSE(in.down);
    EXPECT_TRUE(in.up);
    EXPECT_EQ(in.position, (Vec2{30, 40}));
    // down and up last one frame, so with nothing queued they clear.
    play.frames(1);
    EXPECT_FALSE(in.down || in.up || in.held);
}

TEST(InputSnapshot, KeysAndTouches) {
    Play play;
    play.load("smoke");
    Input& in = play.engine().input();
    in.queue(InputEvent::keyEvent(InputEvent::Type::KeyDown, Key::Escape));
    in.queue(InputEvent::touch(InputEvent::Type::TouchDown, 7, {5, 5}));
    play.frames(1);
    // A key and a touch queued together both arrive in this frame, unlike the press and release of
    // one pointer.
    EXPECT_TRUE(in.keysDown[static_cast<int>(Key::Escape)]);
    ASSERT_EQ(in.touchList.size(), 1u);
    EXPECT_EQ(in.touchList[0].phase, Touch::Phase::Began);
    in.queue(InputEvent::touch(InputEvent::Type::TouchMove, 7, {8, 5}));
    play.frames(1);
    EXPECT_FALSE(in.keysDown[static_cast<int>(Key::Escape)]);
    // keysDown marks the frame of the press, while keysHeld stays set because no release has been
    // queued.
    EXPECT_TRUE(in.keysHeld[static_cast<int>(Key::Escape)]);
    EXPECT_EQ(in.touchList[0].phase, Touch::Phase::Moved);
    in.queue(InputEvent::touch(InputEvent::Type::TouchUp, 7, {8, 5}));
    play.frames(1);
    // An ended touch stays in the list for one frame so that its end can be seen, and is gone in
    // the next.
    EXPECT_EQ(in.touchList[0].phase, Touch::Phase::Ended);
    play.frames(1);
    EXPECT_TRUE(in.touchList.empty());
}

struct PictureCase {
    const char* name;
    int width, height;
    Rect picture;
};

// Test names show the case, not its bytes.
void PrintTo(const PictureCase& c, std::ostream* os) {
    *os << c.name;
}

class PictureInWindow : public ::testing::TestWithParam<PictureCase> {};

// Shapes from 4:3 to 21:9 fill the window. A wider one is cut to 21:9: 1080 * 21 / 9 = 2520,
// leaving (3840 - 2520) / 2 = 660 on each side. A narrower one gets a 16:9 picture: 1080 * 9 / 16
// = 607.5, rounded to 608, at y = (1920 - 608) / 2 = 656.
TEST_P(PictureInWindow, IsTheLandscapeRectangleCentredInIt) {
    const PictureCase& c = GetParam();
    EXPECT_EQ(Screen::pictureIn(c.width, c.height), c.picture);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, PictureInWindow,
    ::testing::Values(PictureCase{"Wide16by9", 1280, 720, {0, 0, 1280, 720}},
                      PictureCase{"Square4by3", 1024, 768, {0, 0, 1024, 768}},
                      PictureCase{"Phone19by9", 2340, 1080, {0, 0, 2340, 1080}},
                      PictureCase{"Ultrawide21by9", 2520, 1080, {0, 0, 2520, 1080}},
                      PictureCase{"WiderThan21by9", 3840, 1080, {660, 0, 2520, 1080}},
                      PictureCase{"Portrait", 1080, 1920, {0, 656, 1080, 608}},
                      PictureCase{"NarrowerThan4by3", 1000, 1000, {0, 218, 1000, 563}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InputSnapshot, PointerAndTouchesAreMappedIntoThePicture) {
    Input in;
    // The screen size must be set before beginFrame, which maps the queued positions with it.
    in.screenWidth = 1080;
    in.screenHeight = 1920;
    in.queue(InputEvent::pointer(InputEvent::Type::PointerDown, {100, 700}));
    in.queue(InputEvent::touch(InputEvent::Type::TouchDown, 3, {50, 1300}));
    in.beginFrame();
    // The picture in a 1080 by 1920 window starts at y = 656, so 700 becomes 44 and the touch at
    // 1300 becomes 644; x keeps its value.
    EXPECT_EQ(in.position, (Vec2{100, 44}));
    ASSERT_EQ(in.touchList.size(), 1u);
    EXPECT_EQ(in.touchList[0].position, (Vec2{50, 644}));
}

}  // namespace
}  // namespace sl::test
