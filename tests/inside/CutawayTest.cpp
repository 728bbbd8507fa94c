// The cutaway view played as a player plays it, drawn offscreen and read by region: off by
// default and leaving no trace when closed, internals that ride the slide and a hammer the
// carrier cocks, parts named by a tap in both languages, and every gun's own scripts passing
// with the view open.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "engine/backend/sdl/Offscreen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/store/Preferences.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "inside/Cutaway.h"
#include "menus/LocalizationManager.h"
#include "tests/engine/sdl/Pixels.h"
#include "tests/gun/GunScene.h"

namespace sl::test {
namespace {

constexpr int kWidth = 1280, kHeight = 720;
const char* const kGuns[] = {"ak47", "bush", "master",  "dragunov", "glock",
                             "sar",  "p3",   "shotgun", "colt"};

void noHints(Play& p) {
    p.engine().preferences().setInt("hints", 0);
}

class CutawayScene {
  public:
    explicit CutawayScene(const std::string& name, void (*beforeLoad)(Play&) = noHints)
        : gun(name, PlayOptions{.width = kWidth, .height = kHeight}, beforeLoad) {
        gun.settle();
    }
    Picture draw() {
        screen.draw(gun.p().engine());
        return Picture(screen.surface());
    }
    Cutaway& view() { return gun.p().component<Cutaway>("Cutaway"); }
    void toggle() {
        gun.p().tap("Cutaway Button");
        gun.p().frames(2);
    }
    SpriteRenderer& internal(const std::string& part) {
        return gun.p().component<SpriteRenderer>("Cutaway/" + part);
    }
    Rect region(const std::string& part) { return onScreenBounds(internal(part)); }
    float hammerAngle() { return internal("hammer").transform().eulerAngles().z; }
    // Holds the slider back by `travel` of its own units (the pump runs its stroke on its own).
    void holdSliderBack(float travel) {
        gun.p().press(gun.slider());
        gun.p().move(-travel, 0, 12);
        gun.p().advance(0.5);
    }
    float share(const Picture& a, const Picture& b, Rect r) {
        return static_cast<float>(a.differing(b, r)) / std::max(1.0f, r.width * r.height);
    }

    gun_test::GunScene gun;
    Offscreen screen{kWidth, kHeight};
};

TEST(Cutaway, OffByDefaultItsInternalsShowOnlyWhileOpenAndClosingLeavesTheGunAsItWas) {
    for (const char* name : kGuns) {
        SCOPED_TRACE(name);
        CutawayScene s(name);
        EXPECT_FALSE(s.view().on);
        EXPECT_EQ(s.gun.p().find("Cutaway/" + inside::of(name)->parts.front().part), nullptr)
            << "no internal part exists before the view first opens";
        const Picture closed = s.draw();

        s.toggle();
        EXPECT_TRUE(s.view().on);
        const Picture open = s.draw();
        int shown = 0;
        for (const inside::InternalPart& part : inside::of(name)->parts) {
            GameObject* o = s.gun.p().find("Cutaway/" + part.part);
            if (!o) continue;  // hidden by its state: an empty chamber, rounds gone
            ++shown;
            SCOPED_TRACE(part.part);
            EXPECT_GT(s.share(closed, open, s.region(part.part)), 0.1f)
                << "the part is drawn where nothing was";
        }
        EXPECT_GE(shown, 4);

        s.toggle();
        EXPECT_FALSE(s.view().on);
        EXPECT_EQ(s.draw().differing(closed), 0) << "closed, the gun is drawn as before";
        EXPECT_EQ(s.gun.p().log().errors(), std::vector<std::string>{});
    }
}

struct Riding {
    const char* gun;
    const char* part;     // rides the slider all the way
    const char* lagging;  // a bolt that stays locked for the carrier's first travel, or null
    const char* piston = nullptr;  // a short-stroke piston that stops after its stroke, or null
};

const Riding kRiding[] = {
    {"ak47", "carrier", "bolt"},   {"bush", "carrier", "bolt"},
    {"master", "carrier", "bolt"}, {"dragunov", "carrier", "bolt", "gas_piston"},
    {"glock", "striker", nullptr}, {"sar", "extractor", nullptr},
    {"p3", "extractor", nullptr},  {"shotgun", "bolt", nullptr},
};

TEST(Cutaway, TheInternalsRideTheSlideBackAndTheRecoilSpringShortens) {
    for (const Riding& c : kRiding) {
        SCOPED_TRACE(c.gun);
        CutawayScene s(c.gun);
        s.toggle();
        const Picture rest = s.draw();
        const Rect atRest = s.region(c.part);
        const float springAtRest = s.gun.p().find("Cutaway/recoil_spring")
                                       ? s.internal("recoil_spring").transform().lossyScale().x
                                       : 0;
        const Vec3 partFrom = s.internal(c.part).transform().position();
        const Vec3 lagFrom = c.lagging ? s.internal(c.lagging).transform().position() : Vec3{};
        const Vec3 pistonFrom = c.piston ? s.internal(c.piston).transform().position() : Vec3{};
        const float travel = s.gun.rep().horizontalLimitSet;
        s.holdSliderBack(travel);
        const Picture back = s.draw();
        const Rect pulled = s.region(c.part);

        EXPECT_LT(pulled.x, atRest.x - 20) << "the part went back with the slider on screen";
        EXPECT_GT(s.share(rest, back, atRest), 0.3f) << "its place at rest is drawn otherwise";
        if (springAtRest > 0) {
            EXPECT_LT(s.internal("recoil_spring").transform().lossyScale().x, springAtRest * 0.7f)
                << "the spring is compressed";
        }
        if (c.lagging) {
            const float carried = partFrom.x - s.internal(c.part).transform().position().x;
            const float bolt = lagFrom.x - s.internal(c.lagging).transform().position().x;
            EXPECT_GT(bolt, 0.5f * carried) << "the bolt comes back with the carrier";
            EXPECT_LT(bolt, carried - 0.05f) << "after the carrier's free travel unlocked it";
        }
        if (c.piston) {
            const float carried = partFrom.x - s.internal(c.part).transform().position().x;
            const float piston = pistonFrom.x - s.internal(c.piston).transform().position().x;
            EXPECT_GT(piston, 0.05f) << "the piston struck the carrier back";
            EXPECT_LT(piston, 0.5f * carried) << "and stopped at the end of its stroke";
        }

        s.gun.p().release();
        if (s.gun.shot().isShotgun) s.gun.p().tap(s.gun.slider());  // the pump goes home
        s.gun.p().advance(1);
        EXPECT_NEAR(s.region(c.part).x, atRest.x, 1.5f) << "home again with the slider";
        EXPECT_EQ(s.gun.p().log().errors(), std::vector<std::string>{});
    }
}

// A rotating bolt turns before it moves: over the carrier's free travel its locking lugs turn
// about the bore, so seen from the side they close in on it by the cosine of the turn while the
// bolt stays put; past it they ride back turned, and home again they turn back to lock.
TEST(Cutaway, ARotatingBoltsLugsTurnOverTheCarriersFreeTravel) {
    for (const char* name : {"ak47", "bush", "dragunov"}) {
        SCOPED_TRACE(name);
        CutawayScene s(name);
        const inside::InternalPart* lugs = nullptr;
        for (const inside::InternalPart& part : inside::of(name)->parts)
            if (part.part == "bolt_lugs") lugs = &part;
        ASSERT_NE(lugs, nullptr);
        ASSERT_GT(lugs->turn, 15);
        s.toggle();
        const Picture locked = s.draw();
        const Rect atRest = s.region("bolt_lugs");
        const Vec3 boltFrom = s.internal("bolt").transform().position();
        const float cosine = std::cos(lugs->turn / 57.2957795f);

        s.holdSliderBack(lugs->lag);
        const Picture turned = s.draw();
        const Rect unlocked = s.region("bolt_lugs");
        EXPECT_NEAR(s.internal("bolt").transform().position().x, boltFrom.x, 0.02f)
            << "the bolt has not moved";
        EXPECT_NEAR(unlocked.height / atRest.height, cosine, 0.04f) << "its lugs turned";
        EXPECT_NEAR(unlocked.center().y, atRest.center().y, 1.5f) << "about the bore";
        EXPECT_GT(s.share(locked, turned, atRest), 0.05f) << "and are drawn turned";
        s.gun.p().release();
        s.gun.p().advance(1);

        s.holdSliderBack(s.gun.rep().horizontalLimitSet);
        const Rect back = s.region("bolt_lugs");
        EXPECT_LT(back.x, atRest.x - 20) << "the lugs ride back with the bolt";
        EXPECT_NEAR(back.height / atRest.height, cosine, 0.04f) << "still turned";
        s.gun.p().release();
        s.gun.p().advance(1);
        EXPECT_NEAR(s.region("bolt_lugs").height, atRest.height, 1.5f) << "locked again";
        EXPECT_LT(s.share(locked, s.draw(), atRest), 0.02f) << "and drawn as before";
        EXPECT_EQ(s.gun.p().log().errors(), std::vector<std::string>{});
    }
}

// Guns whose internal hammer the carrier cocks: it lies back further while the carrier rides
// over it than where the sear holds it.
TEST(Cutaway, TheCarrierCocksTheHammerAsItPasses) {
    for (const char* name : {"ak47", "bush", "master", "dragunov", "sar", "shotgun"}) {
        SCOPED_TRACE(name);
        CutawayScene s(name);
        s.toggle();
        const Picture held = s.draw();
        const Rect hammer = s.region("hammer");
        const float heldAngle = s.hammerAngle();
        s.holdSliderBack(s.gun.rep().horizontalLimitSet);
        const Picture carried = s.draw();
        EXPECT_GT(s.share(held, carried, hammer), 0.1f) << "the hammer's region changed";
        EXPECT_GT(s.hammerAngle(), heldAngle + 5);
        s.gun.p().release();
        if (s.gun.shot().isShotgun) s.gun.p().tap(s.gun.slider());  // the pump goes home
        s.gun.p().advance(1);
        EXPECT_NEAR(s.hammerAngle(), heldAngle, 0.5f) << "the sear holds it cocked again";
    }
}

// Fired empty with the trigger still held, the AK's hammer falls on the empty chamber; racking
// the action cocks it again and rides the next round into the chamber.
TEST(Cutaway, ADryPullDropsTheHammerAndRackingCocksIt) {
    CutawayScene s("ak47");
    s.toggle();
    const Picture cocked = s.draw();
    const Rect hammer = s.region("hammer");
    const float cockedAngle = s.hammerAngle();
    s.gun.p().press(s.gun.trigger());
    s.gun.p().advance(4.5);
    s.gun.p().release();
    ASSERT_EQ(s.gun.shot().countt, 0);
    s.gun.p().tap(s.gun.trigger());  // a pull on the empty chamber
    s.gun.p().frames(2);
    const Picture down = s.draw();
    EXPECT_GT(s.share(cocked, down, hammer), 0.1f) << "the fallen hammer is drawn otherwise";
    EXPECT_LT(s.hammerAngle(), cockedAngle - 20);

    EXPECT_EQ(s.gun.p().find("Cutaway/chambered_round"), nullptr) << "the chamber is empty";

    s.gun.p().tap(s.gun.p().object(s.gun.parts() + "/pivot/recoil/mag").path());
    s.gun.p().advance(2.2);
    s.gun.p().drag(s.gun.slider(), -2.1f, 20);
    s.gun.p().advance(1);
    EXPECT_TRUE(s.gun.shot().readyToFire);
    EXPECT_NE(s.gun.p().find("Cutaway/chambered_round"), nullptr) << "a round rode in";
    EXPECT_EQ(s.draw().differing(cocked, hammer), 0) << "racked, the hammer is cocked as before";
}

// Frames of one shot's cycle during which the part is away from where it rests, the
// slow-motion factor as stored before the gun screen opens.
void slowMotion(Play& p) {
    noHints(p);
    p.engine().preferences().setFloat("slider", 2.5f);
}

int framesAwayInOneShot(const char* gun, const char* part, void (*beforeLoad)(Play&)) {
    CutawayScene s(gun, beforeLoad);
    s.toggle();
    const float rest = s.internal(part).transform().position().x;
    s.gun.p().press(s.gun.trigger());
    s.gun.p().frames(1);
    s.gun.p().release();
    int away = 0;
    for (int i = 0; i < 120; ++i) {
        if (std::abs(s.internal(part).transform().position().x - rest) > 0.05f) ++away;
        s.gun.p().frames(1);
    }
    EXPECT_EQ(s.gun.fired(), 1);
    EXPECT_NEAR(s.internal(part).transform().position().x, rest, 1e-3) << "back home";
    return away;
}

TEST(Cutaway, AShotDrivesTheCycleAndSlowMotionSlowsIt) {
    for (const Riding& c : {kRiding[0], kRiding[4]}) {
        SCOPED_TRACE(c.gun);
        const int normal = framesAwayInOneShot(c.gun, c.part, noHints);
        const int slow = framesAwayInOneShot(c.gun, c.part, slowMotion);
        EXPECT_GE(normal, 1) << "the shot's recoil takes the part back";
        EXPECT_GE(slow, 2 * normal) << "slowed two and a half times";
    }
}

// As the magazine empties its follower climbs to the feed lips and its spring stretches out;
// the rounds on top go with the last of them, and a fresh magazine has them back.
TEST(Cutaway, TheFollowerClimbsAsTheMagazineEmpties) {
    for (const char* name : {"ak47", "glock"}) {
        SCOPED_TRACE(name);
        CutawayScene s(name);
        s.toggle();
        const Picture full = s.draw();
        const Rect rounds = s.region("magazine_rounds");
        const float followerFull = s.internal("follower").transform().position().y;
        const float springFull = s.internal("magazine_spring").transform().lossyScale().y;
        s.gun.p().press(s.gun.trigger());
        s.gun.p().advance(5);
        s.gun.p().release();
        s.gun.p().frames(2);
        ASSERT_EQ(s.gun.shot().countt, 0);
        EXPECT_GT(s.internal("follower").transform().position().y, followerFull + 0.3f);
        EXPECT_GT(s.internal("magazine_spring").transform().lossyScale().y, springFull * 1.3f);
        EXPECT_EQ(s.gun.p().find("Cutaway/magazine_rounds"), nullptr) << "no rounds left";
        EXPECT_GT(s.share(full, s.draw(), rounds), 0.2f) << "the follower shows at the lips";

        s.gun.p().tap(s.gun.p().object(s.gun.parts() + "/pivot/recoil/mag").path());
        s.gun.p().advance(2.5);
        ASSERT_EQ(s.gun.shot().countt, s.gun.shot().Count);
        EXPECT_NE(s.gun.p().find("Cutaway/magazine_rounds"), nullptr) << "a full magazine";
    }
}

// Opened after shots fired with it closed, the view shows the hammer cocked again by the
// carrier; opened after a pull on the empty gun, it shows it down.
TEST(Cutaway, TheViewOpensOnTheHammerAsTheGunLeftIt) {
    CutawayScene s("ak47");
    s.toggle();
    const float cocked = s.hammerAngle();
    s.toggle();
    s.gun.p().hold(s.gun.trigger(), 0.3);
    s.gun.p().frames(10);
    ASSERT_GT(s.gun.fired(), 1);
    s.toggle();
    EXPECT_NEAR(s.hammerAngle(), cocked, 0.5f);
    s.toggle();

    s.gun.p().hold(s.gun.trigger(), 4.5);
    ASSERT_EQ(s.gun.shot().countt, 0);
    s.gun.p().tap(s.gun.trigger());
    s.toggle();
    EXPECT_LT(s.hammerAngle(), cocked - 20);
}

struct Naming {
    const char* gun;
    const char* part;
    const char* english;
    const char* chinese;
};

const Naming kNaming[] = {
    {"ak47", "gas_piston", "Gas piston", "导气活塞"},
    {"bush", "gas_tube", "Gas tube", "导气管"},
    {"master", "carrier", "Bolt carrier", "枪机框"},
    {"dragunov", "hammer", "Hammer", "击锤"},
    {"glock", "recoil_spring", "Recoil spring", "复进簧"},
    {"sar", "extractor", "Extractor", "抽壳钩"},
    {"p3", "chambered_round", "Chambered round", "膛内子弹"},
    {"shotgun", "shell_lifter", "Shell lifter", "托弹器"},
    {"colt", "cylinder_stop", "Cylinder stop", "转轮定位销"},
};

TEST(Cutaway, ATapOnAPartNamesItBesideItInBothLanguages) {
    for (const Naming& c : kNaming) {
        SCOPED_TRACE(std::string(c.gun) + " " + c.part);
        CutawayScene s(c.gun);
        s.toggle();
        s.gun.p().tap("Cutaway/" + std::string(c.part));
        EXPECT_EQ(s.view().named, c.part);
        Text& label = s.gun.p().component<Text>("Cutaway/Canvas/Part Name");
        LocalizationManager& table = LocalizationManager::GetInstance();
        table.setLang(LocalizationManager::english);
        EXPECT_EQ(label.shownText(), c.english);
        table.setLang(LocalizationManager::chinese);
        EXPECT_EQ(label.shownText(), c.chinese);
        table.setLang(LocalizationManager::english);
        // The label stands just above the part.
        const Rect at = s.region(c.part);
        const Vec2 labelAt =
            s.gun.p().component<RectTransform>("Cutaway/Canvas/Part Name").screenRect().center();
        EXPECT_NEAR(labelAt.x, at.center().x, at.width / 2 + 10);
        EXPECT_GT(labelAt.y, at.center().y);
        EXPECT_LT(labelAt.y, at.center().y + 120);

        s.gun.p().player().tapAt({kWidth / 2.0f, kHeight - 40.0f});  // nothing there
        EXPECT_EQ(s.view().named, "");
        EXPECT_EQ(s.gun.p().find("Cutaway/Canvas/Part Name"), nullptr) << "the label is gone";
    }
}

void leftHanded(Play& p) {
    noHints(p);
    p.engine().preferences().setInt("left handed", 1);
}

// The button, labelled in both languages, stands in the column of the back arrow, on the left,
// and for a left-handed player it swaps sides with the gun controls, clear of the buttons there;
// a part's name shows over the part either way.
TEST(Cutaway, TheButtonSwapsSidesWithTheGunControls) {
    for (bool left : {false, true}) {
        SCOPED_TRACE(left ? "left-handed" : "right-handed");
        CutawayScene s("ak47", left ? leftHanded : noHints);
        Text& label = s.gun.p().component<Text>("Cutaway Button/Label");
        LocalizationManager& table = LocalizationManager::GetInstance();
        table.setLang(LocalizationManager::chinese);
        EXPECT_EQ(label.shownText(), "剖视");
        table.setLang(LocalizationManager::english);
        EXPECT_EQ(label.shownText(), "Cutaway");
        const Rect button = s.gun.p().component<RectTransform>("Cutaway Button").screenRect();
        const Rect back = s.gun.p().component<RectTransform>("Controls/Back Button").screenRect();
        EXPECT_EQ(button.center().x < kWidth / 2.0f, !left);
        EXPECT_NEAR(button.center().x, back.center().x, 1);
        s.toggle();
        s.gun.p().tap("Cutaway/carrier");
        const Rect carrier = s.region("carrier");
        const Vec2 named =
            s.gun.p().component<RectTransform>("Cutaway/Canvas/Part Name").screenRect().center();
        EXPECT_NEAR(named.x, carrier.center().x, carrier.width / 2) << "named over the part";
        for (const char* control : {"Back Button", "Reload Button", "Options Button",
                                    "Build Button", "Fire Mode Button"}) {
            SCOPED_TRACE(control);
            EXPECT_FALSE(
                button.overlaps(s.gun.p()
                                    .component<RectTransform>(std::string("Controls/") + control)
                                    .screenRect()));
        }
    }
}

void facingLeft(Play& p) {
    noHints(p);
    p.engine().preferences().setInt("gun faces left", 1);
}

struct Pose {
    Vec2 fromOrigin;  // from the gun's own origin, world units
    float degrees;
};

// Where each internal part of the gun shows in the opened view, at rest.
std::map<std::string, Pose> posesAtRest(const char* name, void (*beforeLoad)(Play&)) {
    CutawayScene s(name, beforeLoad);
    s.toggle();
    const Vec3 origin = s.gun.p().object(s.gun.parts()).transform().position();
    std::map<std::string, Pose> poses;
    for (const inside::InternalPart& part : inside::of(name)->parts) {
        if (!s.gun.p().find("Cutaway/" + part.part)) continue;
        const Transform& t = s.internal(part.part).transform();
        const float z = t.eulerAngles().z;
        poses[part.part] = {(t.position() - origin).xy(), z > 180 ? z - 360 : z};
    }
    return poses;
}

// A gun turned to face left shows its internals as a mirror shows them: each part mirrored
// about the gun's own origin and turned the other way, the hammer too.
TEST(Cutaway, AGunFacingLeftShowsItsInternalsMirrored) {
    for (const char* name : {"ak47", "sar", "colt"}) {
        SCOPED_TRACE(name);
        const auto right = posesAtRest(name, noHints);
        const auto left = posesAtRest(name, facingLeft);
        EXPECT_GE(right.size(), 4u);
        ASSERT_EQ(left.size(), right.size());
        for (const auto& [part, r] : right) {
            SCOPED_TRACE(part);
            const Pose& l = left.at(part);
            EXPECT_NEAR(l.fromOrigin.x, -r.fromOrigin.x, 1e-3);
            EXPECT_NEAR(l.fromOrigin.y, r.fromOrigin.y, 1e-3);
            EXPECT_NEAR(l.degrees, -r.degrees, 0.1f);
        }
        EXPECT_GT(std::abs(right.begin()->second.fromOrigin.x), 0.01f);
    }
}

std::string readScript(const std::string& name) {
    std::ifstream in(std::filesystem::path(SLIDELOCK_FIXTURES_DIR) / ".." / "scripts" / name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each gun's firing, reloading and building scripts pass unchanged with the view opened as each
// gun screen loads.
TEST(Cutaway, EveryGunFiresReloadsAndBuildsInTheCutaway) {
    for (const char* name : kGuns) {
        for (const std::string kind : {"fire_", "build_"}) {
            SCOPED_TRACE(kind + name);
            std::istringstream original(readScript(kind + name + ".txt"));
            ASSERT_FALSE(original.str().empty());
            std::string script, line;
            int opened = 0;
            while (std::getline(original, line)) {
                script += line + "\n";
                if (line == std::string("load ") + name) {
                    script += "tap \"Cutaway Button\"\nexpect Cutaway Cutaway.on == true\n";
                    ++opened;
                }
            }
            ASSERT_GT(opened, 0);
            Play p;
            std::string error;
            EXPECT_TRUE(p.runScript(script, error)) << error;
        }
    }
}

}  // namespace
}  // namespace sl::test
