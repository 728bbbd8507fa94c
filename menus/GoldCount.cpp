/*
 * Writes the gold balance into the label at setup, then compares it after each frame and assigns
 * the text only when it differs, leaving an unchanged label untouched.
 */
#include "menus/GoldCount.h"

#include <string>

#include "engine/content/Registry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Widgets.h"
#include "menus/Progress.h"

SL_COMPONENT(GoldCount);

void GoldCount::onSetup() {
    goldCountText =
        require(gameObject().getComponent<sl::Text>(), "a Text label on the same object");
    if (goldCountText) goldCountText->text = std::to_string(progress::gold());
}

void GoldCount::onAfterFrame() {
    if (std::string g = std::to_string(progress::gold()); goldCountText->text != g)
        goldCountText->text = g;
}
