// The store as the game reaches it: static operations on one DataManager that lives on its own
// object across scene loads and keeps its values across runs.
#include "persistence/DataManager.h"

#include <gtest/gtest.h>

#include "tests/support/Play.h"

namespace {

// Exercises the static store operations and the single DataManager object behind them. The first
// use creates that object if no scene has placed one; whichever store exists first stays the
// instance, across scene loads too, and a later one removes its own object. The order of the first
// static call and the scene load therefore decides which store a test works on. Values are kept in
// the data folder, apart from the preferences, so a second Play on the same folder finds them
// again.
const char* kSceneWithStore = R"({"objects": [
  {"name": "placed store", "components": [{"type": "DataManager"}]}
]})";

TEST(DataManager, FirstUseCreatesOneKeptStoreThatSurvivesLoads) {
    sl::test::Play play;
    play.load("smoke");
    // Returns the default without storing it, which is why the key is still absent on the next
    // line.
    EXPECT_EQ(DataManager::GetInt("a", 7), 7);
    EXPECT_FALSE(DataManager::HasKey("a"));
    // The address is kept to prove later that the same object survived the loads, and not a new
    // one with the same values.
    DataManager* first = &DataManager::instance();
    EXPECT_EQ(first->gameObject().name(), "DataManager");
    EXPECT_TRUE(DataManager::SetInt("a", 5));

    play.load("Main");
    play.frames(2);
    EXPECT_EQ(&DataManager::instance(), first);
    EXPECT_EQ(DataManager::GetInt("a"), 5);
    EXPECT_NE(play.find("DataManager"), nullptr);
    EXPECT_EQ(DataManager::folderPath, play.dataDir().string());
}

TEST(DataManager, SecondStoreInASceneRemovesItsOwnObject) {
    sl::test::Play play;
    // This call creates the store before the scene loads, so the one placed in the scene comes
    // second and has to go.
    DataManager::SetString("k", "v");
    DataManager* first = &DataManager::instance();
    play.loadText(kSceneWithStore);
    play.frames(1);
    EXPECT_EQ(play.find("placed store"), nullptr);
    EXPECT_EQ(&DataManager::instance(), first);
    EXPECT_EQ(DataManager::GetString("k"), "v");
}

TEST(DataManager, StorePlacedFirstInASceneBecomesTheInstance) {
    sl::test::Play play;
    // No static operation may come before this load, or a store would already exist and the placed
    // one would be removed.
    play.loadText(kSceneWithStore);
    play.frames(1);
    DataManager::SetInt("x", 1);
    EXPECT_EQ(&DataManager::instance().gameObject(), play.find("placed store"));
    play.load("smoke");
    EXPECT_NE(play.find("placed store"), nullptr);
    EXPECT_EQ(DataManager::GetInt("x"), 1);
}

TEST(DataManager, ValuesPersistAcrossRunsAndDeleteAllKeepsPreferences) {
    sl::test::TempDir temp;
    sl::test::PlayOptions options;
    // All three runs share this folder; the temporary directory is declared first, so it outlives
    // them.
    options.dataDir = temp.path() / "files";
    {
        // The block ends this run, and its Play is destroyed before the next one opens the same
        // folder.
        sl::test::Play play(options);
        DataManager::SetInt("locked_ak47 stock 2", 1);
        DataManager::SetString("ak47", R"({"name":"ak47","isEnabled":true})");
        DataManager::SetFloat("f", 0.25f);
        play.engine().preferences().setInt("Gold", 30);
    }
    {
        sl::test::Play play(options);
        EXPECT_EQ(DataManager::GetInt("locked_ak47 stock 2"), 1);
        EXPECT_EQ(DataManager::GetString("ak47"), R"({"name":"ak47","isEnabled":true})");
        // 0.25 is exact in binary, so the value can be compared without a tolerance after its way
        // through the file.
        EXPECT_EQ(DataManager::GetFloat("f", 0), 0.25f);
        EXPECT_TRUE(DataManager::DeleteAll());
        EXPECT_FALSE(DataManager::HasKey("ak47"));
        EXPECT_EQ(play.engine().preferences().getInt("Gold"), 30);
    }
    // A third run shows that the deletion reached the disk, and that the gold, kept in the
    // preferences, is untouched by it.
    sl::test::Play play(options);
    EXPECT_FALSE(DataManager::HasKey("ak47"));
    EXPECT_EQ(play.engine().preferences().getInt("Gold"), 30);
}

}  // namespace
