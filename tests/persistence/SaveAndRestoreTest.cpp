// A gun's configuration through the store as a player makes it: equip, restart, preview and
// undo, with unpacked and packed sprites, and stored trees that no longer fit the scene.
#include "persistence/SaveAndRestore.h"

#include <gtest/gtest.h>

#include "engine/content/Resources.h"
#include "engine/render/SpriteRenderer.h"
#include "persistence/DataManager.h"
#include "persistence/StateSaveManager.h"
#include "tests/engine/store/TestFolders.h"
#include "tests/support/Play.h"

namespace {
using sl::test::writeAll;

// stock 1 and stock 2 start with opposite active states, and grip has a renderer without a sprite,
// so changes of both kinds can be told from the authored scene. The root's name, gun, is also the
// key its tree is stored under.
const char* kGunScene = R"({"objects": [
  {"name": "gun", "components": [{"type": "SaveAndRestore"}], "children": [
    {"name": "stock", "children": [
      {"name": "stock 1"},
      {"name": "stock 2", "active": false}
    ]},
    {"name": "body", "components": [{"type": "SpriteRenderer", "sprite": "parts/body"}]},
    {"name": "grip", "components": [{"type": "SpriteRenderer"}]}
  ]}
]})";

// 10 by 10 units, which the two 5 by 10 rectangles of the grips sheet divide exactly.
const char* kSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"></svg>)";

class SaveAndRestoreTest : public ::testing::Test {
  protected:
    SaveAndRestoreTest() {
        auto content = root.path() / "content";
        std::filesystem::create_directories(content / "sprites" / "parts");
        std::filesystem::create_directories(content / "scenes");
        writeAll(content / "build.json", R"({"scenes": []})");
        writeAll(content / "sprites" / "parts" / "body.svg", kSvg);
        writeAll(content / "sprites" / "parts" / "body long.svg", kSvg);
        writeAll(content / "sprites" / "parts" / "grips.svg", kSvg);
        writeAll(content / "sprites" / "parts" / "grips.json",
                 R"({"texture": "parts/grips", "sprites": [
                      {"name": "grip a", "rect": [0, 0, 5, 10]},
                      {"name": "grip b", "rect": [5, 0, 5, 10]}]})");
        // "../../outside" taken from content/sprites leads here, so a lookup that climbed out
        // would find a real file and the test of such names would notice.
        writeAll(root.path() / "outside.svg", kSvg);
        options.contentDir = content;
        options.dataDir = root.path() / "files";
    }

    // A run of the game with the gun scene loaded and set up.
    void Start() {
        Run();
        play->loadText(kGunScene, "gunscene");
        play->frames(1);
    }

    // A run with no scene loaded (one engine at a time: the previous run ends first).
    void Run() {
        // make_unique builds the new Play before the assignment destroys the old one, so without
        // this reset two would exist at once.
        play.reset();
        play = std::make_unique<sl::test::Play>(options);
    }

    // Also inactive parts: found through their parent.
    sl::GameObject& Part(const std::string& path) {
        sl::Transform* t = play->object("gun").transform().find(path);
        if (!t) throw std::runtime_error("no gun part " + path);
        return t->gameObject();
    }
    const sl::Sprite* SpriteOf(const std::string& path) {
        return Part(path).getComponent<sl::SpriteRenderer>()->sprite();
    }
    SaveAndRestore& Keeper() { return *play->object("gun").getComponent<SaveAndRestore>(); }

    // Declared first, so it is destroyed last and play ends while its folders still exist.
    sl::test::TempFolder root;
    sl::test::PlayOptions options;
    std::unique_ptr<sl::test::Play> play;
};

TEST_F(SaveAndRestoreTest, EquipStoresTheTreeAndARestartRestoresIt) {
    Start();
    EXPECT_FALSE(DataManager::HasKey("gun"));  // the first run stores nothing

    Part("stock/stock 1").setActive(false);
    Part("stock/stock 2").setActive(true);
    Part("body").getComponent<sl::SpriteRenderer>()->setSprite(
        sl::Resources::sprite("parts/body long"));
    // Element 1 is grip b. As part of a sheet it is saved by its own name plus the sheet's, with
    // isPacked true, while the body sprite is saved by its path with an empty texAtlasName.
    Part("grip").getComponent<sl::SpriteRenderer>()->setSprite(
        sl::Resources::sprites("parts/grips")[1]);
    // Changes to parts are not stored until this call, which writes the tree of the whole gun,
    // unchanged nodes included.
    StateSaveManager::NotifyStateChanged();
    EXPECT_EQ(
        DataManager::GetString("gun"),
        R"({"name":"gun","isEnabled":true,"spritePart":null,"childs":[)"
        R"({"name":"stock","isEnabled":true,"spritePart":null,"childs":[)"
        R"({"name":"stock 1","isEnabled":false,"spritePart":null,"childs":[]},)"
        R"({"name":"stock 2","isEnabled":true,"spritePart":null,"childs":[]}]},)"
        R"({"name":"body","isEnabled":true,"spritePart":{"spriteName":"parts/body long","isPacked":false,"texAtlasName":""},"childs":[]},)"
        R"({"name":"grip","isEnabled":true,"spritePart":{"spriteName":"grip b","isPacked":true,"texAtlasName":"parts/grips"},"childs":[]}]})");

    // The new run loads the authored scene, so the swapped stock and sprites can only come from
    // the store.
    Start();
    EXPECT_FALSE(Part("stock/stock 1").activeSelf());
    EXPECT_TRUE(Part("stock/stock 2").activeSelf());
    ASSERT_NE(SpriteOf("body"), nullptr);
    EXPECT_EQ(SpriteOf("body")->texture, "parts/body long");
    ASSERT_NE(SpriteOf("grip"), nullptr);
    EXPECT_EQ(SpriteOf("grip")->name, "grip b");
    EXPECT_EQ(play->log().errors(), std::vector<std::string>{});
}

TEST_F(SaveAndRestoreTest, PreviewIsUndoneByRefereshFromMemory) {
    Start();
    Part("stock/stock 2").setActive(true);  // previewed, not equipped
    Part("body").getComponent<sl::SpriteRenderer>()->setSprite(
        sl::Resources::sprite("parts/body long"));
    // Nothing has been stored, as the HasKey check below confirms, so the authored state has to
    // come from the snapshot in memory.
    Keeper().Referesh(true);
    EXPECT_FALSE(Part("stock/stock 2").activeSelf());
    EXPECT_TRUE(Part("stock/stock 1").activeSelf());
    EXPECT_EQ(SpriteOf("body")->texture, "parts/body");
    EXPECT_FALSE(DataManager::HasKey("gun"));
}

// The store holds the second stock, saved after this scene started; the scene shows a preview
// of the long body. Referesh(false) takes the stored tree into use (a later Referesh(true) keeps
// it); Referesh(true) puts back the tree in memory.
TEST_F(SaveAndRestoreTest, RefereshFromTheStoreTakesTheTreeStoredNow) {
    struct Case {
        bool sceneObjectOnly;
        bool stock2;
    };
    for (Case c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.sceneObjectOnly ? "from memory" : "from the store");
        options.dataDir = root.path() / (c.sceneObjectOnly ? "memory" : "store");
        Start();
        DataManager::SetString(
            "gun", R"({"name":"gun","isEnabled":true,"spritePart":null,"childs":[)"
                   R"({"name":"stock","isEnabled":true,"spritePart":null,"childs":[)"
                   R"({"name":"stock 1","isEnabled":false,"spritePart":null,"childs":[]},)"
                   R"({"name":"stock 2","isEnabled":true,"spritePart":null,"childs":[]}]}]})");
        Part("body").getComponent<sl::SpriteRenderer>()->setSprite(
            sl::Resources::sprite("parts/body long"));
        Keeper().Referesh(c.sceneObjectOnly);
        EXPECT_EQ(Part("stock/stock 2").activeSelf(), c.stock2);
        EXPECT_EQ(Part("stock/stock 1").activeSelf(), !c.stock2);
        if (c.sceneObjectOnly) {
            EXPECT_EQ(SpriteOf("body")->texture, "parts/body");
        }
        Part("stock/stock 2").setActive(!c.stock2);  // a preview of the other stock
        Keeper().Referesh(true);
        EXPECT_EQ(Part("stock/stock 2").activeSelf(), c.stock2) << "the tree now in memory";
        EXPECT_TRUE(play->log().errors().empty());
    }
}

// The S key of a keyboard saves the gun as it shows now, previews included, while a
// StateSaveManager is in the scene; without one it does nothing.
TEST_F(SaveAndRestoreTest, TheSKeySavesTheGunAsItShowsWhileAStateSaveManagerIsThere) {
    for (bool manager : {true, false}) {
        SCOPED_TRACE(manager ? "with a StateSaveManager" : "without one");
        options.dataDir = root.path() / (manager ? "with" : "without");
        Run();
        std::string scene = kGunScene;
        if (manager)
            scene.insert(scene.rfind(']'),
                         R"(, {"name": "saves", "components": [{"type": "StateSaveManager"}]})");
        play->loadText(scene, "gunscene");
        play->frames(1);
        Part("stock/stock 1").setActive(false);
        Part("stock/stock 2").setActive(true);
        play->key(sl::Key::Space);
        EXPECT_FALSE(DataManager::HasKey("gun")) << "another key saves nothing";
        play->key(sl::Key::S);
        ASSERT_EQ(DataManager::HasKey("gun"), manager);
        if (!manager) continue;
        EXPECT_NE(DataManager::GetString("gun").find(R"("stock 2","isEnabled":true)"),
                  std::string::npos);
        Start();
        EXPECT_TRUE(Part("stock/stock 2").activeSelf()) << "restored by the next start";
    }
}

// One object changed: only its node is updated. An object without a sprite renderer counts only
// when sprites are not asked for; one the snapshot does not know still saves.
TEST_F(SaveAndRestoreTest, NoticeForListedObjects) {
    Start();
    std::vector<sl::GameObject*> stock2{&Part("stock/stock 2")};
    Part("stock/stock 2").setActive(true);
    // The sprite flag is left at its default here, and stock 2 has no SpriteRenderer, so this
    // notice stores nothing.
    StateSaveManager::NotifyStateChanged(&stock2);
    EXPECT_FALSE(DataManager::HasKey("gun"));
    StateSaveManager::NotifyStateChanged(&stock2, false);
    ASSERT_TRUE(DataManager::HasKey("gun"));
    EXPECT_NE(DataManager::GetString("gun").find(R"("stock 2","isEnabled":true)"),
              std::string::npos);

    // Cleared so that the HasKey check at the end can only be met by the notice for the stranger.
    DataManager::DeleteKey("gun");
    sl::GameObject& stranger = play->engine().world().createObject("stranger");
    std::vector<sl::GameObject*> unknown{&stranger};
    StateSaveManager::NotifyStateChanged(&unknown);
    EXPECT_TRUE(DataManager::HasKey("gun"));
}

TEST_F(SaveAndRestoreTest, StoredTreeThatNoLongerFitsTheScene) {
    // The tree must be in the store before the gun loads, so this run has no scene and Start()
    // then begins a fresh one.
    Run();
    // Several nodes lack isEnabled, childs or spritePart, and the first holds a stock 1 below a
    // part the scene does not have. That subtree must not stop its later siblings from being
    // applied.
    DataManager::SetString(
        "gun",
        R"({"name":"gun","isEnabled":true,"childs":[)"
        R"({"name":"removed part","isEnabled":false,"childs":[{"name":"stock 1","isEnabled":false}]},)"
        R"({"name":"stock","isEnabled":true,"childs":[{"name":"stock 1","isEnabled":false},)"
        R"({"name":"stock 2","isEnabled":true,"spritePart":{"spriteName":"parts/body"}}]},)"
        R"({"name":"body","spritePart":{"spriteName":"../../outside","isPacked":false,"texAtlasName":null}},)"
        R"({"name":"grip","spritePart":{"spriteName":"grip a","isPacked":true,"texAtlasName":"/etc/grips"}}]})");
    Start();
    EXPECT_FALSE(Part("stock/stock 1").activeSelf());
    EXPECT_TRUE(Part("stock/stock 2").activeSelf());
    // A name climbing out of the resources finds nothing: the part keeps the sprite it has.
    ASSERT_NE(SpriteOf("body"), nullptr);
    EXPECT_EQ(SpriteOf("body")->texture, "parts/body");
    // grip has no sprite in the scene, so a failed lookup leaves it null.
    EXPECT_EQ(SpriteOf("grip"), nullptr);
    EXPECT_TRUE(play->log().contains(
        "\"gun/removed part\" of the saved configuration is not in the scene"));
    EXPECT_TRUE(play->log().errors().empty());
}

TEST_F(SaveAndRestoreTest, StoredTextThatIsNoTreeLeavesTheGunAsAuthored) {
    // The four texts fail in different ways: no JSON, a root that is no object, childs that is no
    // list, and 100000 nested brackets, which could exhaust the stack of a parser that recurses
    // without a limit.
    for (std::string text : std::vector<std::string>{
             "not json", "[1]", R"({"name":"gun","childs":{}})", std::string(100000, '[')}) {
        Run();
        DataManager::SetString("gun", text);
        Start();
        EXPECT_TRUE(Part("stock/stock 1").activeSelf());
        EXPECT_FALSE(Part("stock/stock 2").activeSelf());
        EXPECT_EQ(play->log().errors().size(), 1u);
        Keeper().Referesh(true);  // the authored tree is the snapshot
        EXPECT_FALSE(Part("stock/stock 2").activeSelf());
    }
}

}  // namespace
