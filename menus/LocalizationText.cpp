/*
 * Looks the key up through the language manager at setup and again every frame, so a change of
 * language or of `key` reaches the label without any notification.
 */
#include "menus/LocalizationText.h"

#include "engine/content/Registry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Widgets.h"
#include "menus/LocalizationManager.h"

SL_COMPONENT(LocalizationText);

void LocalizationText::describe(sl::Fields& f) {
    f.field("key", key);
}

std::string LocalizationText::shown() const {
    return LocalizationManager::brokenLines(LocalizationManager::GetInstance().text(key));
}

void LocalizationText::onSetup() {
    label_ = require(gameObject().getComponent<sl::Text>(), "a Text label on the same object");
    if (label_) label_->text = shown();
}

void LocalizationText::onFrame() {
    // Compares first, so an unchanged text is not assigned again.
    if (std::string s = shown(); label_->text != s) label_->text = s;
}
