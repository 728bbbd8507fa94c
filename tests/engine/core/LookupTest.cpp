/*
 * The lookup tests load one small tree and check which objects each kind of search can see: global
 * searches by name or tag skip inactive objects, while a path followed from a Transform reaches
 * them. The last test covers objects kept across scene loads, using a singleton component whose
 * static pointer shows which copy survived.
 */
#include <gtest/gtest.h>

#include "engine/content/Registry.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "tests/engine/core/Probe.h"
#include "tests/support/Play.h"

namespace sl::test {
namespace {

// "pin" is not marked inactive itself; it is inactive only through its parent "hidden". That tells
// a check of the whole hierarchy from a check of the object's own flag.
const char* kTree = R"({"objects": [
  {"name": "gun parts", "tag": "parts", "children": [
    {"name": "pivot", "children": [
      {"name": "slider", "tag": "slider", "components": [{"type": "Probe", "label": "slider"}]},
      {"name": "hidden", "tag": "hammer", "active": false, "children": [
        {"name": "pin", "components": [{"type": "Probe", "label": "pin"}]}]}]}]},
  {"name": "sounds", "children": [{"name": "fire"}]}
]})";

TEST(Lookups, FindByNameOrPathSeesActiveObjectsOnly) {
    Play play;
    play.loadText(kTree);
    // A path may start at any level, as "pivot/slider" does, but may not skip one: "gun
    // parts/slider" leaves out "pivot" and finds nothing.
    struct Case {
        const char* query;
        bool found;
    } cases[] = {
        {"slider", true},      {"gun parts/pivot/slider", true},
        {"sounds/fire", true}, {"pivot/slider", true},
        {"hidden", false},     {"gun parts/pivot/hidden", false},
        {"pin", false},        {"gun parts/slider", false},
        {"nothing", false},
    };
    for (auto& c : cases) EXPECT_EQ(GameObject::find(c.query) != nullptr, c.found) << c.query;
}

TEST(Lookups, FindByTagSeesActiveObjectsOnly) {
    Play play;
    play.loadText(kTree);
    ASSERT_NE(GameObject::findWithTag("slider"), nullptr);
    EXPECT_EQ(GameObject::findWithTag("slider")->name(), "slider");
    EXPECT_EQ(GameObject::findWithTag("hammer"), nullptr);
    EXPECT_EQ(GameObject::findGameObjectsWithTag("parts").size(), 1u);
}

TEST(Lookups, ChildrenByPathIncludeInactiveOnes) {
    Play play;
    play.loadText(kTree);
    Transform& root = play.object("gun parts").transform();
    ASSERT_NE(root.find("pivot/hidden/pin"), nullptr);
    EXPECT_FALSE(root.find("pivot/hidden/pin")->gameObject().activeInHierarchy());
    EXPECT_EQ(root.find("pivot/nope"), nullptr);
    EXPECT_EQ(root.find(""), &root);
}

TEST(Lookups, ComponentsInChildrenAndParents) {
    Play play;
    play.loadText(kTree);
    GameObject& root = play.object("gun parts");
    ASSERT_NE(root.getComponentInChildren<Probe>(), nullptr);
    EXPECT_EQ(root.getComponentInChildren<Probe>()->label, "slider");
    std::vector<Probe*> active, all;
    root.getComponentsInChildren(active);
    // The second argument includes inactive objects, which adds the probe on "pin".
    root.getComponentsInChildren(all, true);
    EXPECT_EQ(active.size(), 1u);
    EXPECT_EQ(all.size(), 2u);
    GameObject& pin = root.transform().find("pivot/hidden/pin")->gameObject();
    // The upward search begins at the object itself, and here it works on an inactive one.
    EXPECT_EQ(pin.getComponentInParent<Probe>()->label, "pin");
    EXPECT_EQ(play.object("slider").getComponentInParent<Probe>()->label, "slider");
}

// A store-like singleton: the first copy is kept across loads, a second copy destroys itself.
class KeptSingleton : public Component {
  public:
    // Does not own the object; it is set by the first copy and cleared when that copy is
    // destroyed.
    static KeptSingleton* instance;
    void onCreate() override {
        if (instance && instance != this) {
            SceneManager::destroy(gameObject());
            return;
        }
        instance = this;
        SceneManager::keepAcrossLoads(gameObject());
    }
    void onDestroy() override {
        // The check matters when a second copy goes: clearing without it would lose the pointer to
        // the first, which is still alive.
        if (instance == this) instance = nullptr;
    }
};
KeptSingleton* KeptSingleton::instance = nullptr;
SL_COMPONENT(KeptSingleton);

TEST(KeptObjects, SurviveASceneLoadAndASecondCopyDestroysItself) {
    const char* scene =
        R"({"objects": [{"name": "Store", "components": [{"type": "KeptSingleton"}]},
                                         {"name": "local"}]})";
    {
        // The inner block ends the engine before the last expectation, so the kept object is
        // destroyed by then too.
        Play play;
        play.loadText(scene, "first");
        KeptSingleton* first = KeptSingleton::instance;
        ASSERT_NE(first, nullptr);
        // The same scene brings a second "Store", which must be gone when the load returns, while
        // "local" is replaced by its new copy.
        play.loadText(scene, "second");
        EXPECT_EQ(KeptSingleton::instance, first);
        EXPECT_EQ(GameObject::findGameObjectsWithTag("").size(), 2u);  // kept Store + new local
        EXPECT_NE(play.find("local"), nullptr);
        ASSERT_NE(play.find("Store"), nullptr);
        EXPECT_EQ(play.find("Store")->getComponent<KeptSingleton>(), first);
    }
    EXPECT_EQ(KeptSingleton::instance, nullptr);  // cleared when the engine ends
}

}  // namespace
}  // namespace sl::test
