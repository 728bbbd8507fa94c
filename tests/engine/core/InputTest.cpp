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
    play.frames(1);
    EXPECT_TRUE(in.down);
    EXPECT_FALSE(in.up);
    EXPECT_EQ(in.position, (Vec2{10, 20}));
    play.frames(1);
    EXPECT_FALSE(in.down);
    EXPECT_TRUE(in.up);
    EXPECT_EQ(in.position, (Vec2{30, 40}));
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
    EXPECT_TRUE(in.keysDown[static_cast<int>(Key::Escape)]);
    ASSERT_EQ(in.touchList.size(), 1u);
    EXPECT_EQ(in.touchList[0].phase, Touch::Phase::Began);
    in.queue(InputEvent::touch(InputEvent::Type::TouchMove, 7, {8, 5}));
    play.frames(1);
    EXPECT_FALSE(in.keysDown[static_cast<int>(Key::Escape)]);
    EXPECT_TRUE(in.keysHeld[static_cast<int>(Key::Escape)]);
    EXPECT_EQ(in.touchList[0].phase, Touch::Phase::Moved);
    in.queue(InputEvent::touch(InputEvent::Type::TouchUp, 7, {8, 5}));
    play.frames(1);
    EXPECT_EQ(in.touchList[0].phase, Touch::Phase::Ended);
    play.frames(1);
    EXPECT_TRUE(in.touchList.empty());
}

}  // namespace
}  // namespace sl::test
