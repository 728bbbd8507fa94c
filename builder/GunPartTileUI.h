#pragma once
// The view of one part variant in a list: icon, name, lock mark. A tap on the centred tile
// runs the panel's action; a tap on another asks the pager to scroll to it.
#include <functional>

#include "builder/GunPartTile.h"
#include "builder/Interfaces.h"
#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace sl {
class Button;
class Image;
class Text;
}  // namespace sl

class GunPartTileUI : public sl::Component,
                      public IInitUI<GunPartTile>,
                      public IPageTile,
                      public IRefreshable {
  public:
    void describe(sl::Fields& f) override;

    sl::GameObject& sceneObject() const override { return gameObject(); }
    sl::Transform& transform() const override { return Component::transform(); }
    GunPartTile* tile() override { return tile_; }
    void Init(GunPartTile& t, std::function<void()> clicked = {}) override;
    bool isActive() const override { return isActive_; }
    void setIsActive(bool active) override { isActive_ = active; }
    sl::Event<IPageTile&>& OnClickedForNavigation() override { return onClickedForNavigation_; }
    sl::RectTransform* layoutRect() const override;
    void Refresh() override;
    void OnButtonClicked();

    sl::Image* iconImage = nullptr;
    sl::GameObject* lockGo = nullptr;
    sl::Text* nameTxt = nullptr;
    sl::Button* button = nullptr;
    std::function<void()> callback;

  private:
    void fitIcon();
    GunPartTile* tile_ = nullptr;
    sl::Vec2 iconBox_;
    bool isActive_ = false;
    sl::Event<IPageTile&> onClickedForNavigation_;
};
