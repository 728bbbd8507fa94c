/*
 * Registers the pop-up field and withdraws the shared instance pointer when its holder is
 * destroyed.
 */
#include "builder/UIManager.h"

#include "builder/ConfirmationPopUp.h"
#include "engine/content/Registry.h"
#include "engine/core/Fields.h"

SL_COMPONENT(UIManager);

void UIManager::describe(sl::Fields& f) {
    f.field("confirmationPopUp", confirmationPopUp_);
}

void UIManager::onDestroy() {
    // A later holder may have replaced this one; its registration must survive.
    if (instance == this) instance = nullptr;
}
