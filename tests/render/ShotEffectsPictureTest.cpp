// What a shot throws out of every gun, drawn offscreen as the player sees it: the case of the
// gun's own calibre, sized against the gun as drawn, leaving by the ejection port and flying up
// and back rather than down across the trigger guard; and the muzzle flash, sized by calibre,
// starting at the tip of the muzzle fitted (the plain one or a longer compensator), and gone
// behind a suppressor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/backend/sdl/Offscreen.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SpriteRenderer.h"
#include "gun/Silencer.h"
#include "tests/engine/sdl/Pixels.h"
#include "tests/gun/GunScene.h"

namespace sl::test {
namespace {

// Wider than any phone, so that no gun's flash runs off the picture.
constexpr int kWidth = 1680, kHeight = 720;

float distance(Vec2 a, Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

Vec2 centre(const Quad& q) {
    return (q[0] + q[2]) * 0.5f;
}

// The quads a drawable draws this frame, in screen pixels.
std::vector<Quad> drawnQuads(const Drawable& d) {
    DrawList list;
    d.draw(*Camera::main(), list);
    std::vector<Quad> quads;
    for (const DrawCommand& c : list.commands)
        if (c.kind == DrawCommand::Kind::Quad) quads.push_back(c.corners);
    return quads;
}

struct Span {
    float lo = std::numeric_limits<float>::max(), hi = std::numeric_limits<float>::lowest();
    void add(float v) { lo = std::min(lo, v), hi = std::max(hi, v); }
    float size() const { return hi > lo ? hi - lo : 0; }
    float middle() const { return (lo + hi) / 2; }
};

struct Box {
    Span x, y;
    void add(Vec2 p) { x.add(p.x), y.add(p.y); }
    Rect rect() const { return {x.lo, y.lo, x.size(), y.size()}; }
};

Box boxOf(const Drawable& d) {
    Box b;
    for (const Quad& q : drawnQuads(d))
        for (Vec2 c : q) b.add(c);
    return b;
}

// A gun scene played for its pictures: the gun as drawn, shots through the trigger.
class GunShots {
  public:
    explicit GunShots(const std::string& gun, double fps = PlayOptions{}.fps)
        : gun(gun, PlayOptions{.fps = fps, .width = kWidth, .height = kHeight}) {
        this->gun.settle();
    }

    Picture draw() {
        screen.draw(gun.p().engine());
        return Picture(screen.surface());
    }
    // Every part's sprite under the parts root, where it is drawn now.
    Box gunBox() {
        std::vector<SpriteRenderer*> parts;
        gun.p().object(gun.parts()).getComponentsInChildren(parts);
        Box b;
        for (SpriteRenderer* s : parts) {
            if (!s->enabled()) continue;
            Box part = boxOf(*s);
            b.add({part.x.lo, part.y.lo});
            b.add({part.x.hi, part.y.hi});
        }
        return b;
    }
    // Pulls the trigger until a shot fires and holds it: the frame of the shot is the last
    // one run.
    void fire() {
        int before = gun.fired();
        gun.p().press(gun.trigger());
        for (int i = 0; i < 120 && gun.fired() == before; ++i) gun.p().frames(1);
        ASSERT_GT(gun.fired(), before) << "the trigger fired no shot";
    }
    ParticleEmitter& tagged(const std::string& tag) {
        return gun.p().component<ParticleEmitter>(gun.tagged(tag));
    }
    ParticleEmitter& flash() {
        std::vector<ParticleEmitter*> emitters;
        gun.p().object(gun.parts()).getComponentsInChildren(emitters);
        for (ParticleEmitter* e : emitters)
            if (e->gameObject().name() == "flash") return *e;
        throw std::runtime_error("no emitter named flash");
    }
    Box drawnBox(const std::string& tag) {
        return boxOf(*gun.p().object(gun.tagged(tag)).getComponentInChildren<SpriteRenderer>());
    }
    // The muzzle variant fitted now.
    Silencer& fitted() {
        std::vector<Silencer*> variants;
        gun.p().object(gun.parts()).getComponentsInChildren(variants);
        if (variants.empty()) throw std::runtime_error("no muzzle variant is fitted");
        return *variants.front();
    }
    // Fits a muzzle variant through build mode as a player does: opens the muzzle list, pages
    // from the tile of the variant fitted now to the next one (a drag towards `dx`), equips it
    // and goes back to handling.
    void build(const std::string& from, const std::string& to, float dx) {
        sl::test::Play& p = gun.p();
        const std::string tiles = "Build Controller/Muzzle List/Viewport/Content/";
        p.tap("Build Button");
        p.tap("Build Controller/Categories/Muzzle Category");
        p.advance(0.3);
        p.slowDrag(tiles + from, dx);
        p.advance(1);
        p.tap(tiles + to);
        p.tap("Build Controller/Build Panel/Finish Button");  // "BACK" or "FINISH"
        p.tap("Build Controller/Build Panel/Finish Button");
        gun.settle();
    }
    // Fits a muzzle variant the way the builder does: it alone of its slot is shown.
    void fit(const std::string& variant) {
        std::vector<Silencer*> slot;
        gun.p().object(gun.parts()).getComponentsInChildren(slot, true);
        for (Silencer* s : slot) s->gameObject().setActive(s->gameObject().name() == variant);
        gun.p().advance(0.5);
    }

    gun_test::GunScene gun;
    Offscreen screen{kWidth, kHeight};
};

// ---- The case ----

struct CaseRow {
    const char* gun;
    const char* calibre;
    Span share;     // its drawn length over the gun's drawn length
    Span calibres;  // its drawn length over its drawn width
    bool hull;      // red plastic on a brass head, not a metal case
};

// Test names show the case, not its bytes.
void PrintTo(const CaseRow& c, std::ostream* os) {
    *os << c.gun << " " << c.calibre;
}

// Each case is as long as the round drawn in its gun's chamber. Pistol cases are short and
// straight, about two widths long; rifle cases three widths and more. A pistol is a short gun,
// so its short case still takes a larger share of it than a rifle's case of a rifle.
const CaseRow kCases[] = {
    {"ak47", "7.62x39", {0.035f, 0.055f}, {3.0f, 4.0f}, false},
    {"bush", "5.56x45", {0.033f, 0.055f}, {3.8f, 5.4f}, false},
    {"dragunov", "7.62x54R", {0.035f, 0.055f}, {3.3f, 4.4f}, false},
    {"master", "9x19", {0.022f, 0.042f}, {1.5f, 2.4f}, false},
    {"glock", "9x19", {0.045f, 0.075f}, {1.5f, 2.4f}, false},
    {"sar", "9x19", {0.045f, 0.075f}, {1.5f, 2.4f}, false},
    {"p3", "9x19", {0.045f, 0.075f}, {1.5f, 2.4f}, false},
    {"shotgun", "12 gauge", {0.05f, 0.08f}, {2.5f, 3.8f}, true},
};

// A live round thrown out when a loaded action is worked: the case with its bullet.
const CaseRow kRounds[] = {
    {"ak47", "7.62x39", {0.055f, 0.08f}, {3.8f, 5.0f}, false},
    {"bush", "5.56x45", {0.048f, 0.075f}, {4.4f, 6.0f}, false},
    {"dragunov", "7.62x54R", {0.055f, 0.08f}, {4.0f, 5.4f}, false},
    {"master", "9x19", {0.035f, 0.06f}, {2.3f, 3.3f}, false},
    {"glock", "9x19", {0.065f, 0.1f}, {2.3f, 3.3f}, false},
    {"sar", "9x19", {0.065f, 0.1f}, {2.3f, 3.3f}, false},
    {"p3", "9x19", {0.065f, 0.1f}, {2.3f, 3.3f}, false},
};

// What a frame draws of a thrown case: its pixels measured along its own length and across.
struct DrawnCase {
    float length = 0, width = 0;
    int pixels = 0, red = 0;
};

DrawnCase measureCase(const Picture& shot, const Picture& ready, const Quad& q) {
    Vec2 o = q[0], along = q[1] - q[0], across = q[3] - q[0];
    float la = distance(q[1], q[0]), lc = distance(q[3], q[0]);
    along = along * (1 / la), across = across * (1 / lc);
    Box area;
    for (Vec2 c : q) area.add(c);
    Span l, w;
    DrawnCase d;
    for (int y = static_cast<int>(area.y.lo); y <= static_cast<int>(area.y.hi); ++y)
        for (int x = static_cast<int>(area.x.lo); x <= static_cast<int>(area.x.hi); ++x) {
            Vec2 p{x + 0.5f, y + 0.5f};
            float u = (p.x - o.x) * along.x + (p.y - o.y) * along.y;
            float v = (p.x - o.x) * across.x + (p.y - o.y) * across.y;
            if (u < 0 || u > la || v < 0 || v > lc) continue;
            Rgb c = shot.at(p.x, p.y);
            if (near(c, ready.at(p.x, p.y), 24)) continue;
            ++d.pixels;
            if (c.r >= 120 && c.r >= c.g + 85 && c.r >= c.b + 50) ++d.red;  // not copper
            l.add(u), w.add(v);
        }
    d.length = l.size(), d.width = w.size();
    return d;
}

// The gun before it throws anything out: its picture, its length and its port.
struct Before {
    explicit Before(GunShots& g)
        : picture(g.draw()),
          gunLength(g.gunBox().x.size()),
          port(g.drawnBox("bullet")),
          guard(g.drawnBox("tr")) {}
    Picture picture;
    float gunLength;
    Box port;   // the chambered round as drawn: it shows through the ejection port
    Box guard;  // the trigger
};

// Follows what `thrown` throws out, from the frame it first shows: it leaves at the port, above
// the trigger guard, and while it shows at full strength it stays above the port and moves
// back. It is measured once the gun is still again (`settled` seconds after it was thrown).
DrawnCase follow(GunShots& g, ParticleEmitter& thrown, const Before& before, float settled) {
    EXPECT_EQ(thrown.particles().size(), 1u) << "one at a time";
    if (thrown.particles().empty()) return {};
    Vec2 from = centre(drawnQuads(thrown).front());
    EXPECT_TRUE(before.port.rect().contains(from))
        << "it leaves where the chambered round is drawn, at the port: it shows at " << from.x
        << ", " << from.y;
    EXPECT_GT(from.y, before.guard.y.hi) << "above the trigger guard";

    DrawnCase drawn;
    for (int i = 0; i < 60; ++i) {
        g.gun.p().frames(1);
        if (thrown.particles().empty()) break;
        const Particle& p = thrown.particles().front();
        if (p.age > p.lifetime * 0.4f) break;
        Quad q = drawnQuads(thrown).front();
        Vec2 at = centre(q);
        EXPECT_GE(at.y, from.y - 2) << "falling through the gun at age " << p.age;
        EXPECT_LE(at.x, from.x + 2) << "flying forward at age " << p.age;
        if (drawn.pixels == 0 && p.age >= settled && at.y > before.port.y.hi)
            drawn = measureCase(g.draw(), before.picture, q);
    }
    EXPECT_GT(drawn.pixels, 0) << "never drawn clear of the port";
    return drawn;
}

void expectCalibre(const CaseRow& row, const DrawnCase& drawn, float gunLength) {
    float share = drawn.length / gunLength, calibres = drawn.length / drawn.width;
    EXPECT_GE(share, row.share.lo) << row.calibre << ": " << drawn.length << " px of " << gunLength;
    EXPECT_LE(share, row.share.hi) << row.calibre << ": " << drawn.length << " px of " << gunLength;
    EXPECT_GE(calibres, row.calibres.lo)
        << row.calibre << ": " << drawn.length << " by " << drawn.width << " px";
    EXPECT_LE(calibres, row.calibres.hi)
        << row.calibre << ": " << drawn.length << " by " << drawn.width << " px";
    if (row.hull)
        EXPECT_GT(drawn.red, drawn.pixels / 3) << "a red plastic hull";
    else
        EXPECT_LT(drawn.red, drawn.pixels / 10) << "a metal case";
}

class CasePicture : public ::testing::TestWithParam<CaseRow> {};

TEST_P(CasePicture, OfItsCalibreOutOfThePortAndUp) {
    GunShots g(GetParam().gun);
    Before before(g);
    g.fire();
    g.gun.p().release();
    if (g.gun.shot().isShotgun) g.gun.p().tap(g.gun.slider());  // the pump throws the hull out
    ParticleEmitter& shell = g.tagged("eject shell");
    for (int i = 0; i < 60 && shell.particles().empty(); ++i) g.gun.p().frames(1);
    DrawnCase drawn = follow(g, shell, before, 0.13f);
    if (drawn.pixels > 0) expectCalibre(GetParam(), drawn, before.gunLength);
}

INSTANTIATE_TEST_SUITE_P(Guns, CasePicture, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.gun); });

class RoundPicture : public ::testing::TestWithParam<CaseRow> {};

TEST_P(RoundPicture, ALoadedActionWorkedThrowsOutALiveRound) {
    GunShots g(GetParam().gun);
    Before before(g);
    ParticleEmitter& round = g.tagged("eject bullet");
    g.gun.p().press(g.gun.slider());
    for (int i = 0; i < 20 && round.particles().empty(); ++i) g.gun.p().move(-0.2f, 0, 1);
    g.gun.p().release();  // the slide runs home while the round flies
    DrawnCase drawn = follow(g, round, before, 0.2f);
    if (drawn.pixels > 0) expectCalibre(GetParam(), drawn, before.gunLength);
}

INSTANTIATE_TEST_SUITE_P(Guns, RoundPicture, ::testing::ValuesIn(kRounds),
                         [](const auto& info) { return std::string(info.param.gun); });

TEST(CasePicture, TheRevolverKeepsItsCasesWhileFiring) {
    GunShots g("colt");
    ParticleEmitter& shell = g.tagged("eject shell");
    g.fire();
    g.gun.p().release();
    for (int i = 0; i < 40; ++i) {
        g.gun.p().frames(1);
        EXPECT_TRUE(shell.particles().empty()) << "a case out of a closed cylinder";
    }
}

// ---- The flash ----

struct FlashRow {
    const char* gun;
    const char* kind;
    Span length;  // its drawn length along the bore over the gun's drawn length
    Span width;   // its drawn height across the bore over the gun's drawn length
    float seen;   // seconds after the shot through which it still shows
    friend void PrintTo(const FlashRow& row, std::ostream* os) { *os << row.gun; }
};

// Rifles throw a long flash, pistols a short burst, the submachine gun one between; the
// shotgun's is the widest, wider than any other gun's may be.
const FlashRow kFlashes[] = {
    {"ak47", "rifle", {0.098f, 0.156f}, {0.033f, 0.072f}, 0.05f},
    {"bush", "rifle", {0.098f, 0.156f}, {0.033f, 0.072f}, 0.05f},
    {"dragunov", "rifle", {0.098f, 0.156f}, {0.033f, 0.072f}, 0.085f},
    {"master", "submachine gun", {0.065f, 0.098f}, {0.026f, 0.065f}, 0.034f},
    {"glock", "pistol", {0.046f, 0.091f}, {0.033f, 0.072f}, 0.034f},
    {"sar", "pistol", {0.046f, 0.091f}, {0.033f, 0.072f}, 0.085f},
    {"p3", "pistol", {0.046f, 0.091f}, {0.033f, 0.072f}, 0.085f},
    {"colt", "revolver", {0.046f, 0.091f}, {0.033f, 0.072f}, 0.085f},
    {"shotgun", "shotgun", {0.078f, 0.13f}, {0.072f, 0.117f}, 0.15f},
};

bool fiery(Rgb c) {
    return c.r >= 180 && c.r >= c.b + 30;
}

// The flash's pixels: new, fiery ones from a little behind the muzzle point forward.
Box flashPixels(const Picture& shot, const Picture& ready, Vec2 muzzle, float reach) {
    Box b;
    for (int y = static_cast<int>(muzzle.y - reach); y <= static_cast<int>(muzzle.y + reach); ++y)
        for (int x = static_cast<int>(muzzle.x - 8); x <= static_cast<int>(muzzle.x + 2 * reach);
             ++x) {
            Rgb c = shot.at(x, y);
            if (fiery(c) && !near(c, ready.at(x, y), 24)) b.add({x + 0.5f, y + 0.5f});
        }
    return b;
}

class FlashPicture : public ::testing::TestWithParam<FlashRow> {};

TEST_P(FlashPicture, SizedByCalibreAtTheMuzzle) {
    const FlashRow& row = GetParam();
    GunShots g(row.gun);
    Picture ready = g.draw();
    float gunLength = g.gunBox().x.size();
    g.fire();
    Vec2 muzzle = onScreen(g.fitted().pos->position());
    Box flash = flashPixels(g.draw(), ready, muzzle, gunLength / 8);
    g.gun.p().release();
    ASSERT_GT(flash.x.size(), 0) << "no flash at the muzzle";

    EXPECT_NEAR(flash.x.lo, muzzle.x, 6) << "the flash starts at the muzzle";
    EXPECT_NEAR(flash.y.middle(), muzzle.y, 4) << "along the bore";
    float length = flash.x.size() / gunLength, width = flash.y.size() / gunLength;
    EXPECT_GE(length, row.length.lo) << row.kind << ": " << flash.x.size() << " px long";
    EXPECT_LE(length, row.length.hi) << row.kind << ": " << flash.x.size() << " px long";
    EXPECT_GE(width, row.width.lo) << row.kind << ": " << flash.y.size() << " px wide";
    EXPECT_LE(width, row.width.hi) << row.kind << ": " << flash.y.size() << " px wide";
}

// At 60 frames a second the flash shows, at least half as long as on the shot's frame, on every
// frame through its row's time, so a player sees it; and it is gone before the gun's next shot
// is due, so one shot's flash never stands in for the next one's.
TEST_P(FlashPicture, SeenForSeveralFramesAndGoneBeforeTheNextShot) {
    const FlashRow& row = GetParam();
    GunShots g(row.gun, 60);
    Picture ready = g.draw();
    float gunLength = g.gunBox().x.size();
    const float interval = g.gun.shot().delayedTimeMain;
    ASSERT_LT(row.seen, interval) << "the row asks for a flash through the next shot";
    ParticleEmitter& flash = g.flash();
    // The frame the shot throws its flash.
    g.gun.p().press(g.gun.trigger());
    for (int i = 0; i < 120 && flash.playCount() == 0; ++i) g.gun.p().frames(1);
    g.gun.p().release();
    ASSERT_EQ(flash.playCount(), 1) << "the trigger threw no flash";
    const long shotFrame = g.gun.frame();
    auto flashNow = [&] {
        Vec2 muzzle = onScreen(g.fitted().pos->position());
        return flashPixels(g.draw(), ready, muzzle, gunLength / 8);
    };
    const float atShot = flashNow().x.size();
    ASSERT_GT(atShot, 0) << "no flash at the muzzle";
    int shown = 1;
    for (;;) {
        g.gun.p().frames(1);
        float after = static_cast<float>(g.gun.frame() - shotFrame) / 60;
        float length = flashNow().x.size();
        if (after >= interval - 1e-4f) {
            EXPECT_EQ(length, 0) << row.kind << ": still showing " << after
                                 << " s after the shot, when the next one is due";
            break;
        }
        if (after <= row.seen + 1e-4f) {
            EXPECT_GE(length, atShot / 2) << row.kind << ": faded " << after << " s after the shot";
            if (length >= atShot / 2) ++shown;
        }
    }
    EXPECT_GE(shown, 3) << "frames with the flash showing";
}

TEST_P(FlashPicture, NoneThroughASuppressor) {
    GunShots g(GetParam().gun);
    g.fit("suppressor");
    ASSERT_TRUE(g.gun.shot().isSuppressor);
    Picture ready = g.draw();
    float gunLength = g.gunBox().x.size();
    g.fire();
    Vec2 end = onScreen(g.fitted().pos->position());
    Box flash = flashPixels(g.draw(), ready, end, gunLength / 8);
    g.gun.p().release();
    EXPECT_LT(flash.x.size() * flash.y.size(), 16) << "a flash through the suppressor";
}

INSTANTIATE_TEST_SUITE_P(Guns, FlashPicture, ::testing::ValuesIn(kFlashes),
                         [](const auto& info) { return std::string(info.param.gun); });

struct MuzzleRow {
    const char* gun;
    const char* plain;  // the plain muzzle's tile in the build mode's muzzle list
};

// Test names show the case, not its bytes.
void PrintTo(const MuzzleRow& c, std::ostream* os) {
    *os << c.gun;
}

const MuzzleRow kMuzzles[] = {
    {"ak47", "Plain"},
    {"bush", "Plain"},
    {"dragunov", "Plain"},
    {"master", "Plain"},
    {"glock", "Plain"},
    {"sar", "Plain"},
    {"p3", "Crown"},
    {"shotgun", "Crown"},
    {"colt", "Crown"},
    // the drills' guns
    {"1", "Plain"},
    {"2", "Plain"},
    {"3", "Crown"},
};

// Fires the fitted muzzle variant and returns its flash, searched from the back of the
// variant as drawn at the shot, so that a flash drawn over the variant is found too.
struct FittedShot {
    Box flash, variant;
    Vec2 tip;
};

FittedShot fireFitted(GunShots& g) {
    Silencer& fitted = g.fitted();
    EXPECT_FALSE(g.gun.shot().isSuppressor);
    Picture ready = g.draw();
    float gunLength = g.gunBox().x.size();
    g.fire();
    FittedShot s;
    s.variant = boxOf(*fitted.gameObject().getComponent<SpriteRenderer>());
    s.tip = onScreen(fitted.pos->position());
    s.flash = flashPixels(g.draw(), ready, {s.variant.x.lo + 8, s.tip.y}, gunLength / 8);
    g.gun.p().release();
    return s;
}

void expectFlashFromTip(const FittedShot& s, const std::string& variant) {
    ASSERT_GT(s.flash.x.size(), 0) << "no flash out of the " << variant;
    EXPECT_GE(s.flash.x.lo, s.variant.x.hi - 3)
        << "the flash is drawn over the " << variant << ", which ends at " << s.variant.x.hi;
    EXPECT_NEAR(s.flash.x.lo, s.tip.x, 6) << "the flash starts at the " << variant << "'s tip";
    EXPECT_NEAR(s.flash.y.middle(), s.tip.y, 4) << "along the bore";
}

// The smoke keeps its own place: the variant's muzzle point.
void expectSmokeAtTip(GunShots& g) {
    Silencer& fitted = g.fitted();
    Transform* smoke = fitted.transform().parent()->find("smoke");
    ASSERT_NE(smoke, nullptr);
    Vec3 at = smoke->localPosition(), tip = fitted.pos->localPosition();
    EXPECT_FLOAT_EQ(at.x, tip.x);
    EXPECT_FLOAT_EQ(at.y, tip.y);
}

class MuzzleFlash : public ::testing::TestWithParam<MuzzleRow> {};

TEST_P(MuzzleFlash, StartsAtTheCompensatorsTip) {
    GunShots g(GetParam().gun);
    g.build(GetParam().plain, "Compensator", -200);
    ASSERT_EQ(g.fitted().gameObject().name(), "compensator");
    expectSmokeAtTip(g);
    expectFlashFromTip(fireFitted(g), "compensator");
}

TEST_P(MuzzleFlash, BackAtThePlainTipOnceThePlainMuzzleIsRefitted) {
    GunShots g(GetParam().gun);
    g.build(GetParam().plain, "Compensator", -200);
    g.build("Compensator", GetParam().plain, 200);
    ASSERT_NE(g.fitted().gameObject().name(), "compensator");
    expectSmokeAtTip(g);
    expectFlashFromTip(fireFitted(g), "plain muzzle");
}

INSTANTIATE_TEST_SUITE_P(Guns, MuzzleFlash, ::testing::ValuesIn(kMuzzles), [](const auto& info) {
    std::string gun = info.param.gun;
    return std::isdigit(static_cast<unsigned char>(gun[0])) ? "drill" + gun : gun;
});

}  // namespace
}  // namespace sl::test
