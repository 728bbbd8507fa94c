// Stored values that do not fit the gun any more: each has its fallback, a log line, and no
// crash.
#include <gtest/gtest.h>

#include "engine/render/SpriteRenderer.h"
#include "persistence/SaveSceneObject.h"
#include "tests/builder/BuilderPlay.h"

namespace sl::test {
namespace {

// Serves as the scope's path in the scene and, behind "locked_", as the key that unlocks it.
const char* kScope = "sar parts/pivot/recoil/movable part/scope";

struct StoredSelectionCase {
    const char* name;
    int stored;
};

class StoredSelectionOutsideTheList : public ::testing::TestWithParam<StoredSelectionCase> {};

TEST_P(StoredSelectionOutsideTheList, ShowsNoEquippedTileUntilTheGunSaysWhichIsOn) {
    int stored = GetParam().stored;
    // The callback stores the bad number before the gun scene reads it, as if an earlier run had
    // left it there.
    BuilderPlay play("sar", {}, [&] { DataManager::SetInt("sarMuzzle List", stored); });
    play.frames(2);
    EXPECT_TRUE(play.log().contains("\"sarMuzzle List\" holds " + std::to_string(stored)));
    // -1 stands for no centred page. The bad number must not be forced to the nearest valid page.
    EXPECT_EQ(play.centred("Muzzle List"), -1);  // no page was announced
    play.openBuild();
    // Opening the category writes the variant really on the gun over the stored 7 or -1. The
    // default of -5 in the next read differs from the expected 0, so a missing entry could not
    // pass.
    play.category("Muzzle List");
    // The variant on the gun is the plain muzzle: the list agrees with the gun again.
    EXPECT_EQ(DataManager::GetInt("sarMuzzle List", -5), 0);
    EXPECT_TRUE(play.equippedMarkShown("Muzzle List"));
    // Paging works from there on: a slow drag previews the next variant.
    play.slowDrag(BuilderPlay::tile("Muzzle List", "Plain"), -200);
    // Lets the list settle. The drag to the left moves it from page 0 to page 1, the compensator.
    play.advance(1);
    EXPECT_EQ(play.centred("Muzzle List"), 1);
    EXPECT_TRUE(play.shown("pivot/recoil/compensator"));
    EXPECT_TRUE(play.log().errors().empty());
}

// One number on each side of the list's range, so both bounds are covered.
INSTANTIATE_TEST_SUITE_P(Builder, StoredSelectionOutsideTheList,
                         ::testing::Values(StoredSelectionCase{"PastTheEnd", 7},
                                           StoredSelectionCase{"Negative", -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BadInput, ASavedTreeNamingGoneObjectsAndSpritesRestoresTheRest) {
    // The unknown object stands before the muzzle and the compensator in the text. Their states
    // can be right only if the restore goes on past it instead of stopping.
    BuilderPlay play("sar", {}, [] {
        DataManager::SetString(
            "sar parts",
            R"({"name":"sar parts","isEnabled":true,"childs":[{"name":"pivot","isEnabled":true,)"
            R"("childs":[{"name":"recoil","isEnabled":true,"childs":[)"
            R"({"name":"old muzzle brake","isEnabled":true,"childs":[]},)"
            R"({"name":"muzzle","isEnabled":false,"childs":[]},)"
            R"({"name":"compensator","isEnabled":true,"childs":[]},)"
            R"({"name":"body","isEnabled":true,"spritePart":{"spriteName":"sar/body_chrome",)"
            R"("isPacked":false,"texAtlasName":null},"childs":[]}]}]}]})");
    });
    EXPECT_TRUE(play.shown("pivot/recoil/compensator"));
    EXPECT_FALSE(play.shown("pivot/recoil/muzzle"));
    auto& body = play.component<SpriteRenderer>("sar parts/pivot/recoil/body");
    ASSERT_TRUE(body.sprite());
    EXPECT_EQ(body.sprite()->texture, "sar/body");  // left as it is
    EXPECT_TRUE(play.log().contains("old muzzle brake"));
    EXPECT_TRUE(play.log().contains("sar/body_chrome"));
    // The missing names are logged, but not as errors: the gun stays usable.
    EXPECT_TRUE(play.log().errors().empty());
}

TEST(BadInput, ASavedTreeThatDoesNotParseLeavesTheGunAsAuthored) {
    BuilderPlay play("sar", {}, [] { DataManager::SetString("sar parts", R"({"name":"sar)"); });
    EXPECT_TRUE(play.shown("pivot/recoil/muzzle"));
    EXPECT_FALSE(play.shown("pivot/recoil/suppressor"));
    // Text that cannot be parsed is reported as one error, unlike names that are merely gone.
    // Nothing of it is applied, so the plain muzzle stays on and the suppressor off.
    EXPECT_EQ(play.log().errors().size(), 1u);
    play.openBuild();
    play.category("Muzzle List");
    // The first tap brings the tile to the centre and the wait lets the list come to rest. The
    // second tap, on the centred tile, equips it and so causes the save.
    play.tap(BuilderPlay::tile("Muzzle List", "Suppressor"));
    play.advance(1.5);
    play.tap(BuilderPlay::tile("Muzzle List", "Suppressor"));
    // The next equip stores a whole, readable tree over the broken text.
    auto saved = SaveSceneObject::FromJson(DataManager::GetString("sar parts"));
    ASSERT_TRUE(saved);
}

// One key stored as 1 before the gun loads, and whether the scope should then be unlocked.
struct LockCase {
    const char* name;
    std::string storedKey;
    bool unlocked;
};

class LockKeys : public ::testing::TestWithParam<LockCase> {};

TEST_P(LockKeys, OnlyTheVariantsOwnIdUnlocksIt) {
    const LockCase& c = GetParam();
    BuilderPlay play("sar", {}, [&] { DataManager::SetInt(c.storedKey, 1); });
    play.openBuild();
    play.category("Optic List");
    play.tap(BuilderPlay::tile("Optic List", "Scope"));
    play.advance(1.5);
    // The scope is the third tile, counted from zero, and has to be centred before a second tap
    // can act on it.
    EXPECT_EQ(play.centred("Optic List"), 2);
    EXPECT_EQ(play.equipLabel("Optic List"), c.unlocked ? "Tap To Equiped" : "Tap To Unlock");
    Transform* lock =
        play.object(BuilderPlay::tile("Optic List", "Scope")).transform().find("Lock");
    // The lock mark is read through this pointer next, so a missing one must end the test here.
    ASSERT_TRUE(lock);
    EXPECT_EQ(lock->gameObject().activeSelf(), !c.unlocked);
    // The extras of a variant only previewed show but cannot be pressed.
    auto& reticle = play.component<Button>("Build Controller/Reticle Button");
    EXPECT_FALSE(reticle.interactable);
    play.tap(BuilderPlay::tile("Optic List", "Scope"));
    // The second tap equips an unlocked scope and stores its page, 2. On a locked one nothing is
    // stored, and the read gives its default of 0.
    EXPECT_EQ(DataManager::GetInt("sarOptic List", 0), c.unlocked ? 2 : 0);
    if (c.unlocked) {
        // The same button that was off during the preview comes on once the scope is equipped, and
        // a press then changes the reticle's sprite.
        EXPECT_TRUE(reticle.interactable);
        auto& mark = play.component<SpriteRenderer>(std::string(kScope) + "/reticle");
        play.tap("Build Controller/Reticle Button");
        EXPECT_EQ(mark.sprite()->texture, "parts/reticle_cross");
    }
}

// The key must match in full: the old name differs only in its last part and still unlocks
// nothing. The third case stores an unrelated key, so it shows the scope as it is with no key of
// its own.
INSTANTIATE_TEST_SUITE_P(
    Builder, LockKeys,
    ::testing::Values(LockCase{"ItsOwnId", std::string("locked_") + kScope, true},
                      LockCase{"ARenamedVariant", "locked_sar parts/pivot/recoil/old scope", false},
                      LockCase{"StoredLocked", "locked_nothing", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sl::test
