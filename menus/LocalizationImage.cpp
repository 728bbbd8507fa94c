/*
 * Swaps an image's sprite when the language changes. Each frame compares the manager's language
 * with the one last applied and calls apply only on a difference, so sprites are not looked up
 * every frame.
 */
#include "menus/LocalizationImage.h"

#include "engine/content/Registry.h"
#include "engine/content/Resources.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Widgets.h"
#include "menus/LocalizationManager.h"

SL_COMPONENT(LocalizationImage);

void LocalizationImage::describe(sl::Fields& f) {
    f.field("zh", zh);
    f.field("en", en);
}

void LocalizationImage::onSetup() {
    image_ = require(gameObject().getComponent<sl::Image>(), "an Image on the same object");
    if (image_) apply();
}

void LocalizationImage::onFrame() {
    if (LocalizationManager::GetInstance().language != key) apply();
}

void LocalizationImage::apply() {
    // Recorded before the lookup, so an unknown language or a missing sprite is dealt with once
    // per change, not again on every frame.
    key = LocalizationManager::GetInstance().language;
    const std::string* path = key == LocalizationManager::chinese   ? &zh
                              : key == LocalizationManager::english ? &en
                                                                    : nullptr;
    if (!path) return;
    const sl::Sprite* sprite = sl::Resources::sprite(*path);
    if (!sprite)
        sl::Log::error(gameObject().path() + ": LocalizationImage: no sprite \"" + *path + "\"");
    image_->setSprite(sprite);
}
