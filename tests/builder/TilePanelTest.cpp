// Part lists on real gun scenes: paging by finger, previews, equipping, the stored selection
// and the saved gun, and what comes back after a restart.
#include <gtest/gtest.h>

#include <cmath>

#include "builder/GunPartTileUI.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "gun/Shot.h"
#include "persistence/SaveSceneObject.h"
#include "tests/builder/BuilderPlay.h"

namespace sl::test {
namespace {

constexpr float kPitch = 250;  // a tile and its spacing, canvas units

// Every tile of every list shows its part: a tile with no picture is a blank white card.
TEST(TilePanel, EveryTileOfEveryGunShowsAPicture) {
    // Lists are opened one after another without closing, and every tile is looked at, including
    // those outside the viewport.
    for (const char* gun : {"ak47", "bush", "master", "dragunov", "glock", "sar", "p3", "shotgun",
                            "colt", "1", "2", "3"}) {
        SCOPED_TRACE(gun);
        BuilderPlay play(gun);
        play.openBuild();
        for (Transform* button :
             play.object("Build Controller/Categories").transform().children()) {
            std::string list = button->gameObject().name();
            list.replace(list.find(" Category"), std::string(" Category").size(), " List");
            play.category(list);
            auto& tiles = play.object(BuilderPlay::list(list) + "/Viewport/Content").transform();
            EXPECT_FALSE(tiles.children().empty()) << list;
            for (Transform* tile : tiles.children()) {
                auto* ui = tile->gameObject().getComponent<GunPartTileUI>();
                // An assertion, because iconImage is dereferenced on the next line.
                ASSERT_TRUE(ui && ui->iconImage) << list << "/" << tile->gameObject().name();
                EXPECT_NE(ui->iconImage->shownSprite(), nullptr)
                    << list << "/" << tile->gameObject().name();
            }
        }
        EXPECT_TRUE(play.log().errors().empty()) << play.log().errors().front();
    }
}

// Searches below `root` depth first, not testing `root` itself, and returns null if nothing fits.
// A child with the right name but no SpriteRenderer does not end the search: its own children are
// searched next. Whether a child is active is not asked.
const SpriteRenderer* findRenderer(const Transform& root, const std::string& name) {
    for (const Transform* child : root.children()) {
        if (child->gameObject().name() == name)
            if (auto* renderer = child->gameObject().getComponent<SpriteRenderer>())
                return renderer;
        if (const SpriteRenderer* found = findRenderer(*child, name)) return found;
    }
    return nullptr;
}

// "master/body_tan" gives "master". Without a slash find() returns npos and the whole string comes
// back.
std::string folderOf(const std::string& texture) {
    return texture.substr(0, texture.find('/'));
}

// The "Iron sight" tile pictures the sights the gun really carries, drawn from the same
// sprites, not one rifle post for every gun.
TEST(TilePanel, TheIronSightTileShowsTheGunsOwnSights) {
    for (const char* gun : {"ak47", "bush", "master", "dragunov", "glock", "sar", "p3", "shotgun",
                            "colt", "1", "2", "3"}) {
        SCOPED_TRACE(gun);
        BuilderPlay play(gun);
        const SpriteRenderer* frontSight =
            findRenderer(play.object(std::string(gun) + " parts").transform(), "front sight");
        ASSERT_TRUE(frontSight && frontSight->sprite());
        play.openBuild();
        play.category("Optic List");
        auto* ui =
            play.component<GunPartTileUI>(BuilderPlay::tile("Optic List", "Iron sight")).iconImage;
        ASSERT_TRUE(ui && ui->shownSprite());
        const std::string& icon = ui->shownSprite()->texture;
        // The same folder ties the picture to this gun, and "sight" in the name below rules out a
        // picture of some other part of it.
        EXPECT_EQ(folderOf(icon), folderOf(frontSight->sprite()->texture)) << icon;
        EXPECT_NE(icon.find("sight"), std::string::npos) << icon;
    }
}

// A tile's frame keeps the proportions it is drawn in: its round ends, which keep their
// width, are not pulled taller than they were drawn, and its gloss stays at its top.
TEST(TilePanel, TileFramesAreDrawnInTheirOwnProportions) {
    for (const char* gun : {"glock", "ak47"}) {
        SCOPED_TRACE(gun);
        BuilderPlay play(gun);
        play.openBuild();
        play.category("Muzzle List");
        auto& tiles = play.object(BuilderPlay::list("Muzzle List") + "/Viewport/Content");
        for (Transform* tile : tiles.transform().children()) {
            SCOPED_TRACE(tile->gameObject().name());
            auto* frame = tile->gameObject().getComponent<Image>();
            auto* rect = tile->gameObject().getComponent<RectTransform>();
            ASSERT_TRUE(frame && rect && rect->canvas() && frame->shownSprite());
            ASSERT_GT(frame->border, 0) << "the frame is drawn in parts";
            // Screen pixels per canvas unit for this tile, with the scale it is drawn at. The
            // absolute value keeps a mirrored tile from giving a negative height.
            const float unit = rect->canvas()->scaleFactor() * std::fabs(rect->drawnScale().y);
            // Height on screen over the sprite's own height at that scale. A sprite 80 high drawn
            // 160 pixels high at 2 pixels a unit gives 160 / (2 * 80) = 1, which is no stretch; up
            // to a tenth either way passes.
            const float stretch =
                rect->screenRect().height / (unit * frame->shownSprite()->rect.height);
            EXPECT_NEAR(stretch, 1, 0.1) << frame->shownSprite()->texture;
        }
    }
}

// Separates the two stages of choosing a part. Centring a tile changes only the gun on screen;
// tapping the centred tile writes the list's index and the whole gun to the store.
TEST(TilePanel, ASlowDragPreviewsTheNextVariantAndATapOnItEquipsIt) {
    BuilderPlay play("sar");
    play.openBuild();
    play.category("Muzzle List");
    EXPECT_EQ(play.centred("Muzzle List"), 0);
    EXPECT_TRUE(play.equippedMarkShown("Muzzle List"));  // a fresh install has tile 0 on

    // 0.8 of the pitch is 200 units, short of a whole page, so the list has to cover the last 50
    // itself to centre tile 1.
    play.slowDrag(BuilderPlay::tile("Muzzle List", "Plain"), -kPitch * 0.8f);
    play.advance(1);
    EXPECT_EQ(play.centred("Muzzle List"), 1);
    EXPECT_TRUE(play.shown("pivot/recoil/compensator"));
    EXPECT_FALSE(play.shown("pivot/recoil/muzzle"));
    EXPECT_FALSE(play.equippedMarkShown("Muzzle List"));
    EXPECT_EQ(play.equipLabel("Muzzle List"), "Tap To Equiped");
    EXPECT_EQ(DataManager::GetInt(play.storeKey("Muzzle List"), 0), 0);  // previews store nothing
    EXPECT_FALSE(DataManager::HasKey("sar parts"));

    play.tap(BuilderPlay::tile("Muzzle List", "Compensator"));
    // The default is -1 here, so a missing key cannot pass for a stored selection. The key is the
    // gun and the list run together, "sarMuzzle List".
    EXPECT_EQ(DataManager::GetInt(play.storeKey("Muzzle List"), -1), 1);
    EXPECT_TRUE(play.equippedMarkShown("Muzzle List"));
    // The gun is saved under the name of its root object, and the text must parse back before the
    // name is read.
    auto saved = SaveSceneObject::FromJson(DataManager::GetString("sar parts"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->name, "sar parts");

    play.finish();  // "BACK": the equipped variant stays
    EXPECT_TRUE(play.controller().isBuilding);
    EXPECT_TRUE(play.shown("pivot/recoil/compensator"));
    EXPECT_FALSE(play.shown("pivot/recoil/muzzle"));
}

TEST(TilePanel, APreviewLeftWithoutEquippingIsUndone) {
    BuilderPlay play("glock");
    play.openBuild();
    play.category("Optic List");
    // 150 units is just over half a page, enough for the list to come to rest on the next tile.
    play.flick(BuilderPlay::tile("Optic List", "Iron sight"), -kPitch * 0.6f, 4);
    play.advance(2);
    EXPECT_EQ(play.centred("Optic List"), 1);
    EXPECT_TRUE(play.shown("pivot/recoil/movable part/red dot"));
    // Nothing was equipped, so going back must show the iron sight again and hide the red dot.
    play.finish();
    EXPECT_TRUE(play.shown("pivot/recoil/movable part/iron sight"));
    EXPECT_FALSE(play.shown("pivot/recoil/movable part/red dot"));
}

TEST(TilePanel, AFlickComesToRestWithOneTileCentred) {
    BuilderPlay play("ak47");
    play.openBuild();
    play.category("Muzzle List");
    // 400 units lies between one page and two, and the flick's speed adds to it, so the test does
    // not fix which tile it ends on, only that exactly one is centred.
    play.flick(BuilderPlay::tile("Muzzle List", "Plain"), -kPitch * 1.6f, 5);
    play.advance(3);
    int index = play.centred("Muzzle List");
    // Must hold before `tiles[index]` is read: it also rules out a negative index.
    ASSERT_GE(index, 1);
    StepScroller& s = play.scroller("Muzzle List");
    float content = s.scoRect->content->anchoredPosition.x;
    float tileX = s.tiles[index]->layoutRect()->anchoredPosition.x;
    EXPECT_NEAR(content + tileX, 750, 0.01);  // the middle of the 1500-unit viewport
    EXPECT_FALSE(s.isAutoPositioning());
    EXPECT_TRUE(s.scoRect->enabled());
    // Ties the preview to wherever the list stopped: the part shown has to be that of the centred
    // tile.
    EXPECT_EQ(play.shown("pivot/recoil/suppressor"), index == 2);
    EXPECT_EQ(play.shown("pivot/recoil/compensator"), index == 1);
}

TEST(TilePanel, ATapOnATileThatIsNotCentredScrollsToItAndASecondTapEquips) {
    BuilderPlay play("ak47");
    play.openBuild();
    play.category("Stock List");
    std::vector<int> heard;
    play.scroller("Stock List").OnSelectionChanged.add([&](int i) { heard.push_back(i); });
    play.tap(BuilderPlay::tile("Stock List", "Skeleton"));
    play.advance(1.5);
    // One entry, and it is 2: tile 1, passed on the way, is not announced.
    EXPECT_EQ(heard, std::vector<int>{2});
    EXPECT_EQ(play.centred("Stock List"), 2);
    EXPECT_TRUE(play.shown("pivot/recoil/skeleton stock"));
    EXPECT_EQ(DataManager::GetInt(play.storeKey("Stock List"), 0), 0);
    play.tap(BuilderPlay::tile("Stock List", "Skeleton"));
    EXPECT_EQ(DataManager::GetInt(play.storeKey("Stock List"), 0), 2);
    // Tapping the equipped tile again must not take the part off or change the stored index.
    play.tap(BuilderPlay::tile("Stock List", "Skeleton"));  // the equipped tile again
    EXPECT_EQ(DataManager::GetInt(play.storeKey("Stock List"), 0), 2);
}

TEST(TilePanel, AFittedSuppressorQuietensTheShot) {
    BuilderPlay play("sar");
    play.advance(1.5);
    play.openBuild();
    play.category("Muzzle List");
    // The first tap scrolls to the suppressor and only previews it; the one after the wait equips
    // it.
    play.tap(BuilderPlay::tile("Muzzle List", "Suppressor"));
    play.advance(1.5);
    play.tap(BuilderPlay::tile("Muzzle List", "Suppressor"));
    // Closes the list, then leaves build mode, since the trigger does nothing while building.
    play.finish();
    play.finish();
    play.advance(0.5);
    EXPECT_TRUE(play.component<Shot>("sar parts").isSuppressor);
    play.tap("sar parts/pivot/recoil/trigger");
    play.advance(0.3);
    // Both counts matter: the quiet sound must replace the ordinary one, not play along with it.
    EXPECT_EQ(play.audio().count("fire silence"), 1);
    EXPECT_EQ(play.audio().count("fire"), 0);
}

TEST(TilePanel, AFinishPreviewsOnTheBodyAndIsStored) {
    BuilderPlay play("master");
    auto& body = play.component<SpriteRenderer>("master parts/pivot/recoil/body");
    play.openBuild();
    play.category("Finish List");
    play.tap(BuilderPlay::tile("Finish List", "Tan"));
    play.advance(1.5);
    // The next line dereferences the sprite.
    ASSERT_TRUE(body.sprite());
    EXPECT_EQ(body.sprite()->texture, "master/body_tan");
    play.tap(BuilderPlay::tile("Finish List", "Tan"));
    EXPECT_EQ(DataManager::GetInt(play.storeKey("Finish List"), 0), 1);
    play.finish();
    // Leaving the list undoes previews, so the body keeping its tan texture shows that the finish
    // was really equipped.
    EXPECT_EQ(body.sprite()->texture, "master/body_tan");
}

// Opening the finish list makes the stored selection the finish the gun wears, whatever the
// store held: a stale or foreign index is overwritten, never trusted.
TEST(TilePanel, TheFinishOnTheGunBecomesTheStoredSelectionWhenTheListOpens) {
    // What the gun wears and what the store says are set separately so that they disagree. In the
    // last case an earlier session saves a tan gun and the index is then set to 3; opening the
    // list must bring it back to 1, the tile of the tan finish.
    struct Case {
        const char* name;
        bool wearTan;  // equipped in an earlier session
        int stale;     // what the store holds for the list at the next launch
        int expected;
        const char* texture;
    };
    for (Case c : {Case{"standard worn, 2 stored", false, 2, 0, "master/body"},
                   Case{"tan worn, 0 stored", true, 0, 1, "master/body_tan"},
                   Case{"tan worn, 3 stored", true, 3, 1, "master/body_tan"}}) {
        SCOPED_TRACE(c.name);
        // Declared before both players so that the folder outlives them, as the second must find
        // what the first one saved.
        TempDir data;
        PlayOptions options;
        options.dataDir = data.path() / "files";
        // The braces end the first session before the second begins, which stands for closing and
        // restarting the game.
        if (c.wearTan) {
            BuilderPlay play("master", options);
            play.openBuild();
            play.category("Finish List");
            play.tap(BuilderPlay::tile("Finish List", "Tan"));
            play.advance(1.5);
            play.tap(BuilderPlay::tile("Finish List", "Tan"));
            play.finish();
            play.finish();
        }
        // The stale index is written before the scene loads, as if left over from before. The key
        // is spelled out because storeKey() belongs to the player still being constructed.
        BuilderPlay play("master", options,
                         [&] { DataManager::SetInt("masterFinish List", c.stale); });
        // Checked before the list is opened: the finish comes from the saved gun, and the stale
        // index has not changed it.
        ASSERT_EQ(
            play.component<SpriteRenderer>("master parts/pivot/recoil/body").sprite()->texture,
            c.texture);
        play.openBuild();
        play.category("Finish List");
        EXPECT_EQ(DataManager::GetInt("masterFinish List", -1), c.expected);
        EXPECT_EQ(play.centred("Finish List"), c.expected);
        EXPECT_TRUE(play.equippedMarkShown("Finish List"));
    }
}

TEST(TilePanel, TheBuildSurvivesARestartOnTheSameDataFolder) {
    TempDir data;
    PlayOptions options;
    options.dataDir = data.path() / "files";  // the preference file sits beside it, inside data
    {
        BuilderPlay play("dragunov", options);
        play.openBuild();
        play.category("Stock List");
        play.tap(BuilderPlay::tile("Stock List", "Wood"));
        play.advance(1.5);
        play.tap(BuilderPlay::tile("Stock List", "Wood"));
        // The stock list is still open here. Changing lists must keep the stock just equipped, or
        // the check after the restart fails.
        play.category("Finish List");
        play.tap(BuilderPlay::tile("Finish List", "Wood"));
        play.advance(1.5);
        play.tap(BuilderPlay::tile("Finish List", "Wood"));
        play.finish();
        play.finish();
    }
    BuilderPlay again("dragunov", options);
    // Read before build mode is opened, so the parts must have come back when the scene loaded,
    // not when a list was shown.
    EXPECT_TRUE(again.shown("pivot/recoil/fixed stock"));
    EXPECT_FALSE(again.shown("pivot/recoil/stock"));
    EXPECT_EQ(again.component<SpriteRenderer>("dragunov parts/pivot/recoil/body").sprite()->texture,
              "dragunov/body_wood");
    again.openBuild();
    again.category("Stock List");
    // "Wood" is tile 1 in the stock list but tile 2 in the finish list, so a mix-up of the two
    // stored indices would show.
    EXPECT_EQ(again.centred("Stock List"), 1);
    EXPECT_TRUE(again.equippedMarkShown("Stock List"));
    again.category("Finish List");
    EXPECT_EQ(again.centred("Finish List"), 2);
    EXPECT_TRUE(again.equippedMarkShown("Finish List"));
}

}  // namespace
}  // namespace sl::test
