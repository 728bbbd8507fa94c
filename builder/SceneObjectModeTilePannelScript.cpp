/*
 * Presents a gun's interchangeable scene objects as scroll tiles and reads the worn one back from
 * their active flags. TilesForScroll builds the tiles and records which item each stands for;
 * OnSelectionChanged follows that record to swap the active object while the panel shows.
 * CommitSelection then stores the choice and reports the changed gun. Item, tile and stored
 * selection indices are the same numbers, so both lists must keep one order.
 */
#include "builder/SceneObjectModeTilePannelScript.h"

#include "builder/GlobalHandler.h"
#include "builder/PartExtras.h"
#include "engine/content/Registry.h"
#include "engine/content/Resources.h"
#include "engine/render/SpriteRenderer.h"
#include "persistence/StateSaveManager.h"

SL_COMPONENT(SceneObjectModeTilePannelScript);

void SceneObjectModeTilePannelScript::Item::describe(sl::Fields& f) {
    f.field("sceneObject", sceneObject);
    f.field("_icon", _icon);
    f.field("_name", _name);
    f.field("_preLocked", _preLocked);
    f.field("extraButtonGos", extraButtonGos);
}

std::string SceneObjectModeTilePannelScript::Item::id() const {
    return sceneObject ? GlobalHandler::GetUniqueID(*sceneObject) : std::string();
}

std::string SceneObjectModeTilePannelScript::Item::name() const {
    if (!_name.empty() || !sceneObject) return _name;
    return sceneObject->name();
}

// An explicit path wins, with no fall-back to the object's own sprite if it yields nothing;
// TilesForScroll refuses the whole list on a null icon.
const sl::Sprite* SceneObjectModeTilePannelScript::Item::icon() const {
    if (!_icon.empty()) return sl::Resources::sprite(_icon);
    auto* renderer = sceneObject ? sceneObject->getComponent<sl::SpriteRenderer>() : nullptr;
    return renderer ? renderer->sprite() : nullptr;
}

void SceneObjectModeTilePannelScript::describe(sl::Fields& f) {
    ScrollTilePanelWithStepScroller::describe(f);
    f.records("items", items);
}

std::vector<std::shared_ptr<GunPartTile>> SceneObjectModeTilePannelScript::TilesForScroll() {
    std::vector<std::shared_ptr<GunPartTile>> out;
    // The map points into items by raw address, so items must not grow or be reordered while these
    // tiles are in use.
    gunTileToItemDict.clear();
    for (Item& item : items) {
        if (!require(item.sceneObject, "the scene object of every item")) return {};
        // A tile without a picture draws as a blank white card.
        if (!require(item.icon(), "a drawn icon for every item (\"" + item.name() +
                                      "\": a sprite on its part, or an _icon)"))
            return {};
        auto tile = std::make_shared<GunPartTile>();
        tile->id_ = item.id();
        tile->name_ = item.name();
        tile->sprite = item.icon();
        tile->setLocked(GlobalHandler::IsItemLocked(item));
        gunTileToItemDict[tile.get()] = &item;
        out.push_back(std::move(tile));
    }
    return out;
}

SceneObjectModeTilePannelScript::Item* SceneObjectModeTilePannelScript::itemAt(int index) {
    if (index < 0 || index >= static_cast<int>(items.size())) return nullptr;
    return &items[index];
}

// The first active item in list order wins; null when none is active.
SceneObjectModeTilePannelScript::Item* SceneObjectModeTilePannelScript::GetSelectedItem() {
    for (Item& item : items)
        if (item.sceneObject && item.sceneObject->activeSelf()) return &item;
    return nullptr;
}

void SceneObjectModeTilePannelScript::OnSelectionChanged(int index) {
    // The scroller also announces pages while the list is hidden, for instance when
    // PageToSelection centres the stored one; the gun must not change then.
    if (!isShowing()) return;
    setCurrentIndex(index);
    GunPartTile* tile = tileAt(index);
    auto found = tile ? gunTileToItemDict.find(tile) : gunTileToItemDict.end();
    if (found == gunTileToItemDict.end()) return;
    Item* chosen = found->second;
    // The old object goes off before the new one goes on, so choosing the item that is already
    // active still leaves it active.
    if (Item* active = GetSelectedItem()) {
        active->sceneObject->setActive(false);
        if (isShowing()) PartExtras::HideExtras(active->extraButtonGos);
    }
    chosen->sceneObject->setActive(true);
    if (isShowing())
        PartExtras::ShowExtras(chosen->extraButtonGos, currentIndex() == selectionIndex());
}

void SceneObjectModeTilePannelScript::SetSelectedIndexAtStart() {
    Item* active = GetSelectedItem();
    // The item's offset in the array is its index: with the third item active, 2 is stored. The
    // base OnShow compares that with the index it read earlier and recentres if they differ.
    if (active)
        setSelectionIndex(static_cast<int>(active - items.data()));
    else
        setCurrentIndex(selectionIndex());
}

void SceneObjectModeTilePannelScript::OnShow() {
    // The base runs first because it may correct selectionIndex, which picks the extras shown
    // next.
    ScrollTilePanelWithStepScroller::OnShow();
    if (Item* item = itemAt(selectionIndex())) PartExtras::ShowExtras(item->extraButtonGos);
}

void SceneObjectModeTilePannelScript::OnHide() {
    ScrollTilePanelWithStepScroller::OnHide();
    if (Item* item = itemAt(currentIndex())) PartExtras::HideExtras(item->extraButtonGos);
}

bool SceneObjectModeTilePannelScript::CommitSelection() {
    bool changed = false;
    {
        // The selection and the gun it changed go to disk in one rewrite.
        DataManager::WriteBatch batch;
        changed = ScrollTilePanelWithStepScroller::CommitSelection();
        if (changed) StateSaveManager::NotifyStateChanged();
    }
    if (Item* item = itemAt(selectionIndex())) PartExtras::ShowExtras(item->extraButtonGos);
    return true;
}
