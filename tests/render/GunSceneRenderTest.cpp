// Every gun scene drawn offscreen as the player sees it: a gun and its controls on screen, and
// a shot that shows (the muzzle flash drawn at the muzzle, the moving part drawn back).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "engine/backend/sdl/Offscreen.h"
#include "engine/content/BuildList.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/sdl/Pixels.h"
#include "tests/gun/GunScene.h"

namespace sl::test::gun_scene_render {
namespace {

constexpr int kWidth = 1280, kHeight = 720;

// The scenes of the build list with a firing controller.
std::vector<std::string> gunScenes() {
    std::vector<std::string> guns;
    BuildList list = BuildList::read(SLIDELOCK_CONTENT_DIR);
    for (const std::string& s : list.scenes()) {
        std::ifstream in(std::filesystem::path(SLIDELOCK_CONTENT_DIR) / "scenes" / (s + ".json"));
        std::string text((std::istreambuf_iterator<char>(in)), {});
        if (text.find("\"type\": \"Shot\"") != std::string::npos) guns.push_back(s);
    }
    return guns;
}

class GunPicture : public ::testing::TestWithParam<std::string> {
  protected:
    Picture draw() {
        screen.draw(gun.p().engine());
        return Picture(screen.surface());
    }
    gun_test::GunScene gun{GetParam(), PlayOptions{.width = kWidth, .height = kHeight}};
    Offscreen screen{kWidth, kHeight};
};

TEST_P(GunPicture, ShowsTheGunAndItsControls) {
    gun.settle();
    Picture p = draw();
    Rgb background = p.atPixel(kWidth / 2, 2);
    int drawn = p.count([&](Rgb c) { return !near(c, background, 6); });
    EXPECT_GT(drawn, kWidth * kHeight / 20) << "a gun fills a good part of the screen";
    EXPECT_GT(p.distinctColours(), 200) << "shaded art, not flat shapes";
    Rect fire = gun.p().component<RectTransform>("Controls/Fire Button").screenRect();
    EXPECT_GT(p.count(fire, [&](Rgb c) { return !near(c, background, 6); }),
              fire.width * fire.height / 3)
        << "the fire button";
}

TEST_P(GunPicture, AShotShowsItsFlashAndMovesThePart) {
    gun.settle();
    Picture ready = draw();
    // The part a shot drives back and forth; a pump gun's stays until it is pumped.
    sl::GameObject* mover = gun.shot().isShotgun || !gun.shot().MovableRep
                                ? nullptr
                                : &gun.shot().MovableRep->gameObject();
    Vec3 rest = mover ? mover->transform().localPosition() : Vec3{};
    auto* moverArt = mover ? mover->getComponentInChildren<SpriteRenderer>() : nullptr;
    Rect moverAtRest = moverArt ? onScreenBounds(*moverArt) : Rect{};

    int before = gun.fired();
    gun.p().press(gun.trigger());
    for (int i = 0; i < 120 && gun.fired() == before; ++i) gun.p().frames(1);
    ASSERT_GT(gun.fired(), before) << "the trigger fired no shot";

    // The flash: particles in flight around the muzzle, drawn.
    Picture shot = draw();
    std::vector<ParticleEmitter*> emitters;
    for (GameObject* root : gun.p().engine().world().activeScene()->roots())
        root->getComponentsInChildren(emitters);
    int flashPixels = 0, emittersFlying = 0;
    for (ParticleEmitter* e : emitters) {
        if (e->particles().empty()) continue;
        ++emittersFlying;
        Rect around = aroundWorld(e->particles().front().position, 40);
        flashPixels = std::max(flashPixels, shot.differing(ready, around, 24));
    }
    EXPECT_GT(emittersFlying, 0);
    EXPECT_GT(flashPixels, 150) << "no flash, smoke or case drawn where the particles are";

    // The moving part travels back and forth: at some frame it is drawn away from its rest.
    if (mover) {
        ASSERT_NE(moverArt, nullptr) << mover->path() << " has no art";
        int moved = 0;
        for (int i = 0; i < 30 && moved == 0; ++i) {
            gun.p().frames(1);
            if (mover->transform().localPosition() == rest) continue;
            moved = draw().differing(ready, moverAtRest, 24);
        }
        EXPECT_GT(moved, 100) << "the slide or bolt was not drawn moving";
    }
    gun.p().release();
}

// The options panel dims the gun screen behind it, and the screen comes back as it was when the
// panel closes.
TEST(OptionsPicture, ThePanelDimsWhatIsBehindIt) {
    gun_test::GunScene gun{"ak47", PlayOptions{.width = kWidth, .height = kHeight}};
    Offscreen screen{kWidth, kHeight};
    auto draw = [&] {
        screen.draw(gun.p().engine());
        return Picture(screen.surface());
    };
    gun.settle();
    Rect fire = gun.p().component<RectTransform>("Controls/Fire Button").screenRect();
    Vec2 at{fire.x + fire.width / 2, fire.y + fire.height / 2};
    Picture before = draw();
    gun.p().tap("Controls/Options Button");
    gun.p().advance(0.5);
    Picture open = draw();
    EXPECT_LT(open.at(at.x, at.y).max(), before.at(at.x, at.y).max() * 0.7)
        << "the fire button beside the panel is dimmed";
    EXPECT_LT(open.at(kWidth / 2.0f, 2).max(), before.at(kWidth / 2.0f, 2).max())
        << "the background is dimmed";
    gun.p().tap("Controls/Canvas new/Menu Panel/Close Button");
    gun.p().advance(0.5);
    EXPECT_EQ(draw().differing(before, fire), 0) << "nothing stays dimmed";
}

INSTANTIATE_TEST_SUITE_P(Guns, GunPicture, ::testing::ValuesIn(gunScenes()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace sl::test::gun_scene_render
