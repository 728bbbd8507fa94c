// The core's kit: events whose listeners go with their owners, component handles that read as
// empty once their component is gone, and the kept-instance rule.
#include <gtest/gtest.h>

#include <functional>

#include "engine/content/Registry.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/KeptInstance.h"
#include "engine/core/SceneManager.h"
#include "tests/engine/core/BoundCalls.h"
#include "tests/engine/core/Probe.h"

namespace sl::test {
namespace {

// Removal goes by the id that add returned, and the listener left behind keeps its place. The
// third entry is b2 and not a2 because a was removed between the two raises.
TEST(Events, ListenersAreCalledInOrderAndARemovedOneNoMore) {
    Event<int> event;
    std::vector<std::string> heard;
    int a = event.add([&](int v) { heard.push_back("a" + std::to_string(v)); });
    event.add([&](int v) { heard.push_back("b" + std::to_string(v)); });
    event.invoke(1);
    event.remove(a);
    event.invoke(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"a1", "b1", "b2"}));
    EXPECT_EQ(event.size(), 1u);
}

TEST(Events, ARaiseCallsTheListenersItBeganWith) {
    Event<> event;
    std::vector<std::string> heard;
    // The first listener captures this variable by reference before it has a real id. By the time
    // the event is raised it holds the id of the second listener; a capture by value would pass -1
    // to remove.
    int second = -1;
    event.add([&] {
        heard.push_back("first");
        event.remove(second);
        event.add([&] { heard.push_back("added"); });
    });
    second = event.add([&] { heard.push_back("second"); });
    // Changes made during a raise count from the next one: second was already removed when its
    // turn came and is still called, while the listener added meanwhile waits.
    event.invoke();
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));
    heard.clear();
    // The first listener runs again here, so it removes an id that is already gone, which has to
    // be harmless, and adds one more listener. That newest one waits in turn, so added is heard
    // once.
    event.invoke();
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "added"}));
}

struct OwnerCase {
    const char* name;
    std::string ownerName;  // named owners are reported when dropped
    std::vector<std::string> errors;
};

TEST(Events, AListenerWhoseOwnerWasDestroyedIsNeverCalled) {
    // Both cases lose the owner in the same way. They differ in the name handed to add: with an
    // empty one the listener is dropped in silence, with a name the log gets one error built from
    // it.
    const OwnerCase cases[] = {
        {"unnamed owner", "", {}},
        {"named owner",
         "listener (Probe)",
         {"listener of listener (Probe): its object is gone; removed"}},
    };
    for (const OwnerCase& c : cases) {
        SCOPED_TRACE(c.name);
        BoundCallsPlay play;
        Event<> event;
        // One listener has an owner and one has none. Three raises follow, the owner being
        // destroyed after the first, so the counts must end at 1 and 3.
        int owned = 0, free = 0;
        event.add(
            play.object("listener").id(), [&] { ++owned; }, c.ownerName);
        event.add([&] { ++free; });
        event.invoke();
        play.engine().world().destroy(play.object("listener"));
        event.invoke();  // in the frame of the destroy: the object is already gone
        play.frames(1);
        event.invoke();
        EXPECT_EQ(owned, 1);
        EXPECT_EQ(free, 3);
        // Raising the event is what drops a listener whose owner is gone. The ownerless one
        // remains, and since the drop happens once, the named case logs one error although two
        // raises follow the destroy.
        EXPECT_EQ(event.size(), 1u);
        EXPECT_EQ(play.log().errors(), c.errors);
    }
}

// Whether an owner lives is checked when its listener's turn comes, not when the raise begins.
// This differs from a plain remove during a raise, after which the removed listener is still
// called once.
TEST(Events, AnOwnerDestroyedByAnEarlierListenerOfTheSameRaiseIsNotCalled) {
    BoundCallsPlay play;
    Event<> event;
    int owned = 0;
    event.add([&] { play.engine().world().destroy(play.object("listener")); });
    event.add(play.object("listener").id(), [&] { ++owned; });
    event.invoke();
    EXPECT_EQ(owned, 0);
}

struct HandleCase {
    const char* name;
    std::function<void(Play&)> act;
    // Whether the handle should still give a component after act. An inactive object counts as
    // alive; a destroyed one is gone at once, even before the frame that sweeps it.
    bool found;
};

TEST(ComponentHandles, AHandleReadsItsComponentOnlyWhileItLives) {
    const HandleCase cases[] = {
        {"live", [](Play& p) { p.frames(1); }, true},
        {"inactive", [](Play& p) { p.object("panel").setActive(false), p.frames(1); }, true},
        {"destroyed, in the same frame",
         [](Play& p) { p.engine().world().destroy(p.object("panel")); }, false},
        {"destroyed, after the frame",
         [](Play& p) { p.engine().world().destroy(p.object("panel")), p.frames(1); }, false},
        {"unloaded with its scene", [](Play& p) { p.loadText(R"({"objects": []})", "next"); },
         false},
    };
    for (const HandleCase& c : cases) {
        SCOPED_TRACE(c.name);
        BoundCallsPlay play;
        Probe& probe = play.component<Probe>("panel");
        Handle<Probe> handle(&probe);
        ASSERT_EQ(handle.get(), &probe);
        c.act(play);
        // Just emptiness is compared, since probe may refer to a deleted component after act and
        // must not be read any more.
        EXPECT_EQ(handle.get() != nullptr, c.found);
    }
}

TEST(ComponentHandles, AStaleHandleStaysEmptyWhenItsSlotIsReused) {
    BoundCallsPlay play;
    // The handle is taken before the destroy, so it remembers the slot as this first component
    // held it.
    Handle<Probe> old(&play.component<Probe>("panel"));
    play.engine().world().destroy(play.object("panel"));
    play.frames(1);                        // the sweep deletes the component and frees its slot
    play.loadText(boundCalls(), "again");  // new probes, some in the freed slots
    EXPECT_EQ(old.get(), nullptr);
    // A handle to the new panel probe works while the old one stays empty, so a handle has to tell
    // two holders of one slot apart and cannot go by the slot alone.
    Handle<Probe> fresh(&play.component<Probe>("panel"));
    EXPECT_EQ(fresh.get(), &play.component<Probe>("panel"));
    EXPECT_TRUE(Handle<Probe>{}.isNull());
    EXPECT_EQ(Handle<Probe>{}.get(), nullptr);
}

// A component a world keeps one of, as the game's kept services are.
class KeptService : public Component {
  public:
    using Kept = KeptInstance<KeptService>;
    void describe(Fields& f) override { f.field("label", label); }
    // Claiming on creation settles which instance stays: the first becomes the current one, and a
    // later copy gets its own object removed.
    void onCreate() override { Kept::claim(*this); }
    // Without the release a destroyed instance would stay the current one, and the next to be
    // created would take itself for a copy.
    void onDestroy() override { Kept::release(*this); }
    std::string label;
};
SL_COMPONENT(KeptService);

// The label serves both as the object's name and as the component's field, so a test can look for
// the object with find and for the instance with instanceLabel. The object sits below a holder to
// show that keeping it takes it out of its parent.
std::string keptScene(const std::string& label) {
    return R"({"objects": [{"name": "holder", "children": [{"name": ")" + label +
           R"(", "components": [{"type": "KeptService", "label": ")" + label + R"("}]}]}]})";
}

std::string instanceLabel() {
    KeptService* kept = KeptService::Kept::current();
    return kept ? kept->label : "none";
}

TEST(KeptInstances, TheFirstStaysAcrossLoadsAndALaterCopyRemovesItself) {
    Play play;
    EXPECT_EQ(instanceLabel(), "none");
    play.loadText(keptScene("first"));
    EXPECT_EQ(instanceLabel(), "first");
    // The copy removes its object by way of the world's destroy, so a frame is run before the test
    // looks for it.
    play.loadText(keptScene("copy"), "again");  // the first's scene entered again
    play.frames(1);
    EXPECT_EQ(instanceLabel(), "first");
    EXPECT_EQ(play.find("copy"), nullptr);
    ASSERT_NE(play.find("first"), nullptr);
    // The instance alone is kept: it left the scene's holder, which went with its scene.
    EXPECT_EQ(play.object("first").transform().parent(), nullptr);
    // Two further loads show that staying is not a matter of surviving the first change of scene
    // alone.
    for (const char* scene : {"third", "fourth"}) {
        play.loadText(R"({"objects": []})", scene);
        EXPECT_EQ(instanceLabel(), "first") << scene;
        EXPECT_NE(play.find("first"), nullptr) << scene;
    }
}

TEST(KeptInstances, ADestroyedInstanceLetsTheNextOneStay) {
    Play play;
    play.loadText(keptScene("first"));
    SceneManager::destroy(play.object("first"));
    // After this frame the destroyed instance has released its claim, so the scene loaded next
    // supplies a first instance again, not a copy.
    play.frames(1);
    EXPECT_EQ(instanceLabel(), "none");
    play.loadText(keptScene("next"), "again");
    EXPECT_EQ(instanceLabel(), "next");
    play.loadText(R"({"objects": []})", "later");
    EXPECT_EQ(instanceLabel(), "next");
    EXPECT_NE(play.find("next"), nullptr);
}

TEST(KeptInstances, GetMakesTheInstanceOnceOnAKeptObject) {
    Play play;
    play.loadText(R"({"objects": []})");
    // Nothing in the scene holds the service, so get has to make it, on an object of the given
    // name. The second call must return the very same component.
    KeptService& made = KeptService::Kept::get("made on use");
    EXPECT_EQ(&KeptService::Kept::get("made on use"), &made);
    play.loadText(R"({"objects": []})", "next");
    EXPECT_EQ(KeptService::Kept::current(), &made);
    int named = 0;
    // Counting the objects of the kept scene, where a find would stop at one, shows that the
    // second get made no spare object. Each comparison adds 0 or 1.
    for (const auto& object : play.engine().world().keptScene().objects())
        named += object->name() == "made on use";
    EXPECT_EQ(named, 1);
}

}  // namespace
}  // namespace sl::test
