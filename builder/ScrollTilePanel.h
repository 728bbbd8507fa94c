#pragma once
// A list of tile views made from a template, one per tile of data T, under the scroll view's
// content. Concrete panels supply the tile data (TilesForScroll) and what a tap does.
#include <memory>
#include <vector>

#include "builder/Interfaces.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/RectTransform.h"

template <class T>
class ScrollTilePanel : public sl::Component {
  public:
    sl::Event<const std::vector<IInitUI<T>*>&> OnTileCreated;
    sl::RectTransform* contentPanel = nullptr;
    sl::GameObject* tileTemplate = nullptr;
    std::vector<IInitUI<T>*> uiTilesList;
    std::vector<std::shared_ptr<T>> tiles;

    void describe(sl::Fields& f) override {
        f.field("contentPanel", contentPanel);
        f.field("tileTemplate", tileTemplate);
    }
    void onCreate() override { CreateItems(TilesForScroll()); }
    virtual void OnItemClicked(T&) {}
    virtual std::vector<std::shared_ptr<T>> TilesForScroll() { return {}; }

    virtual void CreateItems(std::vector<std::shared_ptr<T>> list) {
        tiles = std::move(list);
        uiTilesList.clear();
        if (!require(contentPanel, "its contentPanel") ||
            !require(tileTemplate, "its tileTemplate"))
            return;
        for (const std::shared_ptr<T>& tile : tiles) {
            sl::GameObject* copy =
                sl::Engine::current().instantiate(*tileTemplate, &contentPanel->transform());
            if (!copy) return;
            // Named after the tile it shows, so a player's script can point at it.
            if (!tile->name().empty()) copy->setName(tile->name());
            copy->setActive(true);
            copy->transform().setLocalScale({1, 1, 1});
            auto* view = copy->getComponent<IInitUI<T>>();
            if (!require(view, "a tile view on its tileTemplate")) return;
            T* data = tile.get();
            view->Init(*data, [this, data] { OnItemClicked(*data); });
            uiTilesList.push_back(view);
        }
        OnTileCreated.invoke(uiTilesList);
    }

    // The view showing the very tile `j`, or none.
    IInitUI<T>* GetUITileForTile(const T* j) const {
        for (IInitUI<T>* view : uiTilesList)
            if (view->tile() == j) return view;
        return nullptr;
    }
};
