// The colt's cylinder drawn offscreen as it opens and closes: out of the frame on its crane with
// its chamber face showing, the frame window left empty, and back in the window again.
#include <gtest/gtest.h>

#include <string>

#include "engine/backend/sdl/Offscreen.h"
#include "engine/content/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/store/Preferences.h"
#include "tests/engine/sdl/Pixels.h"
#include "tests/gun/GunScene.h"

namespace sl::test::revolver_cylinder_render {
namespace {

constexpr int kWidth = 1280, kHeight = 720;
const std::string kParts = "colt parts/pivot/recoil/movable part/parts";

void noHints(Play& p) {
    p.engine().preferences().setInt("hints", 0);
}

// The middle of the screen rectangle a sprite covers (its outline and shading edges left out).
Rect innerBounds(const SpriteRenderer& s) {
    const Vec2 size = s.sprite()->worldSize();
    const Vec2 pivot = s.sprite()->pivot;
    Vec2 lo = onScreen(
        s.transform().transformPoint({(0.2f - pivot.x) * size.x, (0.2f - pivot.y) * size.y, 0}));
    Vec2 hi = onScreen(
        s.transform().transformPoint({(0.8f - pivot.x) * size.x, (0.8f - pivot.y) * size.y, 0}));
    return {std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::abs(hi.x - lo.x),
            std::abs(hi.y - lo.y)};
}

class RevolverCylinder : public ::testing::Test {
  protected:
    Picture draw() {
        screen.draw(gun.p().engine());
        return Picture(screen.surface());
    }
    // The share of a region's pixels drawn in the background's colour.
    float emptyShare(const Picture& p, Rect r) {
        const Rgb background = p.atPixel(kWidth / 2, 2);
        return static_cast<float>(p.count(r, [&](Rgb c) { return near(c, background, 6); })) /
               (r.width * r.height);
    }
    SpriteRenderer& sprite(const std::string& path) {
        return gun.p().component<SpriteRenderer>(kParts + "/" + path);
    }

    gun_test::GunScene gun{"colt", PlayOptions{.width = kWidth, .height = kHeight}, noHints};
    Offscreen screen{kWidth, kHeight};
};

TEST_F(RevolverCylinder, SwingsOutOfTheFrameWindowAndBack) {
    gun.settle();
    // The window is where the closed cylinder's side shows; the face is where it shows open.
    const Rect window = innerBounds(sprite("pivot/cev pivot/side"));
    const Picture closed = draw();

    gun.p().tap(kParts + "/cylinder");
    gun.p().advance(0.5);
    const Rect face = innerBounds(sprite("pivot/cev pivot/burence/art"));
    const Picture open = draw();

    gun.p().tap(kParts + "/pivot/cev pivot/burence");
    gun.p().advance(1.5);  // the spent cases it drops have fallen away
    const Picture closedAgain = draw();

    EXPECT_FALSE(face.overlaps(window)) << "the open cylinder is drawn outside the window";
    EXPECT_LT(emptyShare(closed, window), 0.05f) << "closed, the cylinder fills the window";
    EXPECT_GT(emptyShare(closed, face), 0.95f) << "closed, nothing hangs under the barrel";
    EXPECT_GT(emptyShare(open, window), 0.95f) << "open, the frame window is empty";
    EXPECT_LT(emptyShare(open, face), 0.05f) << "open, the chamber face is drawn";
    EXPECT_LT(emptyShare(closedAgain, window), 0.05f) << "closed again, back in the window";
    EXPECT_GT(emptyShare(closedAgain, face), 0.95f) << "closed again, gone from under the barrel";
    EXPECT_EQ(closedAgain.differing(closed, 8), 0) << "closed again as it started";
}

}  // namespace
}  // namespace sl::test::revolver_cylinder_render
