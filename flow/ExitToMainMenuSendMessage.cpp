/*
 * Passes a requested build index to a ScreenManager, which is looked up by object name at creation
 * and again on each call. When the call finds none, build index 0 is loaded whatever number was
 * asked for.
 */
#include "flow/ExitToMainMenuSendMessage.h"

#include "engine/content/Registry.h"
#include "engine/core/Fields.h"
#include "engine/core/FrameTask.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "flow/ScreenManager.h"

SL_COMPONENT(ExitToMainMenuSendMessage);

namespace {
ScreenManager* findScreenManager() {
    sl::GameObject* o = sl::GameObject::find("ScreenManager");
    return o ? o->getComponent<ScreenManager>() : nullptr;
}
}  // namespace

void ExitToMainMenuSendMessage::describe(sl::Fields& f) {
    f.op("CallLoadingMenager",
         sl::intArgument(*this, "CallLoadingMenager", [this](int i) { CallLoadingMenager(i); }));
}

void ExitToMainMenuSendMessage::onCreate() {
    screenManager = findScreenManager();
}

void ExitToMainMenuSendMessage::CallLoadingMenager(int i) {
    ScreenManager* now = findScreenManager();
    if (!now) {
        sl::SceneManager::load(0);
        return;
    }
    // The one found at creation may be gone by now; the one found now serves then.
    ScreenManager* manager = screenManager.get() ? screenManager.get() : now;
    // The task is started on the manager, not on this component, so the manager's object is the
    // one that must outlive the scene switch.
    manager->startTask(manager->LoadSceneAsync(i));
}
