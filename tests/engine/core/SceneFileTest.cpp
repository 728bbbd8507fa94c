/*
 * Checks how scene and prefab files become objects: the errors they give, what is kept in spite of
 * an error, and how references resolve, including in copies made at run time. Tests of the errors
 * mostly use a SceneLoader of their own, which puts messages into a vector; tests that need a
 * running scene go through Play, where they end up in the log. Copies are made with instantiate(),
 * either from a prefab name or from an object of the scene, and the probe journal shows which
 * lifecycle steps the copy went through.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/content/BuildList.h"
#include "engine/content/SceneLoader.h"
#include "engine/physics/BoxCollider.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Widgets.h"
#include "tests/engine/core/Probe.h"
#include "tests/support/Play.h"

namespace sl::test {
namespace {

// Loads the text with a separate loader and gives back only the errors; the scene itself is
// dropped. The name "scenes/t.json" is just a label for the messages, as the text comes from
// memory.
std::vector<std::string> errorsOf(const std::string& text) {
    Play play;
    SceneLoader loader(play.engine().options().contentDir);
    std::vector<std::string> errors;
    loader.loadSceneText(text, "scenes/t.json", "t", -1, errors);
    return errors;
}

TEST(SceneFiles, ErrorsNameTheFileTheObjectPathAndTheField) {
    // Each scene has a single fault, so exactly one message is expected. Numbers that do not fit
    // count as faults as well: 99999999999 is past the 32-bit limit of 2147483647, and 1e39 is
    // past the largest float, about 3.4e38. In a position or rotation, such a number gives the
    // message about the expected form.
    struct Case {
        const char* scene;
        const char* expected;
    } cases[] = {
        {R"({"objects": [{"name": "a", "children": [{"name": "b", "components": [{"type": "Nope"}]}]}]})",
         "scenes/t.json: a/b: unknown component type \"Nope\""},
        {R"({"objects": [{"name": "a", "components": [{"type": "Probe", "frames": "many"}]}]})",
         "scenes/t.json: a: Probe.frames: expected an integer, got string"},
        {R"({"objects": [{"name": "a", "components": [{"type": "Probe", "colour": 1}]}]})",
         "scenes/t.json: a: Probe.colour: unknown field"},
        {R"({"objects": [{"name": "a", "components": [{"type": "BoxCollider", "size": [1, "x", 2]}]}]})",
         "scenes/t.json: a: BoxCollider.size: expected [x, y, z]"},
        {R"({"objects": [{"name": "a", "position": "here"}]})",
         "scenes/t.json: a: position: expected [x, y] or [x, y, z]"},
        {R"({"objects": [{"name": "a", "speed": 3}]})",
         "scenes/t.json: a: unknown object field \"speed\""},
        {R"({"objects": [{"tag": "x"}]})", "scenes/t.json: (root): an object needs a \"name\""},
        {R"({"objects": [{"name": "a", "components": [{"type": "Button", "onClick": [{"target": "zz", "call": "Ping"}]}]}]})",
         "scenes/t.json: a: Button.onClick: no object at \"zz\""},
        {R"({"objects": [{"prefab": "no such prefab"}]})",
         "scenes/t.json: prefab 'no such prefab': cannot open the prefab file"},
        {R"({"objects": 3})", "scenes/t.json: a scene file is {\"objects\": [...]}"},
        {R"({"objects": [{"name": "a", "components": [{"type": "Probe", "frames": 99999999999}]}]})",
         "scenes/t.json: a: Probe.frames: expected an integer from -2147483648 to 2147483647, got "
         "99999999999"},
        {R"({"objects": [{"name": "a", "components": [{"type": "Probe", "frames": -3000000000}]}]})",
         "scenes/t.json: a: Probe.frames: expected an integer from -2147483648 to 2147483647, got "
         "-3000000000"},
        {R"({"objects": [{"name": "a", "components": [{"type": "Camera", "orthographicSize": 1e39}]}]})",
         "scenes/t.json: a: Camera.orthographicSize: expected a number from -3.4e38 to 3.4e38, got "
         "1e+39"},
        {R"({"objects": [{"name": "a", "position": [1e39, 0]}]})",
         "scenes/t.json: a: position: expected [x, y] or [x, y, z]"},
        {R"({"objects": [{"name": "a", "rotation": -1e39}]})",
         "scenes/t.json: a: rotation: expected degrees about z or [x, y, z]"},
        {R"({"objects": [{"name": "a", "order": 99999999999}]})",
         "scenes/t.json: a: order: expected an integer from -2147483648 to 2147483647, got "
         "99999999999"},
        {R"({"objects": [{"prefab": "../scenes/Main"}]})",
         "scenes/t.json: prefab '../scenes/Main': a prefab is named by its path below prefabs/"},
    };
    for (auto& c : cases) {
        auto errors = errorsOf(c.scene);
        // Must stop the test here, since errors[0] may not be read when the list is empty.
        ASSERT_EQ(errors.size(), 1u) << c.scene;
        EXPECT_EQ(errors[0], c.expected);
    }
}

// Children nested far deeper than any real part tree: one error at the level where the build
// stops, the levels above it kept.
TEST(SceneFiles, ChildrenNestedTooDeeplyStopAtTheLimitWithOneError) {
    std::string text = R"({"objects": [)";
    // Opens 10000 levels, each an object inside the children of the one before; the next loop
    // closes them in turn, so the text is valid JSON and only its depth is at fault.
    for (int i = 0; i < 10000; ++i) text += R"({"name": "n", "children": [)";
    for (int i = 0; i < 10000; ++i) text += "]}";
    text += "]}";
    Play play;
    SceneLoader loader(play.engine().options().contentDir);
    std::vector<std::string> errors;
    // The scene is returned even though there are errors, holding what was built before the limit.
    auto scene = loader.loadSceneText(text, "scenes/t.json", "t", -1, errors);
    ASSERT_EQ(errors.size(), 1u);
    std::string path = "n";
    // One name plus 99 more gives the path of the object at level 100. That object is kept and its
    // children are refused, which is why the scene holds 100 objects.
    for (int i = 1; i < 100; ++i) path += "/n";
    EXPECT_EQ(errors[0], "scenes/t.json: " + path + ": children nest more than 100 levels deep");
    EXPECT_EQ(scene->objects().size(), 100u);
}

TEST(SceneFiles, ASceneNameThatLeavesTheScenesFolderIsRefused) {
    Play play;
    SceneLoader loader(play.engine().options().contentDir);
    // Three ways out of the folder: climbing at the start, an absolute path, and climbing hidden
    // behind a folder name. In the last, the first ".." only undoes "gun" and the second leaves
    // scenes/.
    for (const char* name : {"../build", "/etc/passwd", "gun/../../build"}) {
        std::vector<std::string> errors;
        loader.loadScene(name, -1, errors);
        ASSERT_EQ(errors.size(), 1u) << name;
        // The message is about the name, not about a file that cannot be opened, so the name is
        // refused before its file matters.
        EXPECT_EQ(errors[0], "scenes/" + std::string(name) +
                                 ".json: a scene is named by its path below scenes/");
    }
}

TEST(SceneFiles, AJsonSyntaxErrorNamesTheFile) {
    auto errors = errorsOf("{\"objects\": [");
    ASSERT_EQ(errors.size(), 1u);
    // Searching from position 0 only makes this a test of how the message starts; the rest is the
    // parser's wording and is left open.
    EXPECT_EQ(errors[0].rfind("scenes/t.json: ", 0), 0u) << errors[0];
}

TEST(SceneFiles, OneBadValueKeepsTheRestOfTheScene) {
    Play play;
    play.loadText(R"({"objects": [
        {"name": "a", "components": [{"type": "Probe", "frames": "x", "label": "kept"}]},
        {"name": "b", "position": [1, 2, 3]}]})");
    // "label" comes after the bad "frames" in the same component, so one wrong field must not stop
    // the fields that follow it, nor the next object.
    EXPECT_EQ(play.component<Probe>("a").label, "kept");
    EXPECT_EQ(play.object("b").transform().localPosition(), (Vec3{1, 2, 3}));
    EXPECT_EQ(play.log().errors().size(), 1u);
}

TEST(SceneFiles, ReferencesResolveToObjectsAndComponents) {
    Play play;
    play.loadText(R"({"objects": [
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "T", "components": [{"type": "Toggle", "graphic": {"ref": "Canvas/T/check"}}],
           "children": [{"name": "check"}]}]}]})");
    // The reference in the file is a path from the top of the scene, "Canvas/T/check", and must
    // have become a pointer to that object by the time loading is over.
    auto& toggle = play.component<Toggle>("Canvas/T");
    ASSERT_NE(toggle.graphic, nullptr);
    EXPECT_EQ(toggle.graphic->name(), "check");
    EXPECT_FALSE(toggle.graphic->activeSelf());  // a toggle that is off hides its graphic
    toggle.setIsOn(true);
    EXPECT_TRUE(toggle.graphic->activeSelf());
}

TEST(SceneFiles, EveryBuildSceneLoadsWithoutErrors) {
    Play play;
    for (const std::string& scene : play.engine().buildList().scenes()) {
        SceneLoader loader(play.engine().options().contentDir);
        // A new list for each scene, so that a failure names the scene it belongs to.
        std::vector<std::string> errors;
        loader.loadScene(scene, 0, errors);
        EXPECT_TRUE(errors.empty()) << scene << ": " << (errors.empty() ? "" : errors[0]);
    }
}

}  // namespace
}  // namespace sl::test

namespace sl::test {
namespace {

TEST(Prefabs, ACopyMadeInARunningSceneIsCreatedWithItsValuesAndReferencesInPlace) {
    TempDir content;
    std::filesystem::create_directories(content.path() / "prefabs");
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before the engine below starts on this folder.
    std::ofstream(content.path() / "build.json") << R"({"scenes": []})";
    std::ofstream(content.path() / "prefabs" / "probe.json") << R"({"name": "p", "components": [
        {"type": "Probe", "label": "copy"},
        {"type": "Toggle", "graphic": {"ref": "mark"}}], "children": [{"name": "mark"}]})";
    PlayOptions o;
    o.contentDir = content.path();
    Play play(o);
    play.loadText(R"({"objects": [{"name": "holder"}]})");
    // Drops what loading may have noted, so that the journal holds the steps of the copy alone.
    Probe::journal().clear();
    GameObject* copy = play.engine().instantiate("probe", &play.object("holder").transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->path(), "holder/p");
    // No frame has run since, so the probe is created and enabled but not yet set up. The label
    // "copy" also shows that the values from the file were in place before onCreate.
    EXPECT_EQ(Probe::journal(), (std::vector<std::string>{"copy create", "copy enable"}));
    // The prefab's reference "mark" is looked up inside the new copy, so it has to point to the
    // copy's own child.
    EXPECT_EQ(copy->getComponent<Toggle>()->graphic, &copy->transform().find("mark")->gameObject());
    // A prefab that cannot be found gives null and one logged error.
    EXPECT_EQ(play.engine().instantiate("no such prefab"), nullptr);
    EXPECT_EQ(play.log().errors().size(), 1u);
}

}  // namespace
}  // namespace sl::test

namespace sl::test {
namespace {

// A tile template, inactive, whose toggle shows its own check mark and whose button calls an
// object outside it.
const char* kTemplate = R"({"objects": [
  {"name": "panel", "components": [{"type": "Probe", "label": "panel"}]},
  {"name": "list"},
  {"name": "tile", "active": false, "position": [1, 2, 0], "components": [
     {"type": "Probe", "label": "tile"},
     {"type": "Toggle", "graphic": {"ref": "tile/check"}},
     {"type": "Button", "onClick": [{"target": "panel", "component": "Probe", "call": "Ping"}]}],
   "children": [{"name": "check"}]}
]})";

// Copying an object takes its present state, not what the file said. References to parts below it
// are turned to the matching parts of the copy, while references to objects outside stay as they
// are.
TEST(Templates, ACopyPointsIntoItselfSharesWhatIsOutsideAndKeepsTheOriginalsState) {
    Play play;
    play.loadText(kTemplate);
    // Roots are in the order of the file: panel, list, tile.
    GameObject& tile =
        *play.engine().world().activeScene()->roots()[2];  // inactive: not found by name
    tile.transform().setLocalPosition({5, 0, 0});          // moved since it was loaded
    Probe::journal().clear();
    GameObject* copy = play.engine().instantiate(tile, &play.object("list").transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->path(), "list/tile");
    EXPECT_FALSE(copy->activeSelf());  // as the template is
    EXPECT_EQ(copy->transform().localPosition(), (Vec3{5, 0, 0}));
    copy->setActive(true);
    // The journal was cleared before the copy was made, so this covers its whole life: created
    // once and enabled once.
    EXPECT_EQ(Probe::journal(), (std::vector<std::string>{"tile create", "tile enable"}));
    auto* toggle = copy->getComponent<Toggle>();
    EXPECT_EQ(toggle->graphic, &copy->transform().find("check")->gameObject());
    // Both toggles must have their own check mark; otherwise switching the copy would show or hide
    // the template's.
    EXPECT_NE(toggle->graphic, tile.getComponent<Toggle>()->graphic);
    Probe::journal().clear();
    // Runs the calls bound in the file directly, as there is no canvas to tap on. The target lies
    // outside the tile, so the copy still reaches the one panel.
    invoke(copy->getComponent<Button>()->onClick.calls);
    EXPECT_EQ(Probe::journal(), std::vector<std::string>{"panel ping"});
    EXPECT_TRUE(play.log().errors().empty());

    // An object made by code did not come from a file and cannot be used as a template: the result
    // is null with one logged error.
    GameObject& made = play.engine().world().createObject("made by code");
    EXPECT_EQ(play.engine().instantiate(made), nullptr);
    EXPECT_EQ(play.log().errors().size(), 1u);
}

TEST(Templates, PartsOfAPrefabCopyCopyWithTheirOwnReferences) {
    Play play;
    play.load("shotgun");
    GameObject* shell = play.engine().instantiate("shotgun shell");
    ASSERT_NE(shell, nullptr);
    // Copies a copy: the first shell came from a prefab at run time and not from the scene file,
    // and must still serve as a template.
    GameObject* again = play.engine().instantiate(*shell);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->transform().find("shell"), nullptr);
    // The message is only evaluated when the check fails, and then the list has a first entry.
    EXPECT_TRUE(play.log().errors().empty()) << play.log().errors().front();
}

}  // namespace
}  // namespace sl::test
