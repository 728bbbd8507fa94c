#pragma once
// A part list whose variants are sprites of one renderer of the gun (finishes). Scrolling
// previews the centred sprite; a tap equips it and saves the gun.
#include <string>
#include <vector>

#include "builder/GunPartTile.h"
#include "builder/ScrollTilePanelWithStepScroller.h"

namespace sl {
class SpriteRenderer;
}

class SpriteModeTilePannelScript : public ScrollTilePanelWithStepScroller<GunPartTile> {
  public:
    class Item : public ILockableItem {
      public:
        void describe(sl::Fields& f);
        std::string id() const override;
        std::string name() const override;
        bool locked() const override { return _preLocked; }
        bool hasExtra() const { return !extraButtonGos.empty(); }
        const sl::Sprite* resolved() const;

        std::string sprite;  // sprite path below content/sprites
        std::string _name;
        bool _preLocked = false;
        std::vector<sl::GameObject*> extraButtonGos;
    };

    std::vector<Item> items;
    sl::SpriteRenderer* relatedGunPart = nullptr;
    std::vector<std::shared_ptr<GunPartTile>> gunPartTiles;

    void describe(sl::Fields& f) override;
    std::vector<std::shared_ptr<GunPartTile>> TilesForScroll() override;
    void OnSelectionChanged(int index) override;
    bool CommitSelection() override;
    void OnShow() override;
    void SetSelectedIndexAtStart() override;
    void OnHide() override;

    Item* GetItemForGunPart(const GunPartTile& tile);

  private:
    Item* itemAt(int index);
};
