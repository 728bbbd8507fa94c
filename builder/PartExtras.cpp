/*
 * Switches a variant's extra objects on or off, skipping null entries; showing also sets
 * interactable on the buttons found beneath them, so a previewed variant's buttons appear but
 * cannot be pressed.
 */
#include "builder/PartExtras.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Widgets.h"

namespace PartExtras {

void ShowExtras(const std::vector<sl::GameObject*>& extras, bool enabled) {
    for (sl::GameObject* extra : extras) {
        if (!extra) continue;
        extra->setActive(true);
        std::vector<sl::Button*> buttons;
        extra->getComponentsInChildren(buttons);
        for (sl::Button* b : buttons) b->interactable = enabled;
    }
}

void HideExtras(const std::vector<sl::GameObject*>& extras) {
    for (sl::GameObject* extra : extras)
        if (extra) extra->setActive(false);
}

}  // namespace PartExtras
