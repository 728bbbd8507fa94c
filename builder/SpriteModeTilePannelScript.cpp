/*
 * Offers sprites for one renderer and puts the centred one on it at once. Tiles and items run in
 * parallel, so a tile's position finds its item. Which item is on the gun is found by comparing
 * the renderer's sprite pointer with the items' resolved sprites. On opening, such a match
 * overrides the stored index; a tap on an unlocked centred tile stores its index and saves the gun
 * when that index is new.
 */
#include "builder/SpriteModeTilePannelScript.h"

#include "builder/GlobalHandler.h"
#include "builder/PartExtras.h"
#include "engine/content/Registry.h"
#include "engine/content/Resources.h"
#include "engine/render/SpriteRenderer.h"
#include "persistence/StateSaveManager.h"

SL_COMPONENT(SpriteModeTilePannelScript);

void SpriteModeTilePannelScript::Item::describe(sl::Fields& f) {
    f.field("sprite", sprite);
    f.field("_name", _name);
    f.field("_preLocked", _preLocked);
    f.field("extraButtonGos", extraButtonGos);
}

const sl::Sprite* SpriteModeTilePannelScript::Item::resolved() const {
    return sl::Resources::sprite(sprite);
}

std::string SpriteModeTilePannelScript::Item::id() const {
    const sl::Sprite* s = resolved();
    return s ? GlobalHandler::GetUniqueID(*s) : std::string();
}

std::string SpriteModeTilePannelScript::Item::name() const {
    if (!_name.empty()) return _name;
    const sl::Sprite* s = resolved();
    return s ? s->name : std::string();
}

void SpriteModeTilePannelScript::describe(sl::Fields& f) {
    ScrollTilePanelWithStepScroller::describe(f);
    f.records("items", items);
    f.field("relatedGunPart", relatedGunPart);
}

std::vector<std::shared_ptr<GunPartTile>> SpriteModeTilePannelScript::TilesForScroll() {
    // Cleared before the check, so a panel without a renderer has no tiles. OnSelectionChanged
    // relies on this: its index test returns before relatedGunPart is used.
    gunPartTiles.clear();
    if (!require(relatedGunPart, "its relatedGunPart")) return {};
    for (Item& item : items) {
        if (!require(item.resolved(), "the sprite of every item (\"" + item.sprite + "\")"))
            return {};
        auto tile = std::make_shared<GunPartTile>();
        tile->id_ = item.id();
        tile->name_ = item.name();
        tile->sprite = item.resolved();
        tile->setLocked(GlobalHandler::IsItemLocked(item));
        gunPartTiles.push_back(std::move(tile));
    }
    // Copies the pointers, not the tiles: the base's list shares these objects, so an unlock made
    // there shows here too, and GetItemForGunPart can match by address.
    return gunPartTiles;
}

SpriteModeTilePannelScript::Item* SpriteModeTilePannelScript::itemAt(int index) {
    if (index < 0 || index >= static_cast<int>(items.size())) return nullptr;
    return &items[index];
}

SpriteModeTilePannelScript::Item* SpriteModeTilePannelScript::GetItemForGunPart(
    const GunPartTile& tile) {
    for (std::size_t i = 0; i < gunPartTiles.size(); ++i)
        if (gunPartTiles[i].get() == &tile) return itemAt(static_cast<int>(i));
    return nullptr;
}

void SpriteModeTilePannelScript::OnSelectionChanged(int index) {
    if (!isShowing()) return;
    setCurrentIndex(index);
    if (index < 0 || index >= static_cast<int>(gunPartTiles.size())) return;
    GunPartTile& tile = *gunPartTiles[index];
    // Read before setSprite replaces it, as the old sprite is the only clue to whose extras must
    // be hidden.
    const sl::Sprite* shown = relatedGunPart->sprite();
    // Does not stop at the first match: when two items use the same sprite, the extras of both are
    // hidden.
    for (Item& item : items)
        if (shown && item.resolved() == shown) PartExtras::HideExtras(item.extraButtonGos);
    relatedGunPart->setSprite(tile.sprite);
    if (Item* item = GetItemForGunPart(tile))
        PartExtras::ShowExtras(item->extraButtonGos, currentIndex() == selectionIndex());
}

void SpriteModeTilePannelScript::SetSelectedIndexAtStart() {
    const sl::Sprite* shown = relatedGunPart ? relatedGunPart->sprite() : nullptr;
    // The first match wins: if the renderer shows the sprite of item 1 while 0 is stored, 1 gets
    // stored. The test of shown matters because an unresolved item gives null too and would match
    // a renderer without a sprite.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (shown && items[i].resolved() == shown) {
            setSelectionIndex(static_cast<int>(i));
            return;
        }
    setCurrentIndex(selectionIndex());
}

void SpriteModeTilePannelScript::OnShow() {
    ScrollTilePanelWithStepScroller::OnShow();
    // The base has just set the current index to the stored one, so both lookups here give the
    // same item.
    Item* current = itemAt(currentIndex());
    if (current && current->hasExtra())
        if (Item* item = itemAt(selectionIndex())) PartExtras::ShowExtras(item->extraButtonGos);
}

void SpriteModeTilePannelScript::OnHide() {
    ScrollTilePanelWithStepScroller::OnHide();
    if (Item* item = itemAt(currentIndex())) PartExtras::HideExtras(item->extraButtonGos);
}

// The result is true even when the centred tile was equipped already; only a real change saves the
// gun.
bool SpriteModeTilePannelScript::CommitSelection() {
    bool changed = false;
    {
        // The selection and the gun it changed go to disk in one rewrite.
        DataManager::WriteBatch batch;
        changed = ScrollTilePanelWithStepScroller::CommitSelection();
        if (changed) StateSaveManager::NotifyStateChanged();
    }
    if (!changed)
        if (Item* item = itemAt(selectionIndex())) PartExtras::ShowExtras(item->extraButtonGos);
    return true;
}
