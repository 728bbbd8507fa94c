/*
 * Checks that an ObjectId gives its object while that object exists and null from the moment it is
 * destroyed, and that calls bound to such objects fail softly. The first tests take an id, change
 * the world and read the id again, also after its slot has been given to a new object. The rest
 * tap a button whose call or listener targets a probe and compare the probe's journal and the
 * error log. That journal is static and shared by all worlds, so tests that count pings clear it
 * first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/ui/Widgets.h"
#include "tests/engine/core/BoundCalls.h"
#include "tests/engine/core/Probe.h"

namespace sl::test {
namespace {

// The probes also note every frame step: only the calls count here.
long pings() {
    auto& j = Probe::journal();
    // An entry is the probe's label followed by the step, so this counts exact matches for the
    // probe labelled panel and no other.
    return std::count(j.begin(), j.end(), "panel ping");
}

struct IdCase {
    const char* name;
    std::function<void(Play&, GameObject&)> act;
    bool found;
};

TEST(ObjectIds, AnIdFindsItsObjectOnlyWhileItExists) {
    // Each act gets the object as well as the play, since it has to change the very object whose
    // id is held. Going away with a parent or a scene counts like being destroyed directly.
    const IdCase cases[] = {
        {"live", [](Play& p, GameObject&) { p.frames(1); }, true},
        {"inactive", [](Play& p, GameObject& o) { o.setActive(false), p.frames(1); }, true},
        {"destroyed, in the same frame",
         [](Play& p, GameObject& o) { p.engine().world().destroy(o); }, false},
        {"destroyed, after the frame",
         [](Play& p, GameObject& o) { p.engine().world().destroy(o), p.frames(1); }, false},
        {"parent destroyed",
         [](Play& p, GameObject&) { p.engine().world().destroy(p.object("Canvas")), p.frames(1); },
         false},
        {"unloaded with its scene",
         [](Play& p, GameObject&) { p.loadText(R"({"objects": []})", "next"); }, false},
        {"kept across loads",
         [](Play& p, GameObject& o) {
             // Keeping a child keeps it in place: the path check below still expects Canvas/Ping
             // after the load.
             p.engine().world().keepAcrossLoads(o);
             p.loadText(R"({"objects": []})", "next");
         },
         true},
    };
    for (const IdCase& c : cases) {
        SCOPED_TRACE(c.name);
        BoundCallsPlay play;
        GameObject& ping = play.object("Canvas/Ping");
        ObjectId id = ping.id();
        ASSERT_EQ(id.get(), &ping);
        c.act(play, ping);
        GameObject* found = id.get();
        EXPECT_EQ(found != nullptr, c.found);
        // In the cases that expect nothing the id gives null, so the path is read only behind this
        // check.
        if (found) {
            EXPECT_EQ(found->path(), "Canvas/Ping");
        }
    }
}

TEST(ObjectIds, AReusedSlotHasANewGenerationAndTheOldIdFindsNothing) {
    BoundCallsPlay play;
    GameObject& panel = play.object("panel");
    ObjectId old = panel.id();
    play.engine().world().destroy(panel);
    play.frames(1);  // the sweep frees the slot
    GameObject& made = play.engine().world().createObject("made");
    // The new object gets the index that was just freed, so the generation is all that tells the
    // two ids apart. Were it left unchanged, old would find the new object.
    EXPECT_EQ(made.id().index, old.index);
    EXPECT_NE(made.id().generation, old.generation);
    EXPECT_EQ(old.get(), nullptr);
    EXPECT_EQ(made.id().get(), &made);
    EXPECT_TRUE(ObjectId{}.isNull());
    EXPECT_EQ(ObjectId{}.get(), nullptr);
}

struct GoneCase {
    const char* name;
    std::function<void(Play&)> act;
};

const GoneCase kGone[] = {
    {"destroyed", [](Play& p) { p.engine().world().destroy(p.object("panel")), p.frames(1); }},
    {"unloaded with its scene",
     [](Play& p) {
         // Canvas is kept so that its button is still there to be tapped, while panel, the target
         // of its call, goes with the scene.
         p.engine().world().keepAcrossLoads(p.object("Canvas"));
         p.loadText(R"({"objects": []})", "next");
     }},
};

TEST(BoundCalls, ACallBoundToAnObjectThatIsGoneDoesNothingAndSaysSo) {
    for (const GoneCase& c : kGone) {
        SCOPED_TRACE(c.name);
        BoundCallsPlay play;
        Probe::journal().clear();
        // The first tap proves that the call is bound and arrives. Without it, the zero expected
        // later could also mean a button that never worked.
        play.tap("Canvas/Ping");
        EXPECT_EQ(pings(), 1);
        c.act(play);
        // The earlier ping and the steps noted while the object went are dropped, so the next
        // count covers the second tap alone.
        Probe::journal().clear();
        play.tap("Canvas/Ping");
        EXPECT_EQ(pings(), 0);
        EXPECT_EQ(play.log().errors(),
                  std::vector<std::string>{"call 'Ping' (Probe): its object is gone"});
    }
}

TEST(BoundCalls, AListenerOfAnObjectThatIsGoneIsRemovedWithOneError) {
    BoundCallsPlay play;
    auto& listener = play.component<Probe>("listener");
    int heard = 0;
    play.component<Button>("Canvas/Ping").onClick.addListener(listener, [&] { ++heard; });
    play.tap("Canvas/Ping");
    EXPECT_EQ(heard, 1);
    play.engine().world().destroy(listener.gameObject());
    play.frames(1);
    // The first of these taps finds the owner gone, reports it and removes the listener; the
    // second has nothing left to report, which is why the log holds one error and not two.
    play.tap("Canvas/Ping");
    play.tap("Canvas/Ping");
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(
        play.log().errors(),
        std::vector<std::string>{"listener of listener (Probe): its object is gone; removed"});
    EXPECT_EQ(play.component<Button>("Canvas/Ping").onClick.listenerCount(), 0u);
}

TEST(BoundCalls, AWidgetDestroyedWhilePressedIsLetGoOfQuietly) {
    BoundCallsPlay play;
    Probe::journal().clear();
    play.press("Canvas/Ping");
    // The widget goes between press and release. Two frames then pass, enough for the sweep to
    // delete it, so the release must not reach for the pressed widget.
    play.engine().world().destroy(play.object("Canvas/Ping"));
    play.frames(2);
    play.release();
    EXPECT_EQ(pings(), 0);
    EXPECT_TRUE(play.log().errors().empty());
}

}  // namespace
}  // namespace sl::test
