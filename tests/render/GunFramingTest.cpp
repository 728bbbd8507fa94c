// Every gun framed clear of its controls: at 4:3, 16:9 and 21:9, in either hand's layout and
// with the gun facing either way, in the
// normal view (through a shot's recoil, with the whole gun) and zoomed in (the parts a player
// touches), no drawn part overlaps a drawn control; in build mode with each list open (also in
// the portrait letterbox), neither the gun nor a control lies under the list or the category
// bar. Rectangles come from the loaded scene after its frames have run.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>

#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/store/Preferences.h"
#include "engine/ui/CameraFit.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "gun/CameraZoom.h"
#include "tests/gun/GunScene.h"

namespace sl::test::gun_framing {
namespace {

struct Shape {
    const char* name;
    int width, height;
    friend void PrintTo(const Shape& s, std::ostream* os) { *os << s.name; }
};
constexpr Shape kShapes[] = {{"4by3", 1024, 768}, {"16by9", 1280, 720}, {"21by9", 2520, 1080}};
const char* const kGuns[] = {"ak47", "bush", "master",  "dragunov", "glock",
                             "sar",  "p3",   "shotgun", "colt"};

struct Drawn {
    std::string path;
    Rect rect;
};

Rect screenBounds(const SpriteRenderer& s) {
    const Camera& camera = *Camera::main();
    Rect world;
    s.bounds(s.transform(), world);  // its own space: the sprite's quad
    Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (Vec2 c : {Vec2{world.x, world.y}, Vec2{world.x + world.width, world.y},
                   Vec2{world.x, world.y + world.height},
                   Vec2{world.x + world.width, world.y + world.height}}) {
        Vec2 p = camera.worldToScreen(s.transform().transformPoint({c.x, c.y, 0})).xy();
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void drawnBelow(const GameObject& o, std::vector<Drawn>& out) {
    std::vector<SpriteRenderer*> sprites;
    o.getComponentsInChildren(sprites);
    for (SpriteRenderer* s : sprites)
        if (s->isLive() && s->sprite()) out.push_back({s->gameObject().path(), screenBounds(*s)});
}

// What a player touches: the parts with colliders, and what the scene keeps in view (grips).
std::vector<Drawn> touchedParts(Play& p, const std::string& gun) {
    std::vector<Drawn> out;
    std::vector<BoxCollider*> boxes;
    std::vector<BoxCollider2D*> boxes2;
    GameObject& root = p.object(gun + " parts");
    root.getComponentsInChildren(boxes);
    root.getComponentsInChildren(boxes2);
    for (auto* b : boxes) drawnBelow(b->gameObject(), out);
    for (auto* b : boxes2) drawnBelow(b->gameObject(), out);
    for (GameObject* kept : p.component<CameraFit>("Main Camera").keepInView)
        drawnBelow(*kept, out);
    return out;
}

// Every drawn control of the gun's control layer but the first-use arrow, which points at the
// gun by design, and the options menu, which covers the gun while it is open.
std::vector<Drawn> controls(Play& p) {
    std::vector<Drawn> out;
    std::vector<RectTransform*> rects;
    p.object("Controls").getComponentsInChildren(rects);
    for (RectTransform* r : rects) {
        const GameObject& o = r->gameObject();
        std::string path = o.path();
        if (path.find("Controls/Hint") == 0 || path.find("Canvas new") != std::string::npos)
            continue;
        const auto* text = o.getComponent<Text>();
        if (!o.getComponent<Image>() && !(text && !text->text.empty())) continue;
        out.push_back({path, r->screenRect()});
    }
    return out;
}

std::string clashes(const std::vector<Drawn>& parts, const std::vector<Drawn>& controls) {
    std::ostringstream out;
    for (const Drawn& part : parts)
        for (const Drawn& c : controls)
            if (part.rect.overlaps(c.rect)) out << "\n  " << part.path << " under " << c.path;
    return out.str();
}

// The layouts by their bits: 1 left-handed controls, 2 the gun facing left.
void leftHanded(Play& p) {
    p.engine().preferences().setInt("left handed", 1);
}
void facingLeft(Play& p) {
    p.engine().preferences().setInt("gun faces left", 1);
}
void leftHandedFacingLeft(Play& p) {
    leftHanded(p);
    facingLeft(p);
}
constexpr void (*kLayouts[])(Play&) = {nullptr, leftHanded, facingLeft, leftHandedFacingLeft};

std::string layoutName(int layout) {
    return std::string(layout & 1 ? "_left" : "") + (layout & 2 ? "_facingleft" : "");
}

// A gun, the window's shape and the layout's bits.
using Framing = std::tuple<const char*, Shape, int>;

class GunFraming : public ::testing::TestWithParam<Framing> {
  protected:
    std::string gunName() const { return std::get<0>(GetParam()); }
    int layout() const { return std::get<2>(GetParam()); }
    PlayOptions shaped() const {
        PlayOptions o;
        o.width = std::get<1>(GetParam()).width;
        o.height = std::get<1>(GetParam()).height;
        return o;
    }
    gun_test::GunScene gun{gunName(), shaped(), kLayouts[layout()]};
};

TEST_P(GunFraming, TheWholeGunStaysClearOfTheControlsThroughAShot) {
    gun.settle();
    std::vector<Drawn> whole;
    drawnBelow(gun.p().object(gunName() + " parts"), whole);
    ASSERT_FALSE(whole.empty());
    EXPECT_EQ(clashes(whole, controls(gun.p())), "") << "at rest";
    // And it fills the room the controls leave it, in one direction at least.
    Rect all = whole.front().rect;
    for (const Drawn& d : whole) {
        float x1 = std::max(all.x + all.width, d.rect.x + d.rect.width);
        float y1 = std::max(all.y + all.height, d.rect.y + d.rect.height);
        all.x = std::min(all.x, d.rect.x);
        all.y = std::min(all.y, d.rect.y);
        all.width = x1 - all.x;
        all.height = y1 - all.y;
    }
    Rect room = gun.p().component<CameraFit>("Main Camera").safeRect();
    EXPECT_GT(std::max(all.width / room.width, all.height / room.height), 0.75f);

    gun.p().press(gun.trigger());
    std::string during;
    for (int i = 0; i < 30; ++i) {
        gun.p().frames(1);
        whole.clear();
        drawnBelow(gun.p().object(gunName() + " parts"), whole);
        if (during.empty()) during = clashes(whole, controls(gun.p()));
    }
    gun.p().release();
    EXPECT_EQ(during, "") << "in recoil";
}

TEST_P(GunFraming, ZoomedInTheTouchedPartsStayClearOfTheControls) {
    gun.settle();
    auto pixelsPerUnit = [] { return Screen::height() / (2 * Camera::main()->viewSize()); };
    float normal = pixelsPerUnit();
    gun.p().tap("Controls/Zoom Button");
    gun.p().advance(1);
    ASSERT_TRUE(gun.p().component<CameraZoom>("Main Camera").isZoomed);
    EXPECT_GT(pixelsPerUnit(), normal * 1.1f) << "the zoom still draws the gun closer";
    EXPECT_EQ(clashes(touchedParts(gun.p(), gunName()), controls(gun.p())), "");
}

// The long guns are drawn about as long as each other: none is framed smaller than the others
// leave it room for.
class LongGunLength : public ::testing::TestWithParam<Shape> {};

TEST_P(LongGunLength, EachWithinATenthOfTheLongest) {
    PlayOptions o;
    o.width = GetParam().width;
    o.height = GetParam().height;
    std::map<std::string, float> drawn;
    for (const char* name : {"ak47", "bush", "dragunov", "shotgun"}) {
        gun_test::GunScene gun(name, o);
        gun.settle();
        std::vector<Drawn> parts;
        drawnBelow(gun.p().object(std::string(name) + " parts"), parts);
        ASSERT_FALSE(parts.empty()) << name;
        float lo = 1e9f, hi = -1e9f;
        for (const Drawn& d : parts) {
            lo = std::min(lo, d.rect.x);
            hi = std::max(hi, d.rect.x + d.rect.width);
        }
        drawn[name] = hi - lo;
    }
    float longest = 0;
    for (auto& [name, length] : drawn) longest = std::max(longest, length);
    for (auto& [name, length] : drawn)
        EXPECT_GE(length, longest * 0.9f) << name << " is drawn " << length << " px long, the "
                                          << "longest " << longest << " px";
}

INSTANTIATE_TEST_SUITE_P(Shapes, LongGunLength, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

// Build mode with a list open: the part list and the category bar, and the build button above.
// (The same gun, shape and layout as above; a suite of its own for the portrait letterbox.)
class BuildFraming : public GunFraming {};

// The build canvas's bars and the open list, as drawn rectangles.
std::vector<Drawn> buildPanels(Play& p, const std::string& list) {
    std::vector<Drawn> out;
    for (std::string path : {std::string("Build Controller/Categories"), list})
        out.push_back({path, p.component<RectTransform>(path).screenRect()});
    return out;
}

TEST_P(BuildFraming, WithAListOpenTheGunAndTheControlsStayClearOfThePanel) {
    gun.settle();
    gun.p().tap("Build Button");
    gun.p().advance(0.5);
    std::vector<std::string> lists;
    for (Transform* button : gun.p().object("Build Controller/Categories").transform().children())
        lists.push_back(button->gameObject().name());
    ASSERT_FALSE(lists.empty());
    for (std::string& list : lists) {
        list.replace(list.find(" Category"), std::string(" Category").size(), " List");
        std::string path = "Build Controller/" + list;
        gun.p().tap("Build Controller/Categories/" + list.substr(0, list.size() - 5) + " Category");
        gun.p().advance(0.6);  // the list slides in and the camera reframes
        ASSERT_TRUE(gun.p().find(path)) << list;
        std::vector<Drawn> whole;
        drawnBelow(gun.p().object(gunName() + " parts"), whole);
        std::vector<Drawn> panels = buildPanels(gun.p(), path);
        EXPECT_EQ(clashes(whole, panels), "") << list;
        EXPECT_EQ(clashes(controls(gun.p()), panels), "") << list;
        EXPECT_EQ(clashes(whole, controls(gun.p())), "") << list;
    }
}

constexpr Shape kBuildShapes[] = {
    {"4by3", 1024, 768}, {"16by9", 1280, 720}, {"21by9", 2520, 1080}, {"portrait", 1080, 1920}};

std::string caseName(const ::testing::TestParamInfo<Framing>& info) {
    return std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name +
           layoutName(std::get<2>(info.param));
}

INSTANTIATE_TEST_SUITE_P(GunsAndShapes, BuildFraming,
                         ::testing::Combine(::testing::ValuesIn(kGuns),
                                            ::testing::ValuesIn(kBuildShapes),
                                            ::testing::Range(0, 4)),
                         caseName);

INSTANTIATE_TEST_SUITE_P(GunsAndShapes, GunFraming,
                         ::testing::Combine(::testing::ValuesIn(kGuns),
                                            ::testing::ValuesIn(kShapes), ::testing::Range(0, 4)),
                         caseName);

}  // namespace
}  // namespace sl::test::gun_framing
