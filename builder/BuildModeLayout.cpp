/*
 * Polls the BuildController's flags each frame, reduces them to one of three modes and acts only
 * when the mode changes. Leaving Handling hides the low controls it finds and remembers them;
 * returning shows just those again. The camera inset is set on every change of mode, if there is a
 * CameraFit.
 */
#include "builder/BuildModeLayout.h"

#include "builder/BuildController.h"
#include "engine/content/Registry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/CameraFit.h"

SL_COMPONENT(BuildModeLayout);

namespace {
// The handling controls under the category bar and the lists, by their paths in the controls.
constexpr const char* kLowControls[] = {"Controls/Fire Button", "Controls/Round Counter",
                                        "Controls/Fire Hint", "Controls/Fire Mode Button",
                                        "Controls/Zoom Button"};
}  // namespace

void BuildModeLayout::describe(sl::Fields& f) {
    f.field("buildingInsetBottom", buildingInsetBottom);
    f.field("listInsetBottom", listInsetBottom);
}

// Reads the scene's own inset before enter overwrites it; returning to Handling puts this value
// back.
void BuildModeLayout::onSetup() {
    sl::Camera* camera = sl::Camera::main();
    fit = camera ? camera->gameObject().getComponent<sl::CameraFit>() : nullptr;
    if (fit) handlingInsetBottom = fit->insetBottom;
}

void BuildModeLayout::onFrame() {
    const BuildController* build = BuildController::instance;
    // An open list wins over isBuilding, and a missing controller counts as Handling.
    Mode now = !build                                                ? Mode::Handling
               : build->isItemsShowing || build->isItemsExtraShowing ? Mode::List
               : build->isBuilding                                   ? Mode::Building
                                                                     : Mode::Handling;
    if (now != mode) enter(now);
}

void BuildModeLayout::enter(Mode next) {
    // Between Building and List neither branch runs, so the controls stay hidden and are not
    // recorded twice.
    if (mode == Mode::Handling) {
        for (const char* path : kLowControls)
            if (sl::GameObject* control = sl::GameObject::find(path)) {
                control->setActive(false);
                stepped.push_back(control->id());
            }
    } else if (next == Mode::Handling) {
        // The controls are kept as ids rather than pointers: one that no longer resolves gives
        // null and is skipped.
        for (sl::ObjectId id : stepped)
            if (sl::GameObject* control = id.get()) control->setActive(true);
        stepped.clear();
    }
    mode = next;
    if (fit)
        fit->insetBottom = next == Mode::List       ? listInsetBottom
                           : next == Mode::Building ? buildingInsetBottom
                                                    : handlingInsetBottom;
}
