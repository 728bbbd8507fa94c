/*
 * Offers the same load as a "Load" operation and as a click listener.
 */
#include "flow/SceneButton.h"

#include "engine/content/Registry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Widgets.h"

SL_COMPONENT(SceneButton);

void SceneButton::describe(sl::Fields& f) {
    f.field("scene", scene);
    f.op("Load", [this] { sl::SceneManager::load(scene); });
}

void SceneButton::onCreate() {
    auto* button = require(gameObject().getComponent<sl::Button>(), "a Button on the same object");
    // Passing the owner matters because the lambda captures `this`; `scene` is read at the click,
    // so later changes count.
    if (button) button->onClick.addListener(*this, [this] { sl::SceneManager::load(scene); });
}
