// A portrait window shows the landscape game letterboxed: black bars, every control inside the
// picture, and a tap where a control is drawn reaches that control.
#include <gtest/gtest.h>

#include "engine/backend/sdl/Offscreen.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "gun/CameraZoom.h"
#include "tests/engine/sdl/Pixels.h"
#include "tests/gun/GunScene.h"

namespace sl::test::letterbox {
namespace {

// Each test loads the glock scene in a tall window and lets it settle. Control rectangles are
// measured from the picture's corner, so both tests shift them by the picture's position to get
// window pixels. One test then counts drawn pixels there, and the other queues pointer events
// there and checks the zoom state.
constexpr int kWidth = 1080, kHeight = 1920;

// Shifts without scaling: with the picture at y 656, a control at y 10 lands at window y 666.
Rect inWindow(Rect screen, Rect picture) {
    return {screen.x + picture.x, screen.y + picture.y, screen.width, screen.height};
}

// Shared edges count as inside, so a control may sit flush against the picture's border.
bool inside(Rect r, Rect outer) {
    return r.x >= outer.x && r.y >= outer.y && r.x + r.width <= outer.x + outer.width &&
           r.y + r.height <= outer.y + outer.height;
}

TEST(Letterbox, APortraitWindowShowsTheWholeLandscapeGameBetweenBlackBars) {
    gun_test::GunScene gun("glock", PlayOptions{.width = kWidth, .height = kHeight});
    gun.settle();
    Offscreen screen(kWidth, kHeight);
    screen.draw(gun.p().engine());
    Picture p(screen.surface());

    Rect picture = gun.p().engine().input().picture();
    EXPECT_EQ(picture, (Rect{0, 656, 1080, 608}));
    auto notBlack = [](Rgb c) { return c.max() > 0; };
    EXPECT_EQ(p.count({0, 0, kWidth, picture.y}, notBlack), 0) << "the lower bar";
    // Y grows upwards: the picture ends at 656 + 608 = 1264, leaving 656 rows above, as many as
    // below.
    float top = picture.y + picture.height;
    EXPECT_EQ(p.count({0, top, kWidth, kHeight - top}, notBlack), 0) << "the upper bar";

    // Sampled just inside the picture, since a sample from the bar would be black and make plain
    // backdrop count as drawn control.
    Rgb background = p.at(kWidth / 2.0f, picture.y + 2);
    for (const char* control : {"Fire Button", "Reload Button", "Fire Mode Button", "Zoom Button",
                                "Back Button", "Build Button", "Options Button"}) {
        SCOPED_TRACE(control);
        Rect r = inWindow(
            gun.p().component<RectTransform>(std::string("Controls/") + control).screenRect(),
            picture);
        EXPECT_TRUE(inside(r, picture));
        EXPECT_GT(p.count(r, [&](Rgb c) { return !near(c, background, 6); }),
                  r.width * r.height / 3)
            << "drawn where it is";
    }
}

TEST(Letterbox, ATapInThePictureHitsTheControlDrawnUnderIt) {
    gun_test::GunScene gun("glock", PlayOptions{.width = kWidth, .height = kHeight});
    gun.settle();
    Input& input = gun.p().engine().input();
    Vec2 at = inWindow(gun.p().component<RectTransform>("Controls/Zoom Button").screenRect(),
                       input.picture())
                  .center();
    // Window pixels, as the window's backend queues them.
    input.queue(InputEvent::pointer(InputEvent::Type::PointerDown, at));
    // The press gets a frame of its own before the release is queued.
    gun.p().frames(1);
    input.queue(InputEvent::pointer(InputEvent::Type::PointerUp, at));
    gun.p().frames(2);
    EXPECT_TRUE(gun.p().component<CameraZoom>("Main Camera").isZoomed);
}

}  // namespace
}  // namespace sl::test::letterbox
