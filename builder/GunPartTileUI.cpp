/*
 * Shows one tile's data and turns a tap into either the panel's callback or a navigation event,
 * depending on isActive_. Init must come first: until then Refresh does nothing. The tile is held
 * by pointer, so it has to outlive its use here.
 */
#include "builder/GunPartTileUI.h"

#include <algorithm>

#include "bridges/Host.h"
#include "engine/content/Registry.h"
#include "engine/content/Sprite.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "menus/UiSound.h"

SL_COMPONENT(GunPartTileUI);

void GunPartTileUI::describe(sl::Fields& f) {
    f.field("iconImage", iconImage);
    f.field("lockGo", lockGo);
    f.field("nameTxt", nameTxt);
    f.field("button", button);
    f.field("isActive", isActive_);
    f.op("OnButtonClicked", [this] { OnButtonClicked(); });
}

sl::RectTransform* GunPartTileUI::layoutRect() const {
    return gameObject().getComponent<sl::RectTransform>();
}

void GunPartTileUI::Init(GunPartTile& t, std::function<void()> clicked) {
    // The box is measured on the first Init only, because fitIcon resizes this same rectangle;
    // measuring again would take a fitted icon for the box.
    if (!tile_ && iconImage)
        if (auto* r = iconImage->gameObject().getComponent<sl::RectTransform>())
            iconBox_ = r->sizeDelta;
    tile_ = &t;
    callback = std::move(clicked);
    Refresh();
}

void GunPartTileUI::Refresh() {
    if (!tile_) return;
    if (iconImage) {
        iconImage->setSprite(tile_->sprite);
        fitIcon();
    }
    if (nameTxt) nameTxt->text = tile_->name();
    if (lockGo) lockGo->setActive(tile_->locked());
}

void GunPartTileUI::fitIcon() {
    // Long parts (a scope, a rifle body) keep their shape inside the icon's box.
    auto* r = iconImage->gameObject().getComponent<sl::RectTransform>();
    const sl::Sprite* s = tile_->sprite;
    if (!r || !s || s->rect.width <= 0 || s->rect.height <= 0) return;
    // The smaller ratio fits both sides: a 400 by 100 sprite in a 200 by 100 box gives k = 0.5 and
    // a size of 200 by 50.
    float k = std::min(iconBox_.x / s->rect.width, iconBox_.y / s->rect.height);
    r->sizeDelta = {s->rect.width * k, s->rect.height * k};
}

// An active tile without a callback raises the navigation event too.
void GunPartTileUI::OnButtonClicked() {
    if (isActive_ && callback) {
        ui_sound::play(ui_sound::Cue::Equip);
        callback();
    } else {
        onClickedForNavigation_.invoke(*this);
    }
    host::wuchu();
}
