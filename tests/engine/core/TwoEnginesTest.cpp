// Two engines side by side in one program, as tests and benchmarks run them: each world has
// its own objects, live lists, kept instances and random numbers, and what one loads, steps or
// destroys leaves the other as it was.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/content/Registry.h"
#include "engine/core/Fields.h"
#include "engine/core/KeptInstance.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "gun/Shot.h"
#include "tests/engine/core/Probe.h"
#include "tests/support/Play.h"

namespace sl::test {
namespace {

class WorldService : public Component {
  public:
    using Kept = KeptInstance<WorldService>;
    void describe(Fields& f) override { f.field("label", label); }
    void onCreate() override { Kept::claim(*this); }
    void onDestroy() override { Kept::release(*this); }
    std::string label;
};
SL_COMPONENT(WorldService);

// A camera, a probe that notes what its world answers each frame, a button that pings it and
// a kept service, all named after the world's `label`.
std::string sceneOf(const std::string& label) {
    return R"({"objects": [
  {"name": "cam )" +
           label + R"(", "position": [0, 0, -10],
   "components": [{"type": "Camera", "orthographicSize": 5}]},
  {"name": "probe", "components": [{"type": "Probe", "label": ")" +
           label + R"("}]},
  {"name": "service", "components": [{"type": "WorldService", "label": ")" +
           label + R"("}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Ping", "components": [
      {"type": "RectTransform", "sizeDelta": [400, 400]},
      {"type": "Image"},
      {"type": "Button", "onClick": [{"target": "probe", "component": "Probe", "call": "Ping"}]}]}]}
]})";
}

// What the running world answers, read inside its own frame.
struct Seen {
    std::string camera, service, found;
    std::vector<int> draws;
};

void watch(Play& play, Seen& seen) {
    play.component<Probe>("probe").everyFrame = [&seen] {
        Camera* main = Camera::main();
        seen.camera = main ? main->gameObject().name() : "none";
        WorldService* service = WorldService::Kept::current();
        seen.service = service ? service->label : "none";
        GameObject* cam = GameObject::find("cam a");
        seen.found = cam ? "cam a" : "none";
        seen.draws.push_back(Random::range(0, 1 << 30));
    };
}

TEST(TwoEngines, EachWorldAnswersForItsOwnObjectsOnly) {
    Probe::journal().clear();
    Play a;
    a.loadText(sceneOf("a"));
    Play b;
    b.loadText(sceneOf("b"));
    Seen seenA, seenB;
    watch(a, seenA);
    watch(b, seenB);
    for (int i = 0; i < 3; ++i) a.frames(1), b.frames(1);

    EXPECT_EQ(seenA.camera, "cam a");
    EXPECT_EQ(seenB.camera, "cam b");
    EXPECT_EQ(seenA.service, "a");
    EXPECT_EQ(seenB.service, "b");
    EXPECT_EQ(seenA.found, "cam a");
    EXPECT_EQ(seenB.found, "none");
    // The same seed draws the same numbers in each, however the frames interleave.
    EXPECT_EQ(seenA.draws, seenB.draws);
    ASSERT_EQ(seenA.draws.size(), 3u);
    EXPECT_NE(seenA.draws[0], seenA.draws[1]);

    // A tap reaches the button of its own world alone.
    a.tap("Ping");
    EXPECT_EQ(std::count(Probe::journal().begin(), Probe::journal().end(), "a ping"), 1);
    EXPECT_EQ(std::count(Probe::journal().begin(), Probe::journal().end(), "b ping"), 0);
}

TEST(TwoEngines, IdsOfOneWorldNeitherAppearInNorGoStaleWithTheOther) {
    Play a;
    a.loadText(sceneOf("a"));
    ObjectId probeA = a.object("probe").id();
    ObjectId serviceA = a.object("service").id();
    {
        Play b;
        b.loadText(sceneOf("b"));
        ObjectId probeB = b.object("probe").id();
        EXPECT_NE(probeB, probeA);
        EXPECT_EQ(probeB.get(), &b.object("probe"));
        EXPECT_EQ(probeA.get(), &a.object("probe"));
        // The other world loads scenes and destroys its objects, its kept ones too.
        b.load("MainMenu");
        b.frames(5);
        SceneManager::destroy(b.object("service"));
        b.loadText(R"({"objects": []})", "empty");
        EXPECT_EQ(probeB.get(), nullptr);
        EXPECT_EQ(probeA.get(), &a.object("probe"));
        EXPECT_EQ(serviceA.get(), &a.object("service"));
    }
    // With the other engine gone, this one plays on with its objects, lists and instance.
    Seen seen;
    a.load("ak47");
    a.loadText(sceneOf("again"), "again");  // a copy of the kept service removes itself
    watch(a, seen);
    a.frames(2);
    EXPECT_EQ(seen.camera, "cam again");
    EXPECT_EQ(seen.service, "a");
    EXPECT_EQ(serviceA.get(), &a.object("service"));
    EXPECT_EQ(probeA.get(), nullptr);  // it went with its scene
}

// The gun a world's statics name, read as that world's code reads it.
std::string gunOf(Play& play) {
    World::Current in(play.engine().world());
    Shot* shot = Shot::instance;
    return shot ? shot->gameObject().scene()->name() : "none";
}

TEST(TwoEngines, TwoGunsSideBySideEachKeepTheirOwn) {
    Play a;
    a.load("ak47");
    {
        Play b;
        b.load("glock");
        a.frames(3);
        b.frames(3);
        EXPECT_EQ(gunOf(a), "ak47");
        EXPECT_EQ(gunOf(b), "glock");
    }
    a.frames(3);
    EXPECT_EQ(gunOf(a), "ak47");
    Play c;  // a world made later starts with no gun of the others
    c.loadText(R"({"objects": []})");
    EXPECT_EQ(gunOf(c), "none");
}

}  // namespace
}  // namespace sl::test
