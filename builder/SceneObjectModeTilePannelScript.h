#pragma once
// A part list whose variants are scene objects of the gun (stocks, barrels, sights): exactly
// one is active. Scrolling previews the centred one on the gun; a tap equips it and saves the gun.
#include <string>
#include <unordered_map>
#include <vector>

#include "builder/GunPartTile.h"
#include "builder/ScrollTilePanelWithStepScroller.h"

class SceneObjectModeTilePannelScript : public ScrollTilePanelWithStepScroller<GunPartTile> {
  public:
    class Item : public ILockableItem {
      public:
        void describe(sl::Fields& f);
        std::string id() const override;
        std::string name() const override;
        bool locked() const override { return _preLocked; }
        bool hasExtra() const { return !extraButtonGos.empty(); }
        const sl::Sprite* icon() const;

        sl::GameObject* sceneObject = nullptr;
        std::string _icon;  // sprite path; empty: the variant's own sprite
        std::string _name;
        bool _preLocked = false;
        std::vector<sl::GameObject*> extraButtonGos;
    };

    std::vector<Item> items;
    std::unordered_map<const GunPartTile*, Item*> gunTileToItemDict;

    void describe(sl::Fields& f) override;
    std::vector<std::shared_ptr<GunPartTile>> TilesForScroll() override;
    void OnSelectionChanged(int index) override;
    bool CommitSelection() override;
    void OnShow() override;
    void SetSelectedIndexAtStart() override;
    void OnHide() override;

    Item* GetSelectedItem();

  private:
    Item* itemAt(int index);
};
