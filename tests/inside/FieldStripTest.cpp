// The field strip of every gun, played through the gun screen: each step refused when done the
// wrong way or out of order, then taken; the laid-out parts put back in reverse; the gun left
// exactly as it was and firing; leaving half-way; the best times across a restart.
#include "inside/FieldStrip.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/store/Preferences.h"
#include "engine/ui/FocusNavigation.h"
#include "engine/ui/Widgets.h"
#include "gun/Repertir.h"
#include "gun/Shot.h"
#include "inside/Cutaway.h"
#include "inside/GunInfo.h"
#include "inside/StripOrder.h"
#include "menus/GunRoster.h"
#include "menus/LocalizationManager.h"
#include "tests/support/Play.h"

namespace {

using inside::StripInput;
constexpr const char* kLine = "Field Strip/Strip Canvas/Strip/Step Line";
constexpr float kDragTravel = 1.5f;

// Everything of the gun a strip could change: each object's activity and place, each
// renderer's visibility, and the firing controller's and the action's state.
std::map<std::string, std::string> gunState(sl::test::Play& p, const std::string& gun) {
    std::map<std::string, std::string> state;
    std::vector<sl::Transform*> open{&p.object(gun + " parts").transform()};
    while (!open.empty()) {
        sl::Transform* t = open.back();
        open.pop_back();
        sl::GameObject& o = t->gameObject();
        if (o.name() == "strip parts") continue;
        const sl::Vec3 at = t->localPosition();
        std::string entry = std::string(o.activeSelf() ? "on " : "off ") + std::to_string(at.x) +
                            "," + std::to_string(at.y);
        if (auto* r = o.getComponent<sl::SpriteRenderer>())
            entry += r->enabled() ? " shown" : " hidden";
        state[o.path()] = entry;
        for (sl::Transform* c : t->children()) open.push_back(c);
    }
    const Shot& shot = p.component<Shot>(gun + " parts");
    const Repertir& action = p.component<Repertir>(gun + " parts");
    state["shot"] = std::to_string(shot.countt) + " ready " + std::to_string(shot.readyToFire) +
                    " mag out " + std::to_string(shot.magOut) + " mode " +
                    std::to_string(shot.modeOfFire) + " fired " + std::to_string(shot.isFired) +
                    " busy " + std::to_string(shot.isOptions);
    state["action"] = "chambered " + std::to_string(action.firstTimeRep) + " clear " +
                      std::to_string(action.PrviReload) + " out " +
                      std::to_string(action.outMagazin);
    return state;
}

// The path a finger acts on for a step.
std::string targetOf(const std::string& gun, const inside::StripStep& step) {
    if (!step.part.empty()) return gun + " parts/pivot/recoil/strip parts/" + step.part;
    return gun + " parts/" + step.object;
}

// Whether the touch point of step `later`'s part lies under the art of a part still on, drawn
// over it (a pistol's barrel under its slide): a finger there touches that part instead.
bool coveredByPendingPart(sl::test::Play& p, const std::string& gun,
                          const std::vector<inside::StripStep>& steps, std::size_t next,
                          std::size_t later) {
    sl::GameObject& lower = p.object(targetOf(gun, steps[later]));
    sl::Transform& frame = p.object(gun + " parts/pivot/recoil").transform();
    const sl::Vec3 touch = frame.inverseTransformPoint(lower.transform().position());
    for (std::size_t i = next; i < later; ++i) {
        if (!steps[i].part.empty() || steps[i].object == steps[later].object) continue;
        auto* upper = p.object(targetOf(gun, steps[i])).getComponent<sl::SpriteRenderer>();
        sl::Rect covered;
        if (upper && upper->enabled() && upper->gameObject().order() > lower.order() &&
            upper->bounds(frame, covered) && covered.contains({touch.x, touch.y}))
            return true;
    }
    return false;
}

void perform(sl::test::Play& p, const std::string& target, StripInput input) {
    switch (input) {
        case StripInput::Tap:
            p.tap(target);
            break;
        case StripInput::DragBack:
            p.drag(target, -kDragTravel, 10);
            break;
        case StripInput::DragForward:
            p.drag(target, kDragTravel, 10);
            break;
        case StripInput::DragUp:
            p.drag(target, 0, 10, kDragTravel);
            break;
        case StripInput::DragDown:
            p.drag(target, 0, 10, -kDragTravel);
            break;
    }
    p.frames(1);
}

// An input that is not the step's.
StripInput wrongFor(StripInput input) {
    return input == StripInput::Tap ? StripInput::DragDown : StripInput::Tap;
}

std::string english(sl::test::Play&, const std::string& key) {
    return LocalizationManager::GetInstance().text(key);
}

// Fires one round as the gun's own controls do.
void fireOnce(sl::test::Play& p, const std::string& gun) {
    const std::string recoil = gun + " parts/pivot/recoil/";
    if (gun == "colt") {
        p.drag(recoil + "movable part/parts/hammer", 0, 10, -0.6f);
        p.tap(recoil + "movable part/parts/trigger");
    } else {
        p.tap(recoil + "trigger");
    }
    p.advance(0.4);
}

struct Started {
    explicit Started(const std::string& gun, bool facesLeft = false) {
        p.engine().preferences().setString("lang", "en");
        if (facesLeft) p.engine().preferences().setInt("gun faces left", 1);
        p.load(gun);
        p.advance(1.5);
    }
    sl::test::Play p;
};

// The gun as one shot leaves it when it was never stripped.
std::map<std::string, std::string> firedNeverStripped(const std::string& gun) {
    Started untouched(gun);
    fireOnce(untouched.p, gun);
    return gunState(untouched.p, gun);
}

// A shot leaves the gun as the same shot leaves the same gun never stripped: the same rounds
// left, the same parts where they were.
void expectFiresAsNeverStripped(sl::test::Play& p, const std::string& gun,
                                const std::map<std::string, std::string>& untouched) {
    const std::string before = gunState(p, gun).at("shot");
    fireOnce(p, gun);
    const auto after = gunState(p, gun);
    EXPECT_NE(after.at("shot"), before) << "it fired";
    EXPECT_EQ(after, untouched);
}

class EveryGun : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryGun, StripsInOrderRefusesWrongStepsAndGoesBackTogetherAsItWas) {
    const std::string gun = GetParam();
    const auto fired = firedNeverStripped(gun);
    Started s(gun);
    sl::test::Play& p = s.p;
    const inside::GunStrip* order = inside::stripOf(gun);
    ASSERT_NE(order, nullptr);
    const auto before = gunState(p, gun);
    auto& strip = p.component<FieldStrip>("Field Strip");

    p.tap("Field strip Button");
    ASSERT_EQ(strip.phase(), FieldStrip::Phase::Stripping);
    auto& line = p.component<sl::Text>(kLine);
    const auto& steps = order->steps;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(steps[i].step);
        const std::string next = english(p, "strip next") + " " + english(p, steps[i].nameKey());
        EXPECT_NE(line.text.find(next), std::string::npos) << line.text;
        // The right part the wrong way.
        perform(p, targetOf(gun, steps[i]), wrongFor(steps[i].input));
        EXPECT_EQ(strip.done(), static_cast<int>(i));
        EXPECT_EQ(line.text.rfind(english(p, "strip wrong way") + " " + next, 0), 0u) << line.text;
        // A later part, when one shows, before this one: refused with what this one holds.
        for (std::size_t later = i + 1; later < steps.size(); ++later) {
            if (!steps[later].part.empty() || steps[later].object == steps[i].object ||
                coveredByPendingPart(p, gun, steps, i, later))
                continue;
            perform(p, targetOf(gun, steps[later]), steps[later].input);
            EXPECT_EQ(strip.done(), static_cast<int>(i)) << steps[later].step;
            EXPECT_EQ(line.text.rfind(english(p, steps[i].whyKey()) + " " + next, 0), 0u)
                << line.text;
            break;
        }
        perform(p, targetOf(gun, steps[i]), steps[i].input);
        ASSERT_EQ(strip.done(), static_cast<int>(i) + 1) << line.text;
    }
    ASSERT_EQ(strip.phase(), FieldStrip::Phase::Assembling);
    EXPECT_GT(strip.lastStrip(), 0);

    // Back in reverse: the first part laid out is refused while later ones are still off.
    std::vector<std::string> laidOut;
    for (const inside::StripStep& step : steps)
        if (sl::GameObject* slot = p.find("Field Strip/Strip Canvas/Strip/Tray/" + step.step))
            laidOut.push_back(slot->path());
    ASSERT_GE(laidOut.size(), 2u);
    const int off = strip.done();
    p.tap(laidOut.front());
    EXPECT_EQ(strip.done(), off);
    EXPECT_EQ(line.text.rfind(english(p, "strip back first"), 0), 0u) << line.text;
    for (auto slot = laidOut.rbegin(); slot != laidOut.rend(); ++slot) p.tap(*slot);
    EXPECT_EQ(strip.phase(), FieldStrip::Phase::Off);
    EXPECT_GT(strip.lastAssembly(), 0);
    p.frames(2);

    EXPECT_EQ(gunState(p, gun), before);
    expectFiresAsNeverStripped(p, gun, fired);
    EXPECT_TRUE(p.log().errors().empty());
}

TEST_P(EveryGun, LeavingHalfWayPutsTheGunBackWhole) {
    const std::string gun = GetParam();
    const auto fired = firedNeverStripped(gun);
    Started s(gun);
    sl::test::Play& p = s.p;
    const auto& steps = inside::stripOf(gun)->steps;
    const auto before = gunState(p, gun);
    auto& strip = p.component<FieldStrip>("Field Strip");
    p.tap("Field strip Button");
    const std::size_t half = (steps.size() + 1) / 2;
    for (std::size_t i = 0; i < half; ++i) perform(p, targetOf(gun, steps[i]), steps[i].input);
    ASSERT_EQ(strip.done(), static_cast<int>(half));
    EXPECT_NE(gunState(p, gun), before);
    p.tap("Field Strip/Strip Canvas/Strip/Leave Button");
    EXPECT_EQ(strip.phase(), FieldStrip::Phase::Off);
    EXPECT_EQ(p.find("Field Strip/Strip Canvas/Strip"), nullptr);
    p.frames(2);
    EXPECT_EQ(gunState(p, gun), before);
    expectFiresAsNeverStripped(p, gun, fired);
    EXPECT_FALSE(p.engine().preferences().hasKey(FieldStrip::stripBestKey(gun)));
}

// The strip shows the gun whole: an open cutaway closes on the way in, the player cannot open
// it (button, key or script) while the strip shows, and it stays closed after.
TEST_P(EveryGun, TheStripClosesTheCutawayAndKeepsItClosed) {
    const std::string gun = GetParam();
    Started s(gun);
    sl::test::Play& p = s.p;
    auto& strip = p.component<FieldStrip>("Field Strip");
    auto& view = p.component<Cutaway>("Cutaway");
    p.tap("Cutaway Button");
    p.frames(2);
    ASSERT_TRUE(view.on);
    sl::GameObject& internal = p.object("Cutaway/" + inside::of(gun)->parts.front().part);
    sl::GameObject& button = p.object("Cutaway Button");
    ASSERT_TRUE(internal.activeInHierarchy());

    p.tap("Field strip Button");
    ASSERT_EQ(strip.phase(), FieldStrip::Phase::Stripping);
    p.frames(2);
    EXPECT_FALSE(view.on);
    EXPECT_FALSE(internal.activeInHierarchy()) << "no internals over the strip";
    EXPECT_FALSE(button.activeInHierarchy()) << "the button is hidden";
    p.key(sl::Key::C);
    p.advance(0.3);
    view.Toggle();
    p.frames(2);
    EXPECT_FALSE(view.on) << "neither the key nor the view's own toggle opens it";

    p.tap("Field Strip/Strip Canvas/Strip/Leave Button");
    p.frames(2);
    EXPECT_EQ(strip.phase(), FieldStrip::Phase::Off);
    EXPECT_FALSE(view.on);
    EXPECT_FALSE(internal.activeInHierarchy());
    ASSERT_TRUE(button.activeInHierarchy()) << "the button is back";
    p.tap("Cutaway Button");
    p.frames(2);
    EXPECT_TRUE(view.on) << "and opens the view again";
    EXPECT_TRUE(p.log().errors().empty());
}

// The info panel shows over the gun whole: an open cutaway closes under it, every cut part
// drawn as before the view opened, and closing the panel (its button or the back key) opens
// the view again; a closed view stays closed.
TEST_P(EveryGun, TheInfoPanelClosesTheCutawayUnderItAndGivesItBack) {
    const std::string gun = GetParam();
    Started s(gun);
    sl::test::Play& p = s.p;
    auto& view = p.component<Cutaway>("Cutaway");
    auto& info = p.component<GunInfo>("Field Strip");
    const std::string cutPath = gun + " parts/" + inside::of(gun)->cut.front();
    auto& cut = p.component<sl::SpriteRenderer>(cutPath);
    const float opacity = cut.color.a;
    p.tap("Cutaway Button");
    p.frames(2);
    ASSERT_TRUE(view.on);
    sl::GameObject& internal = p.object("Cutaway/" + inside::of(gun)->parts.front().part);
    ASSERT_LT(cut.color.a, opacity);
    for (bool byBackKey : {false, true}) {
        SCOPED_TRACE(byBackKey ? "closed by the back key" : "closed by its button");
        p.tap("Info Button");
        p.frames(2);
        ASSERT_TRUE(info.isOpen());
        EXPECT_FALSE(view.on);
        EXPECT_FALSE(internal.activeInHierarchy()) << "no internals under the panel";
        EXPECT_FLOAT_EQ(cut.color.a, opacity) << "the gun drawn whole";
        if (byBackKey)
            p.key(sl::Key::Escape);
        else
            p.tap("Field Strip/Info Canvas/Info/Panel/Close Button");
        p.frames(2);
        EXPECT_FALSE(info.isOpen());
        EXPECT_TRUE(view.on) << "the view the player had";
        EXPECT_TRUE(internal.activeInHierarchy());
        EXPECT_LT(cut.color.a, opacity);
    }
    EXPECT_EQ(sl::SceneManager::activeSceneName(), gun);
    p.tap("Cutaway Button");
    p.frames(2);
    ASSERT_FALSE(view.on);
    p.tap("Info Button");
    p.tap("Field Strip/Info Canvas/Info/Panel/Close Button");
    p.frames(2);
    EXPECT_FALSE(view.on) << "a closed view stays closed";
    EXPECT_FLOAT_EQ(cut.color.a, opacity);
    EXPECT_TRUE(p.log().errors().empty());
}

std::vector<std::string> rosterScenes() {
    std::vector<std::string> scenes;
    for (const char* gun :
         {"ak47", "bush", "master", "dragunov", "glock", "sar", "p3", "shotgun", "colt"})
        scenes.push_back(gun);
    return scenes;
}

INSTANTIATE_TEST_SUITE_P(Guns, EveryGun, ::testing::ValuesIn(rosterScenes()),
                         [](const auto& info) { return info.param; });

// Every gun of the roster has a strip order whose names all read in both languages.
TEST(FieldStrip, EveryRosterGunHasAnOrderNamedInBothLanguages) {
    sl::test::Play p;
    p.load("Main");
    const auto& table = LocalizationManager::GetInstance();
    for (const roster::Gun& g : roster::guns()) {
        SCOPED_TRACE(g.scene);
        const inside::GunStrip* order = inside::stripOf(g.scene);
        ASSERT_NE(order, nullptr);
        EXPECT_GE(order->steps.size(), 3u);
        for (const inside::StripStep& step : order->steps)
            for (const std::string& key :
                 {step.nameKey(), step.whyKey(), "strip input " + inside::inputName(step.input)}) {
                EXPECT_TRUE(table.dic1.count(key) && table.dic2.count(key)) << key;
            }
    }
    EXPECT_EQ(inside::allStrips().size(), roster::guns().size());
}

// A gun still moving does not strip: the way in says why and nothing changes.
TEST(FieldStrip, ABusyGunDoesNotStrip) {
    Started s("glock");
    sl::test::Play& p = s.p;
    p.component<Shot>("glock parts").isOptions = true;
    p.tap("Field strip Button");
    EXPECT_EQ(p.component<FieldStrip>("Field Strip").phase(), FieldStrip::Phase::Off);
    EXPECT_EQ(p.component<sl::Text>("Field Strip/Buttons/Result").text, "Let the gun settle first");
}

// While stripping, the gun's own controls and handling do nothing: the fire button is covered
// and a drag on the slide is the strip's.
TEST(FieldStrip, TheGunDoesNotFireWhileStripped) {
    Started s("glock");
    sl::test::Play& p = s.p;
    p.tap("Field strip Button");
    p.hold("Controls/Fire Button", 0.5);
    p.tap("glock parts/pivot/recoil/mag");
    EXPECT_EQ(p.component<Shot>("glock parts").countt, 17);
    EXPECT_FALSE(p.component<Shot>("glock parts").magOut);
    EXPECT_EQ(p.component<FieldStrip>("Field Strip").done(), 1);
}

// The best times outlive a restart, only a faster strip replaces one, and the info panel shows
// them with the gun's name and calibre.
TEST(FieldStrip, BestTimesOutliveARestartAndShowInTheInfoPanel) {
    sl::test::TempDir data;
    sl::test::PlayOptions options;
    options.dataDir = data.path() / "files";
    std::vector<inside::StripStep> steps;
    auto stripAndAssemble = [&](sl::test::Play& p, double pause) {
        p.tap("Field strip Button");
        for (const inside::StripStep& step : steps) {
            p.advance(pause);
            perform(p, targetOf("colt", step), step.input);
        }
        for (auto step = steps.rbegin(); step != steps.rend(); ++step)
            if (p.find("Field Strip/Strip Canvas/Strip/Tray/" + step->step))
                p.tap("Field Strip/Strip Canvas/Strip/Tray/" + step->step);
    };
    float best = 0, assembly = 0;
    {
        sl::test::Play p(options);
        p.engine().preferences().setString("lang", "en");
        p.load("colt");
        p.advance(1.5);
        steps = inside::stripOf("colt")->steps;
        stripAndAssemble(p, 0.5);
        best = p.engine().preferences().getFloat(FieldStrip::stripBestKey("colt"), -1);
        assembly = p.engine().preferences().getFloat(FieldStrip::assemblyBestKey("colt"), -1);
        ASSERT_GT(best, 1.5f);
        ASSERT_GT(assembly, 0);
        // A slower strip keeps the best.
        stripAndAssemble(p, 1.0);
        EXPECT_FLOAT_EQ(p.engine().preferences().getFloat(FieldStrip::stripBestKey("colt"), -1),
                        best);
    }
    sl::test::Play again(options);
    again.engine().preferences().setString("lang", "en");
    again.load("colt");
    again.frames(2);
    EXPECT_FLOAT_EQ(again.engine().preferences().getFloat(FieldStrip::stripBestKey("colt"), -1),
                    best);
    again.tap("Info Button");
    EXPECT_TRUE(again.component<GunInfo>("Field Strip").isOpen());
    const std::string panel = "Field Strip/Info Canvas/Info/Panel/";
    char shown[64];
    std::snprintf(shown, sizeof shown, "Best field strip %.2f s", static_cast<double>(best));
    EXPECT_EQ(again.component<sl::Text>(panel + "Best Strip").text, shown);
    std::snprintf(shown, sizeof shown, "Best assembly %.2f s", static_cast<double>(assembly));
    EXPECT_EQ(again.component<sl::Text>(panel + "Best Assembly").text, shown);
    EXPECT_EQ(again.component<sl::Text>(panel + "Title").text, "Revolver");
    EXPECT_EQ(again.component<sl::Text>(panel + "Calibre").text, "Calibre .45 Colt");
    // The panel holds the gun: a tap on the trigger through it does not fire.
    again.tap("colt parts/pivot/recoil/movable part/parts/trigger");
    again.tap(panel + "Close Button");
    EXPECT_FALSE(again.component<GunInfo>("Field Strip").isOpen());
    EXPECT_EQ(again.find("Field Strip/Info Canvas/Info"), nullptr);
    EXPECT_EQ(again.component<Shot>("colt parts").countt, 6);
}

// Before any strip the panel says there is no time yet, in Chinese as in English.
TEST(GunInfo, ShowsNoTimeYetInEitherLanguage) {
    for (const char* language : {"en", "zh"}) {
        SCOPED_TRACE(language);
        sl::test::Play p;
        p.engine().preferences().setString("lang", language);
        p.load("ak47");
        p.advance(1);
        p.tap("Info Button");
        const std::string none = LocalizationManager::GetInstance().text("info no time");
        const std::string shown =
            p.component<sl::Text>("Field Strip/Info Canvas/Info/Panel/Best Strip").text;
        EXPECT_EQ(shown, LocalizationManager::GetInstance().text("info best strip") + " " + none);
        EXPECT_EQ(none, std::string(language) == "en" ? "none yet" : "暂无");
    }
}

}  // namespace

namespace {

// The back key answers the screen over the gun first: it leaves the strip with the gun whole,
// or closes the info panel, and only a press with neither showing leaves the gun.
TEST(FieldStrip, TheBackKeyLeavesTheStripOrClosesThePanelBeforeTheGun) {
    Started s("glock");
    sl::test::Play& p = s.p;
    const auto before = gunState(p, "glock");
    p.tap("Field strip Button");
    p.tap("glock parts/pivot/recoil/mag");
    ASSERT_EQ(p.component<FieldStrip>("Field Strip").done(), 1);
    p.key(sl::Key::Escape);
    p.advance(1);
    EXPECT_EQ(sl::SceneManager::activeSceneName(), "glock");
    EXPECT_EQ(p.component<FieldStrip>("Field Strip").phase(), FieldStrip::Phase::Off);
    EXPECT_EQ(gunState(p, "glock"), before);
    p.tap("Info Button");
    p.key(sl::Key::Escape);
    p.advance(1);
    EXPECT_EQ(sl::SceneManager::activeSceneName(), "glock");
    EXPECT_FALSE(p.component<GunInfo>("Field Strip").isOpen());
    p.key(sl::Key::Escape);
    p.advance(3);
    EXPECT_NE(sl::SceneManager::activeSceneName(), "glock");
}

}  // namespace

namespace {

// The step line and the laid-out names read in the player's language.
TEST(FieldStrip, TheLineAndTheTrayReadInChinese) {
    sl::test::Play p;
    p.engine().preferences().setString("lang", "zh");
    p.load("ak47");
    p.advance(1.5);
    p.tap("Field strip Button");
    EXPECT_EQ(p.component<sl::Text>(kLine).text, "下一步： 弹匣 - 点击");
    p.tap("ak47 parts/pivot/recoil/mag");
    EXPECT_EQ(p.component<sl::Text>("Field Strip/Strip Canvas/Strip/Tray/magazine/Name").text,
              "弹匣");
    p.tap("ak47 parts/pivot/recoil/movable part");
    EXPECT_EQ(p.component<sl::Text>(kLine).text,
              "这个零件不是这样拆的。 下一步： 膛内子弹 - 向后拖");
}

}  // namespace

namespace {

// A gun shown facing left strips the same way in its own frame: its slide is dragged back to
// the right on screen, and the same drag to the left is refused.
TEST(FieldStrip, AGunFacingLeftIsDraggedBackToTheRight) {
    Started s("glock", true);
    sl::test::Play& p = s.p;
    auto& strip = p.component<FieldStrip>("Field Strip");
    p.tap("Field strip Button");
    p.tap("glock parts/pivot/recoil/mag");
    p.drag("glock parts/pivot/recoil/movable part", -kDragTravel, 10);
    EXPECT_EQ(strip.done(), 1);
    p.drag("glock parts/pivot/recoil/movable part", kDragTravel, 10);
    EXPECT_EQ(strip.done(), 2);
}

}  // namespace

namespace {

// The panel carries the gun's malfunction statistics once it has some, and none before.
TEST(GunInfo, ShowsTheMalfunctionStatisticsOnceThereAreSome) {
    sl::test::Play p;
    p.engine().preferences().setString("lang", "en");
    p.load("glock");
    p.advance(1);
    const std::string line = "Field Strip/Info Canvas/Info/Panel/Malfunctions";
    p.tap("Info Button");
    EXPECT_EQ(p.component<sl::Text>(line).text, "");
    p.tap("Field Strip/Info Canvas/Info/Panel/Close Button");
    p.engine().preferences().setInt("malfunction glock rounds", 120);
    p.engine().preferences().setInt("malfunction glock met", 3);
    p.engine().preferences().setInt("malfunction glock cleared", 2);
    p.tap("Info Button");
    EXPECT_EQ(p.component<sl::Text>(line).text,
              "Malfunction record:  Rounds 120   Malfunctions 3   Cleared 2");
}

}  // namespace

namespace {

// A strip holds its own world's gun only: a second engine's gun, side by side, fires on.
TEST(FieldStrip, AStripInOneWorldLeavesAnotherWorldsGunFree) {
    Started stripping("glock");
    Started firing("glock");
    stripping.p.tap("Field strip Button");
    ASSERT_EQ(stripping.p.component<FieldStrip>("Field Strip").phase(),
              FieldStrip::Phase::Stripping);
    fireOnce(firing.p, "glock");
    EXPECT_EQ(firing.p.component<Shot>("glock parts").countt, 16);
    fireOnce(stripping.p, "glock");
    EXPECT_EQ(stripping.p.component<Shot>("glock parts").countt, 17);
}

}  // namespace

namespace {

// The key that drags a part of a gun facing right that way in its own frame: back is to the
// left on screen.
sl::Key keyFor(StripInput input) {
    switch (input) {
        case StripInput::Tap:
            return sl::Key::Enter;
        case StripInput::DragBack:
            return sl::Key::Left;
        case StripInput::DragForward:
            return sl::Key::Right;
        case StripInput::DragUp:
            return sl::Key::Up;
        case StripInput::DragDown:
            return sl::Key::Down;
    }
    return sl::Key::Enter;
}

// The same on the pad's D-pad and A.
sl::PadButton padFor(sl::Key key) {
    switch (key) {
        case sl::Key::Left:
            return sl::PadButton::DpadLeft;
        case sl::Key::Right:
            return sl::PadButton::DpadRight;
        case sl::Key::Up:
            return sl::PadButton::DpadUp;
        case sl::Key::Down:
            return sl::PadButton::DpadDown;
        default:
            return sl::PadButton::A;
    }
}

// Every gun strips and goes back together without the pointer, by the keys and by the pad:
// each step refused the wrong way, then taken; each part that comes off and goes back on
// sounds; the gun left as it was, and firing as a gun never stripped.
TEST_P(EveryGun, StripsAndGoesBackTogetherByKeysAndByThePad) {
    const std::string gun = GetParam();
    const auto fired = firedNeverStripped(gun);
    for (bool pad : {false, true}) {
        SCOPED_TRACE(pad ? "pad" : "keys");
        Started s(gun);
        sl::test::Play& p = s.p;
        auto press = [&](sl::Key key) {
            if (pad)
                p.player().pad(padFor(key));
            else
                p.key(key);
            p.frames(1);
        };
        const auto& steps = inside::stripOf(gun)->steps;
        const auto before = gunState(p, gun);
        auto& strip = p.component<FieldStrip>("Field Strip");
        p.tap("Field strip Button");
        ASSERT_EQ(strip.phase(), FieldStrip::Phase::Stripping);
        auto& line = p.component<sl::Text>(kLine);
        int laidOut = 0;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            SCOPED_TRACE(steps[i].step);
            press(keyFor(wrongFor(steps[i].input)));
            EXPECT_EQ(strip.done(), static_cast<int>(i));
            EXPECT_EQ(line.text.rfind(english(p, "strip wrong way"), 0), 0u) << line.text;
            const int offBefore = p.audio().count("part off");
            press(keyFor(steps[i].input));
            ASSERT_EQ(strip.done(), static_cast<int>(i) + 1) << line.text;
            if (p.find("Field Strip/Strip Canvas/Strip/Tray/" + steps[i].step)) {
                ++laidOut;
                EXPECT_EQ(p.audio().count("part off"), offBefore + 1) << "it sounds coming off";
            } else {
                EXPECT_EQ(p.audio().count("part off"), offBefore) << "nothing came off";
            }
        }
        ASSERT_EQ(strip.phase(), FieldStrip::Phase::Assembling);
        EXPECT_EQ(p.audio().count("part on"), 0);
        for (int i = 0; i < laidOut; ++i) press(sl::Key::Enter);
        EXPECT_EQ(strip.phase(), FieldStrip::Phase::Off);
        EXPECT_EQ(p.audio().count("part off"), laidOut);
        EXPECT_EQ(p.audio().count("part on"), laidOut);
        p.frames(2);
        EXPECT_EQ(gunState(p, gun), before);
        expectFiresAsNeverStripped(p, gun, fired);
        EXPECT_TRUE(p.log().errors().empty());
    }
}

}  // namespace

namespace {

// Arrow presses that take the focus ring to `target` by the ring's own moves; the first press
// shows the ring where it starts.
void focusByKeys(sl::test::Play& p, const std::string& target) {
    p.key(sl::Key::Right);
    p.frames(1);
    sl::World& world = p.engine().world();
    sl::GameObject* start = p.engine().focus().focused.get();
    sl::GameObject* goal = &p.object(target);
    ASSERT_NE(start, nullptr);
    const std::pair<sl::FocusMove, sl::Key> moves[] = {{sl::FocusMove::Up, sl::Key::Up},
                                                       {sl::FocusMove::Down, sl::Key::Down},
                                                       {sl::FocusMove::Left, sl::Key::Left},
                                                       {sl::FocusMove::Right, sl::Key::Right}};
    std::map<sl::GameObject*, std::pair<sl::GameObject*, sl::Key>> cameFrom{
        {start, {nullptr, sl::Key::Right}}};
    std::deque<sl::GameObject*> open{start};
    while (!open.empty() && !cameFrom.contains(goal)) {
        sl::GameObject* at = open.front();
        open.pop_front();
        for (const auto& [move, key] : moves)
            if (sl::GameObject* next = sl::nextFocus(world, at, move);
                next && !cameFrom.contains(next)) {
                cameFrom[next] = {at, key};
                open.push_back(next);
            }
    }
    ASSERT_TRUE(cameFrom.contains(goal)) << "the ring does not lead to " << target;
    std::vector<sl::Key> keys;
    for (sl::GameObject* at = goal; at != start; at = cameFrom[at].first)
        keys.insert(keys.begin(), cameFrom[at].second);
    for (sl::Key key : keys) {
        p.key(key);
        p.frames(1);
    }
    ASSERT_EQ(p.engine().focus().focused.get(), goal);
}

// Entered by Enter on the focus ring, the strip takes that press for the button alone; while it
// shows the arrows and Enter are the strip's and the ring waits, and comes back after.
TEST(FieldStrip, EnteredFromTheFocusRingTheKeysAreTheStripsUntilItEnds) {
    Started s("ak47");
    sl::test::Play& p = s.p;
    auto& strip = p.component<FieldStrip>("Field Strip");
    focusByKeys(p, "Field Strip/Buttons/Field strip Button");
    p.key(sl::Key::Enter);
    p.frames(1);
    ASSERT_EQ(strip.phase(), FieldStrip::Phase::Stripping);
    EXPECT_EQ(strip.done(), 0) << "the press that opened the strip took no step";
    EXPECT_FALSE(p.engine().focus().ringShown);
    p.key(sl::Key::Right);
    p.frames(1);
    EXPECT_EQ(strip.done(), 0) << "the magazine is not dragged out";
    EXPECT_FALSE(p.engine().focus().ringShown) << "and the ring did not move";
    p.key(sl::Key::Enter);
    p.frames(1);
    EXPECT_EQ(strip.done(), 1);
    p.key(sl::Key::Escape);
    p.frames(2);
    EXPECT_EQ(strip.phase(), FieldStrip::Phase::Off);
    p.key(sl::Key::Right);
    p.frames(1);
    EXPECT_TRUE(p.engine().focus().ringShown) << "the ring is the keys' again";
}

// A push of the left stick drags the next part once, however long it is held; the next push
// needs the stick let go first.
TEST(FieldStrip, TheLeftStickDragsOncePerPush) {
    Started s("glock");
    sl::test::Play& p = s.p;
    auto& strip = p.component<FieldStrip>("Field Strip");
    p.tap("Field strip Button");
    p.player().pad(sl::PadButton::A);
    ASSERT_EQ(strip.done(), 1);
    const auto& steps = inside::stripOf("glock")->steps;
    ASSERT_EQ(steps[1].input, StripInput::DragBack);
    ASSERT_NE(steps[2].input, StripInput::DragBack);
    p.player().padAxis(sl::PadAxis::LeftX, -0.9f);
    p.frames(10);
    EXPECT_EQ(strip.done(), 2);
    EXPECT_EQ(p.component<sl::Text>(kLine).text.find(english(p, "strip wrong way")),
              std::string::npos)
        << "held, it did not drag the next part too";
    p.player().padAxis(sl::PadAxis::LeftX, -0.2f);
    p.player().padAxis(sl::PadAxis::LeftX, -0.9f);
    p.frames(1);
    EXPECT_EQ(strip.done(), 2);
    EXPECT_EQ(p.component<sl::Text>(kLine).text.rfind(english(p, "strip wrong way"), 0), 0u)
        << "a second push is a drag of the next part";
}

// The keys drag in the gun's own frame as the pointer does: a gun facing left is dragged back
// with the right arrow.
TEST(FieldStrip, AGunFacingLeftIsDraggedBackWithTheRightArrow) {
    Started s("glock", true);
    sl::test::Play& p = s.p;
    auto& strip = p.component<FieldStrip>("Field Strip");
    p.tap("Field strip Button");
    p.key(sl::Key::Enter);
    p.frames(1);
    ASSERT_EQ(strip.done(), 1);
    p.key(sl::Key::Left);
    p.frames(1);
    EXPECT_EQ(strip.done(), 1);
    p.key(sl::Key::Right);
    p.frames(1);
    EXPECT_EQ(strip.done(), 2);
}

// A part put back with the pointer sounds as one put back by a key, and leaving the strip puts
// the parts back without a sound for each.
TEST(FieldStrip, PartsSoundGoingBackByTapAndLeavingIsQuiet) {
    Started s("p3");
    sl::test::Play& p = s.p;
    const auto& steps = inside::stripOf("p3")->steps;
    p.tap("Field strip Button");
    for (std::size_t i = 0; i < 2; ++i) perform(p, targetOf("p3", steps[i]), steps[i].input);
    const int off = p.audio().count("part off");
    EXPECT_GE(off, 1);
    p.tap("Field Strip/Strip Canvas/Strip/Leave Button");
    EXPECT_EQ(p.audio().count("part on"), 0);
    p.tap("Field strip Button");
    for (const inside::StripStep& step : steps) perform(p, targetOf("p3", step), step.input);
    int laidOut = 0;
    for (auto step = steps.rbegin(); step != steps.rend(); ++step)
        if (p.find("Field Strip/Strip Canvas/Strip/Tray/" + step->step)) {
            p.tap("Field Strip/Strip Canvas/Strip/Tray/" + step->step);
            ++laidOut;
        }
    EXPECT_EQ(p.audio().count("part on"), laidOut);
    EXPECT_EQ(p.audio().count("part off"), off + laidOut);
}

}  // namespace
