// Gun art where a player saw it read wrong, drawn offscreen from the real scenes and checked by
// region: a stock that leaves the screen or sticks up when folded, a light bar past a scope's
// lens, two pistols with one outline, iron sights mid-slide or standing under an optic. World
// places are the guns' own units (100 drawing pixels each, origin at the trigger guard's centre).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/backend/sdl/Offscreen.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Drawable.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/store/Preferences.h"
#include "gun/KunMove.h"
#include "menus/GunRoster.h"
#include "tests/engine/sdl/Pixels.h"
#include "tests/gun/GunScene.h"

namespace sl::test {
namespace {

struct ScreenSize {
    const char* name;
    int width, height;
    friend void PrintTo(const ScreenSize& s, std::ostream* os) { *os << s.name; }
};
constexpr ScreenSize kWide{"wide", 1280, 720}, kSquare{"four_by_three", 1024, 768};

// A gun scene with its hints off (no arrow over the parts), drawn on a keyed background so that
// dark parts are never taken for it.
struct DrawnGun {
    DrawnGun(const std::string& name, ScreenSize size)
        : gun(name, sized(size), [](Play& p) { p.engine().preferences().setInt("hints", 0); }),
          screen(size.width, size.height) {
        gun.settle();
        float* sky = gun.p().component<Camera>("Main Camera").background;
        sky[0] = 0, sky[1] = 1, sky[2] = 0;
    }
    static PlayOptions sized(ScreenSize size) {
        PlayOptions o;
        o.width = size.width;
        o.height = size.height;
        return o;
    }
    Picture draw() {
        screen.draw(gun.p().engine());
        return Picture(screen.surface());
    }
    // Taps a stock and waits past its motion and its tap lock.
    void tapStock(const std::string& stock) {
        gun.p().tap(stock);
        gun.p().advance(0.7);
    }
    static bool isBackground(Rgb c) { return near(c, {0, 255, 0}, 40); }
    static bool isBackground(const Picture& p, Vec2 world) {
        Vec2 s = onScreen({world.x, world.y, 0});
        return isBackground(p.at(s.x, s.y));
    }
    static bool isDrawn(Rgb c) { return !isBackground(c); }
    gun_test::GunScene gun;
    Offscreen screen;
};

// The screen rectangle between two world corners.
Rect between(Vec2 a, Vec2 b) {
    Vec2 p = onScreen({a.x, a.y, 0}), q = onScreen({b.x, b.y, 0});
    return {std::min(p.x, q.x), std::min(p.y, q.y), std::abs(q.x - p.x), std::abs(q.y - p.y)};
}

bool bright(Rgb c) {
    return c.min() > 225;
}

class BushStock : public ::testing::TestWithParam<ScreenSize> {};

// Every position of the sliding stock stays whole on screen: its art inside the picture and
// nothing of the gun cut by the picture's left edge.
TEST_P(BushStock, EveryPositionStaysOnScreen) {
    DrawnGun bush("bush", GetParam());
    const std::string stock = "bush parts/pivot/recoil/stock";
    auto& move = bush.gun.p().component<KunMove>(stock);
    auto& art = bush.gun.p().component<SpriteRenderer>(stock);
    const Vec3 expected[] = {move.startPos1, move.middlePos, move.endPos1};
    for (int position = 0; position < 3; ++position) {
        if (position > 0) bush.tapStock(stock);
        SCOPED_TRACE("stock position " + std::to_string(position));
        ASSERT_EQ(bush.gun.p().object(stock).transform().localPosition(), expected[position]);
        Picture p = bush.draw();
        Rect drawn = onScreenBounds(art);
        EXPECT_TRUE(p.whole().contains({drawn.x, drawn.y}) &&
                    p.whole().contains({drawn.x + drawn.width, drawn.y + drawn.height}))
            << "the stock is drawn at x " << drawn.x << ".." << drawn.x + drawn.width << ", y "
            << drawn.y << ".." << drawn.y + drawn.height;
        Rect leftEdge{0, drawn.y, 3, drawn.height};
        EXPECT_EQ(p.count(leftEdge, DrawnGun::isDrawn), 0)
            << "the picture's left edge cuts the stock";
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, BushStock, ::testing::Values(kWide, kSquare),
                         [](const auto& info) { return std::string(info.param.name); });

// The side-folding stock folds forward along the receiver: the fold changes nothing above the
// receiver's top, and the stock is gone from behind the gun.
TEST(AkStock, FoldsAlongTheReceiverNotAboveIt) {
    DrawnGun ak("ak47", kWide);
    const std::string stock = "ak47 parts/pivot/recoil/stock";
    Picture open = ak.draw();
    ak.tapStock(stock);
    Picture folded = ak.draw();
    const Vec3 hinge = ak.gun.p().object(stock).transform().position();

    // The receiver's top just ahead of the hinge, the highest drawn row of that column.
    float top = hinge.y + 2.5f;
    while (top > hinge.y && DrawnGun::isBackground(open, {hinge.x + 0.6f, top})) top -= 0.01f;
    ASSERT_GT(top, hinge.y) << "no receiver drawn ahead of the stock's hinge";

    Rect aboveReceiver = between({hinge.x - 0.2f, top + 0.04f}, {hinge.x + 4.5f, top + 1.5f});
    EXPECT_LT(folded.differing(open, aboveReceiver, 24), 20)
        << "the folded stock sticks up above the receiver";
    Rect behindGun = between({hinge.x - 3.5f, hinge.y - 0.5f}, {hinge.x - 0.5f, hinge.y + 0.5f});
    EXPECT_EQ(folded.count(behindGun, DrawnGun::isDrawn), 0)
        << "the stock still shows behind the gun";
    Rect alongside = between({hinge.x, hinge.y - 1.0f}, {hinge.x + 4.5f, hinge.y});
    EXPECT_GT(folded.differing(open, alongside, 24), 500)
        << "the folded stock is not drawn along the receiver";
}

// The scope from its eyecup to its objective, and the space just past the lens: no light bar,
// no white glass.
TEST(DragunovScope, NoBrightBarPastTheLens) {
    DrawnGun dragunov("dragunov", kWide);
    Picture p = dragunov.draw();
    const Rect scope = between({-0.8f, 1.35f}, {3.85f, 2.25f});
    const Rect pastLens = between({3.85f, 1.35f}, {4.2f, 2.25f});
    EXPECT_GT(p.count(scope, DrawnGun::isDrawn), scope.width * scope.height / 2)
        << "the scope is drawn";
    EXPECT_EQ(p.count(scope, bright), 0) << "white glass on the scope";
    EXPECT_EQ(p.count(pastLens, bright), 0) << "a bright bar past the scope's lens";
}

// The shotgun's stock runs straight from its toe to the wrist behind the trigger guard: along
// its length its underside only rises, with no grip or lump hanging below it.
TEST(ShotgunStock, ItsUndersideRisesFromTheToeToTheWrist) {
    DrawnGun shotgun("shotgun", kWide);
    shotgun.gun.p().object("Controls").setActive(false);  // the gun alone
    Picture p = shotgun.draw();
    Rect stock = onScreenBounds(
        shotgun.gun.p().component<SpriteRenderer>("shotgun parts/pivot/recoil/stock"));
    // From ahead of the butt plate and the toe to where the receiver and the guard begin.
    const int from = static_cast<int>(stock.x + stock.width * 0.2f);
    const int to = static_cast<int>(stock.x + stock.width * 0.75f);
    int risen = -1, risenAt = 0;  // the highest the underside has come so far, screen y up
    for (int x = from; x <= to; ++x) {
        int bottom = -1;
        for (int y = static_cast<int>(stock.y); y <= static_cast<int>(stock.y + stock.height); ++y)
            if (DrawnGun::isDrawn(p.at(x, y))) {
                bottom = y;
                break;
            }
        ASSERT_GE(bottom, 0) << "no stock drawn at x " << x;
        if (risen >= 0) {
            EXPECT_GE(bottom, risen - 1) << "the underside drops at x " << x << " to y " << bottom
                                         << ", below y " << risen << " at x " << risenAt;
        }
        if (bottom > risen) risen = bottom, risenAt = x;
    }
}

// Equips the tiles of a build list in turn, as a player does: a tap on a tile off centre pages
// to it and a second tap equips it; then back to handling.
void equip(DrawnGun& gun, const std::string& category, const std::vector<std::string>& tiles) {
    Play& p = gun.gun.p();
    const std::string list = "Build Controller/" + category + " List/Viewport/Content/";
    p.tap("Build Button");
    p.tap("Build Controller/Categories/" + category + " Category");
    p.advance(0.3);
    for (const std::string& tile : tiles) {
        p.tap(list + tile);
        p.advance(1);
    }
    p.tap(list + tiles.back());
    p.tap("Build Controller/Build Panel/Finish Button");  // "BACK" or "FINISH"
    p.tap("Build Controller/Build Panel/Finish Button");
    gun.gun.settle();
}

struct DragunovOptic {
    std::vector<std::string> tiles;  // to page through to the one equipped; none: the default
    bool scope, redDot;
};

// The Dragunov's optic is one part of its optic list: the scope by default, the red dot in its
// place, nothing above the receiver with iron sights. Sampled where only that optic is drawn:
// the scope's eyecup behind the receiver, the red dot's top above the scope's turret.
TEST(DragunovOptic, OneOpticAtATime) {
    const DragunovOptic rows[] = {
        {{}, true, false},
        {{"Red dot"}, false, true},
        {{"Red dot", "Iron sight"}, false, false},
    };
    for (const DragunovOptic& row : rows) {
        SCOPED_TRACE(row.tiles.empty() ? std::string("the default") : row.tiles.back());
        DrawnGun dragunov("dragunov", kWide);
        if (!row.tiles.empty()) equip(dragunov, "Optic", row.tiles);
        dragunov.gun.p().object("Controls").setActive(false);  // the gun alone
        Picture p = dragunov.draw();
        const Rect eyecup = between({-0.68f, 1.58f}, {-0.54f, 1.86f});
        const Rect redDotTop = between({1.25f, 2.26f}, {1.75f, 2.32f});
        auto drawnShare = [&](Rect r) {
            return static_cast<float>(p.count(r, DrawnGun::isDrawn)) / (r.width * r.height);
        };
        EXPECT_EQ(drawnShare(eyecup) > 0.8f, row.scope) << "the scope's eyecup";
        EXPECT_EQ(drawnShare(redDotTop) > 0.8f, row.redDot) << "the red dot";
        const Rect aboveReceiver = between({-0.7f, 1.5f}, {2.8f, 2.4f});
        if (!row.scope && !row.redDot) {
            EXPECT_EQ(p.count(aboveReceiver, DrawnGun::isDrawn), 0) << "an optic on iron sights";
        }
    }
}

// The scope's lens shows as a blue-tinted disc at its objective, the front end, and nowhere
// along its side (the eyepiece's glass at the back end is its own).
TEST(DragunovOptic, TheLensShowsAtTheObjective) {
    DrawnGun dragunov("dragunov", kWide);
    dragunov.gun.p().object("Controls").setActive(false);
    Picture p = dragunov.draw();
    Rect scope = onScreenBounds(
        dragunov.gun.p().component<SpriteRenderer>("dragunov parts/pivot/recoil/scope"));
    auto blue = [](Rgb c) { return c.b > c.r + 40 && c.b > c.g + 10; };
    const float front = scope.x + scope.width * 0.88f;
    Rect objective{front, scope.y, scope.x + scope.width + 10 - front, scope.height};
    const float back = scope.x + scope.width * 0.12f;
    Rect side{back, scope.y, front - back, scope.height};
    EXPECT_GT(p.count(objective, blue), 40) << "no lens at the objective";
    EXPECT_EQ(p.count(side, blue), 0) << "a blue disc along the scope";
}

// Every stock of the Dragunov keeps the pistol grip behind the trigger guard.
TEST(DragunovStock, EveryStockKeepsTheGrip) {
    const std::vector<std::string> rows[] = {{}, {"Wood"}, {"Wood", "Skeleton"}};
    for (const std::vector<std::string>& tiles : rows) {
        SCOPED_TRACE(tiles.empty() ? std::string("the default") : tiles.back());
        DrawnGun dragunov("dragunov", kWide);
        if (!tiles.empty()) equip(dragunov, "Stock", tiles);
        dragunov.gun.p().object("Controls").setActive(false);
        Picture p = dragunov.draw();
        const Rect grip = between({-1.35f, -1.05f}, {-1.0f, -0.7f});
        EXPECT_GT(p.count(grip, DrawnGun::isDrawn), grip.width * grip.height * 0.9f)
            << "no grip behind the trigger guard";
    }
}

// The Dragunov's long barrel turned by a shot's recoil: along its top edge the edge moves
// down the picture by a fraction of a pixel from column to column, as it does at rest, instead
// of holding a row and then jumping a whole pixel.
TEST(TurnedEdges, TheBarrelsTopRunsSmoothlyInRecoil) {
    DrawnGun dragunov("dragunov", kWide);
    dragunov.gun.p().object("Controls").setActive(false);
    Transform& recoil = dragunov.gun.p().object("dragunov parts/pivot/recoil").transform();
    dragunov.gun.p().press(dragunov.gun.trigger());
    float turn = 0;
    for (int i = 0; i < 60 && std::fabs(turn) < 1.5f; ++i) {
        dragunov.gun.p().frames(1);
        turn = recoil.localEulerAngles().z;
        if (turn > 180) turn -= 360;
    }
    ASSERT_GE(std::fabs(turn), 1.5f) << "the recoil never turned the gun";
    Picture p = dragunov.draw();
    dragunov.gun.p().release();
    // The barrel's top between the gas block and the front sight, in the gun's own units.
    Vec2 from = onScreen(recoil.transformPoint({7.3f, 1.03f, 0}));
    Vec2 to = onScreen(recoil.transformPoint({9.3f, 1.03f, 0}));
    auto coverage = [&](int x, int y0) {  // of rows y0 - 6 .. y0 + 5: green is uncovered
        float sum = 0;
        for (int y = y0 - 6; y < y0 + 6; ++y) {
            Rgb c = p.at(static_cast<float>(x), static_cast<float>(y));
            sum += 1 - std::clamp((c.g - std::max(c.r, c.b)) / 255.0f, 0.0f, 1.0f);
        }
        return sum;
    };
    float largest = 0;
    // Windows of 24 columns, each about one row of the edge, so the sum sees it move.
    for (int x0 = static_cast<int>(from.x); x0 + 24 < static_cast<int>(to.x); x0 += 24) {
        float t = (x0 + 12 - from.x) / (to.x - from.x);
        int y0 = static_cast<int>(std::lround(from.y + (to.y - from.y) * t));
        for (int x = x0; x < x0 + 24; ++x)
            largest = std::max(largest, std::fabs(coverage(x + 1, y0) - coverage(x, y0)));
    }
    EXPECT_LT(largest, 0.5f) << "the edge steps by " << largest << " of a pixel at a turn of "
                             << turn << " degrees";
}

// Where each gun carries its iron sights, in the units of the part they ride on (the gun's own
// units for a part at rest at the gun's origin): the stretch that holds the front sight at the
// muzzle end and the one that holds the rear sight. A pistol's sights ride on its slide, at its
// two ends; a long gun's and the revolver's on the gun, by the muzzle and over the action.
struct SightPlaces {
    const char* gun;
    const char* carrier;       // below "<gun> parts"
    float frontFrom, frontTo;  // along the carrier's x
    float rearFrom, rearTo;    // none where both are 0
    bool folds;                // flip-up sights that lie down under an optic
};
constexpr const char* kSlide = "pivot/recoil/movable part";
constexpr const char* kGun = "pivot/recoil";
const SightPlaces kSightPlaces[] = {
    // Slides 6.7, 6.66 and 5.74 units long, centred on their origin: the front and back metre.
    {"glock", kSlide, 2.35f, 3.35f, -3.35f, -2.35f, false},
    {"sar", kSlide, 2.33f, 3.33f, -3.33f, -2.33f, false},
    {"p3", kSlide, 2.0f, 2.87f, -2.87f, -2.0f, false},
    // The barrel's last half unit before the muzzle at 4.96; the top strap's back end, ahead of
    // the hammer.
    {"colt", kGun, 4.4f, 5.0f, -0.8f, 0.0f, false},
    // The front sight block behind the muzzle device; the rear sight block between the receiver
    // cover (ending at 2.1) and the handguard.
    {"ak47", kGun, 6.6f, 8.0f, 2.1f, 3.0f, false},
    // The two ends of the top rail, 5.24 and -1.64.
    {"bush", kGun, 4.4f, 5.3f, -1.7f, -0.6f, true},
    // The hooded post ahead of the handguard; the receiver's back end.
    {"master", kGun, 4.0f, 5.4f, -1.9f, -0.8f, false},
    // A bead at the muzzle end of the rib, 9.92.
    {"shotgun", kGun, 9.4f, 10.0f, 0, 0, false},
    // The front sight on its block ahead of the gas block; the rear sight on the receiver's
    // front, under the scope's bell.
    {"dragunov", kGun, 9.3f, 10.3f, 2.9f, 3.9f, false},
};

// A sight as the frame draws it: its picture and its stretch along its carrier's x.
struct DrawnSight {
    std::string texture;
    float from, to;
    Rect screen;
};

// Every picture of a sight in what the frame draws of the world, placed on `carrier`.
std::vector<DrawnSight> drawnSights(Play& play, const Transform& carrier) {
    DrawList list;
    Drawable::drawAll(*Camera::main(), &play.engine().world().keptScene(), list);
    std::vector<DrawnSight> out;
    for (const DrawCommand& c : list.commands) {
        if (c.kind != DrawCommand::Kind::Quad || c.texture.find("sight") == std::string::npos)
            continue;
        DrawnSight s{std::string(c.texture), INFINITY, -INFINITY, {}};
        Vec2 lo{INFINITY, INFINITY}, hi{-INFINITY, -INFINITY};
        for (Vec2 corner : c.corners) {
            Vec3 world = Camera::main()->screenToWorld({corner.x, corner.y, 10});
            float x = carrier.inverseTransformPoint(world).x;
            s.from = std::min(s.from, x), s.to = std::max(s.to, x);
            lo = {std::min(lo.x, corner.x), std::min(lo.y, corner.y)};
            hi = {std::max(hi.x, corner.x), std::max(hi.y, corner.y)};
        }
        s.screen = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
        out.push_back(s);
    }
    return out;
}

// Every sight drawn lies in one of the gun's two stretches, one sight in each.
void expectSightsInPlace(Play& play, const SightPlaces& row, const std::string& when) {
    SCOPED_TRACE(when);
    const Transform& carrier =
        play.object(std::string(row.gun) + " parts/" + row.carrier).transform();
    int front = 0, rear = 0;
    const float slack = 0.01f;
    for (const DrawnSight& s : drawnSights(play, carrier)) {
        bool atFront = s.from >= row.frontFrom - slack && s.to <= row.frontTo + slack;
        bool atRear = row.rearFrom != row.rearTo && s.from >= row.rearFrom - slack &&
                      s.to <= row.rearTo + slack;
        front += atFront, rear += atRear;
        EXPECT_TRUE(atFront || atRear)
            << s.texture << " is drawn at x " << s.from << ".." << s.to << " of " << row.carrier;
    }
    EXPECT_EQ(front, 1) << "front sights in x " << row.frontFrom << ".." << row.frontTo;
    EXPECT_EQ(rear, row.rearFrom != row.rearTo ? 1 : 0)
        << "rear sights in x " << row.rearFrom << ".." << row.rearTo;
}

// The sight places of every gun of the roster, read as the game reads it; a gun without a row
// fails.
std::vector<SightPlaces> rosterSightPlaces() {
    Play play;
    play.load("Main");
    std::vector<SightPlaces> rows;
    for (const roster::Gun& g : roster::guns()) {
        auto row = std::find_if(std::begin(kSightPlaces), std::end(kSightPlaces),
                                [&](const SightPlaces& r) { return g.scene == r.gun; });
        if (row == std::end(kSightPlaces))
            ADD_FAILURE() << "no sight places for " << g.scene;
        else
            rows.push_back(*row);
    }
    return rows;
}

// Every gun of the roster draws its iron sights where that kind of gun carries them, at rest,
// while its slide, bolt, pump or hammer is drawn back by hand, and through a shot's recoil.
TEST(IronSights, EachGunCarriesThemWhereItsKindDoes) {
    for (const SightPlaces& row : rosterSightPlaces()) {
        SCOPED_TRACE(row.gun);
        const std::string scene = row.gun;
        DrawnGun drawn(scene, kWide);
        gun_test::GunScene& gun = drawn.gun;
        Play& p = gun.p();
        expectSightsInPlace(p, row, "at rest");

        // The revolver's hammer turns where the others slide.
        const Vec3 rest = gun.sliderT().localPosition();
        const float restTurn = gun.sliderT().localEulerAngles().z;
        p.press(gun.slider());
        float drawnBack = 0, turned = 0;
        for (int i = 1; i <= 8; ++i) {
            p.move(-0.15f, 0, 1);
            drawnBack = std::max(drawnBack, length(rest - gun.sliderT().localPosition()));
            turned = std::max(turned, std::fabs(gun.sliderT().localEulerAngles().z - restTurn));
            expectSightsInPlace(p, row, "drawn back, step " + std::to_string(i));
        }
        p.release();
        EXPECT_TRUE(drawnBack > 0.1f || turned > 5) << "the hand moved nothing";
        if (std::string(row.carrier) == kSlide) {
            EXPECT_GT(drawnBack, 0.8f) << "the slide was not drawn back";
        }
        gun.settle();

        p.press(gun.trigger());
        for (int i = 1; i <= 10; ++i) {
            p.frames(1);
            expectSightsInPlace(p, row, "shot, frame " + std::to_string(i));
        }
        p.release();
    }
}

// How far up from the bottom of a sight's picture the gun is drawn in the sight's columns, up
// to `tall`, in the carrier's units (the camera frames the gun anew when an optic comes on).
float drawnHeight(const Picture& p, const DrawnSight& s, float tall) {
    const float pixelsPerUnit = s.screen.width / (s.to - s.from);
    const Rect& r = s.screen;
    for (float y = r.y + tall * pixelsPerUnit; y > r.y; --y)
        for (float x = r.x + 1; x < r.x + r.width - 1; ++x)
            if (DrawnGun::isDrawn(p.at(x, y))) return (y - r.y) / pixelsPerUnit;
    return 0;
}

// With an optic on, a gun's fixed sights stay as they are, and the flip-up sights lie folded
// under it, low on the rail; back on iron sights they stand again.
TEST(IronSights, FixedSightsStayUnderAnOpticAndFlipUpsFold) {
    for (const SightPlaces& row : rosterSightPlaces()) {
        SCOPED_TRACE(row.gun);
        const std::string scene = row.gun;
        DrawnGun drawn(scene, kWide);
        Play& p = drawn.gun.p();
        GameObject& controls = p.object("Controls");
        const Transform& carrier = p.object(scene + " parts/" + row.carrier).transform();
        // The sights from back to front, and the gun alone drawn with them.
        auto look = [&](std::vector<DrawnSight>& sights, std::unique_ptr<Picture>& picture) {
            controls.setActive(false);
            sights = drawnSights(p, carrier);
            std::sort(sights.begin(), sights.end(),
                      [](const DrawnSight& a, const DrawnSight& b) { return a.from < b.from; });
            picture = std::make_unique<Picture>(drawn.draw());
            controls.setActive(true);
        };
        std::vector<DrawnSight> standing, underOptic, again;
        std::unique_ptr<Picture> upright, withOptic, back;
        look(standing, upright);
        ASSERT_FALSE(standing.empty());
        equip(drawn, "Optic", {"Red dot"});
        look(underOptic, withOptic);
        equip(drawn, "Optic", {"Iron sight"});
        look(again, back);

        ASSERT_EQ(underOptic.size(), standing.size()) << "sights lost under the red dot";
        ASSERT_EQ(again.size(), standing.size()) << "sights lost back on iron sights";
        for (size_t i = 0; i < standing.size(); ++i) {
            const DrawnSight &before = standing[i], &under = underOptic[i], &after = again[i];
            SCOPED_TRACE(before.texture);
            for (const DrawnSight* s : {&under, &after}) {
                EXPECT_NEAR(s->from, before.from, 0.02f);
                EXPECT_NEAR(s->to, before.to, 0.02f);
            }
            EXPECT_EQ(after.texture, before.texture) << "back on iron sights";
            if (!row.folds) {
                EXPECT_EQ(under.texture, before.texture) << "a fixed sight changed under the optic";
                continue;
            }
            const float tall =
                before.screen.height / (before.screen.width / (before.to - before.from));
            const float up = drawnHeight(*upright, before, tall),
                        down = drawnHeight(*withOptic, under, tall),
                        raised = drawnHeight(*back, after, tall);
            EXPECT_LT(down, up * 0.6f) << "not folded: " << down << " of " << up << " units";
            EXPECT_NEAR(raised, up, 0.03f) << "it does not stand again";
        }
    }
}

const char* const kEveryGun[] = {"ak47", "bush", "master",  "dragunov", "glock",
                                 "sar",  "p3",   "shotgun", "colt"};

// The text of a sprite's drawing under content/sprites, empty where it cannot be read.
std::string readSprite(const std::string& path) {
    std::ifstream in(std::string(SLIDELOCK_CONTENT_DIR) + "/sprites/" + path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The Wood finish paints furniture (stock, grip, handguard), never metal: beside the standard
// body, its metal gradients and every plain colour (outlines, holes) are the same, and where the
// body has furniture, a gradient of it differs.
TEST(WoodFinish, PaintsFurnitureOnly) {
    for (const char* gun : kEveryGun) {
        SCOPED_TRACE(gun);
        std::string standard = readSprite(std::string(gun) + "/body.svg"),
                    wood = readSprite(std::string(gun) + "/body_wood.svg");
        ASSERT_FALSE(standard.empty());
        ASSERT_FALSE(wood.empty());
        // Each gradient's definition by its id.
        auto gradients = [](const std::string& svg) {
            std::map<std::string, std::string> out;
            const std::string open = "<linearGradient id=\"", close = "</linearGradient>";
            for (auto at = svg.find(open); at != std::string::npos; at = svg.find(open, at + 1)) {
                auto idEnd = svg.find('"', at + open.size()), end = svg.find(close, at);
                if (idEnd == std::string::npos || end == std::string::npos) break;
                out[svg.substr(at + open.size(), idEnd - at - open.size())] =
                    svg.substr(at, end + close.size() - at);
            }
            return out;
        };
        // Every plain colour given to a fill or a stroke, in order.
        auto colours = [](const std::string& svg) {
            std::vector<std::string> out;
            for (const std::string key : {"fill=\"#", "stroke=\"#"})
                for (auto at = svg.find(key); at != std::string::npos; at = svg.find(key, at + 1))
                    out.push_back(svg.substr(at, key.size() + 6));
            return out;
        };
        auto before = gradients(standard), after = gradients(wood);
        ASSERT_GE(before.size(), 2u) << "no gradients read";
        int furniture = 0;
        for (const auto& [id, definition] : before) {
            bool metal = id == "steel" || id == "dsteel" || id == "blued" || id == "alu";
            if (metal)
                EXPECT_EQ(after[id], definition) << "the Wood finish paints the " << id;
            else
                furniture += after[id] != definition;
        }
        EXPECT_EQ(colours(wood), colours(standard)) << "the Wood finish recolours outlines";
        if (std::string(gun) != "shotgun") {  // its wood is all on the stock and the pump
            EXPECT_GT(furniture, 0) << "no furniture painted wood";
        }
    }
}

// The Camo finish is a pattern, not a recolour: blotches of at least three colours over the
// painted parts, and every outline and hole in the standard body's own colours.
TEST(CamoFinish, PatternsThePartsAndKeepsTheOutlines) {
    auto strokes = [](const std::string& svg) {
        std::vector<std::string> out;
        const std::string key = "stroke=\"#";
        for (auto at = svg.find(key); at != std::string::npos; at = svg.find(key, at + 1))
            out.push_back(svg.substr(at, key.size() + 6));
        return out;
    };
    auto plainFills = [](const std::string& svg) {
        std::set<std::string> out;
        const std::string key = "fill=\"#";
        for (auto at = svg.find(key); at != std::string::npos; at = svg.find(key, at + 1))
            out.insert(svg.substr(at + key.size(), 6));
        return out;
    };
    for (const char* gun : kEveryGun) {
        SCOPED_TRACE(gun);
        std::string standard = readSprite(std::string(gun) + "/body.svg"),
                    camo = readSprite(std::string(gun) + "/body_camo.svg");
        ASSERT_FALSE(standard.empty());
        ASSERT_FALSE(camo.empty());
        std::set<std::string> blotchColours;
        const std::string open = "<radialGradient", close = "</radialGradient>",
                          stop = "stop-color=\"#";
        int blotches = 0;
        for (auto at = camo.find(open); at != std::string::npos; at = camo.find(open, at + 1)) {
            auto end = camo.find(close, at);
            ASSERT_NE(end, std::string::npos);
            auto colour = camo.find(stop, at);
            ASSERT_LT(colour, end) << "a blotch without a colour";
            blotchColours.insert(camo.substr(colour + stop.size(), 6));
            ++blotches;
        }
        EXPECT_GE(blotches, 6) << "too few blotches for a pattern";
        EXPECT_GE(blotchColours.size(), 3u) << "the pattern has fewer than three colours";
        EXPECT_EQ(strokes(camo), strokes(standard)) << "the Camo finish recolours outlines";
        std::set<std::string> holes = plainFills(standard), kept = plainFills(camo);
        for (const std::string& hole : holes)
            EXPECT_TRUE(kept.count(hole)) << "the Camo finish loses the fill #" << hole;
    }
}

// The sar is not a recoloured glock: sampled over the same stretch of their own units, the two
// outlines differ in a good part of what either covers (a recoloured copy, with its own light and
// sights, differed in 7 %).
TEST(PistolOutlines, SarAndGlockDiffer) {
    auto outline = [](const std::string& name) {
        DrawnGun pistol(name, kWide);
        pistol.gun.p().object("Controls").setActive(false);  // the gun alone
        Picture p = pistol.draw();
        std::vector<bool> covered;
        for (float y = -3.5f; y <= 2.5f; y += 0.04f)
            for (float x = -4.0f; x <= 5.0f; x += 0.04f)
                covered.push_back(!DrawnGun::isBackground(p, {x, y}));
        return covered;
    };
    std::vector<bool> sar = outline("sar"), glock = outline("glock");
    int either = 0, one = 0;
    for (size_t i = 0; i < sar.size(); ++i) {
        either += sar[i] || glock[i];
        one += sar[i] != glock[i];
    }
    ASSERT_GT(either, 1000) << "no pistol drawn";
    EXPECT_GT(static_cast<double>(one) / either, 0.11)
        << one << " of " << either << " covered samples differ";
}

}  // namespace
}  // namespace sl::test
