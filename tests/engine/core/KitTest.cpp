// The core's kit: events whose listeners go with their owners, and component handles that read
// as empty once their component is gone.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Event.h"
#include "tests/engine/core/BoundCalls.h"
#include "tests/engine/core/Probe.h"

namespace sl::test {
namespace {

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
    int second = -1;
    event.add([&] {
        heard.push_back("first");
        event.remove(second);
        event.add([&] { heard.push_back("added"); });
    });
    second = event.add([&] { heard.push_back("second"); });
    event.invoke();
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));
    heard.clear();
    event.invoke();
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "added"}));
}

struct OwnerCase {
    const char* name;
    std::string ownerName;  // named owners are reported when dropped
    std::vector<std::string> errors;
};

TEST(Events, AListenerWhoseOwnerWasDestroyedIsNeverCalled) {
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
        EXPECT_EQ(event.size(), 1u);
        EXPECT_EQ(play.log().errors(), c.errors);
    }
}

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
        EXPECT_EQ(handle.get() != nullptr, c.found);
    }
}

TEST(ComponentHandles, AStaleHandleStaysEmptyWhenItsSlotIsReused) {
    BoundCallsPlay play;
    Handle<Probe> old(&play.component<Probe>("panel"));
    play.engine().world().destroy(play.object("panel"));
    play.frames(1);                        // the sweep deletes the component and frees its slot
    play.loadText(boundCalls(), "again");  // new probes, some in the freed slots
    EXPECT_EQ(old.get(), nullptr);
    Handle<Probe> fresh(&play.component<Probe>("panel"));
    EXPECT_EQ(fresh.get(), &play.component<Probe>("panel"));
    EXPECT_TRUE(Handle<Probe>{}.isNull());
    EXPECT_EQ(Handle<Probe>{}.get(), nullptr);
}

}  // namespace
}  // namespace sl::test
