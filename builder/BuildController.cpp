/*
 * Runs the build button as a ladder of steps: extra list, part list, building, handling.
 * ShowItemSelected and ShowExtraItemSeleced climb into a list, and ShowHideBuild goes one step
 * back, or from handling into building. The step is worked out from the flags and from the text on
 * the button, so the two have to change together. lastAnimator and lastExtraAnimator remember the
 * lists after currItemAni is cleared, which is how the way back finds them.
 */
#include "builder/BuildController.h"

#include "bridges/Host.h"
#include "builder/Interfaces.h"
#include "engine/anim/StateMachine.h"
#include "engine/content/Registry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/ui/Widgets.h"
#include "menus/RewardController.h"
#include "menus/UiSound.h"
#include "persistence/SaveAndRestore.h"

SL_COMPONENT_LIMITED(BuildController, sl::ComponentLimit::OnePerScene);

namespace {
// These texts are state as well as captions: ShowHideBuild compares the label with them to
// recognise an open list, so new wording for the back state in the scene content has to be matched
// here.
constexpr const char* kBack = "BACK";
constexpr const char* kFinish = "FINISH";
// A label the scene content sets for the back state may read "Back".
constexpr const char* kBackOther = "Back";
constexpr int kHandling = 0, kBuilding = 3, kList = 4;
constexpr int kShow = 1, kHide = 2;

// A list's panel is looked for on the same object as its state machine. A null list, or one
// without a panel, gives null, and show and hide then do nothing.
IShowHideable* panelOf(sl::StateMachine* list) {
    return list ? list->gameObject().getComponent<IShowHideable>() : nullptr;
}
void show(sl::StateMachine* list) {
    if (IShowHideable* p = panelOf(list)) p->OnShow();
}
void hide(sl::StateMachine* list) {
    if (IShowHideable* p = panelOf(list)) p->OnHide();
}
}  // namespace

void BuildController::describe(sl::Fields& f) {
    f.field("currItemAni", currItemAni);
    f.field("buildAnimator", buildAnimator);
    f.field("buildButtonTxt", buildButtonTxt);
    f.field("gunSaveAndRestore", gunSaveAndRestore);
    f.field("isBuilding", isBuilding);
    f.field("isItemsShowing", isItemsShowing);
    f.field("isItemsExtraShowing", isItemsExtraShowing);
    f.field("isShowingExtraButton", isShowingExtraButton);
    f.op("ShowHideBuild", [this] { ShowHideBuild(); });
    f.op("ShowItemSelected", [this](const std::string& path) {
        if (auto* list = listAt(path, "ShowItemSelected")) ShowItemSelected(list);
    });
    f.op("ShowExtraItemSeleced", [this](const std::string& path) {
        if (auto* list = listAt(path, "ShowExtraItemSeleced")) ShowExtraItemSeleced(list);
    });
    f.op("ShowExtraButton", [this](const std::string& path) {
        if (auto* button = objectAt(path, "ShowExtraButton")) ShowExtraButton(button);
    });
}

sl::GameObject* BuildController::objectAt(const std::string& path, const char* operation) {
    // The root must be active; below it hidden objects (an extra button) are found too.
    auto slash = path.find('/');
    // For "Canvas/Lists/Barrel" this finds "Canvas", and the step below looks for "Lists/Barrel"
    // under it; without a slash, substr(0, npos) is the whole path.
    sl::GameObject* o = sl::GameObject::find(path.substr(0, slash));
    if (o && slash != std::string::npos) {
        sl::Transform* below = o->transform().find(path.substr(slash + 1));
        o = below ? &below->gameObject() : nullptr;
    }
    if (!o)
        sl::Log::error(std::string("BuildController.") + operation + ": no object \"" + path +
                       "\"");
    return o;
}

sl::StateMachine* BuildController::listAt(const std::string& path, const char* operation) {
    sl::GameObject* o = objectAt(path, operation);
    auto* list = o ? o->getComponent<sl::StateMachine>() : nullptr;
    if (o && !list)
        sl::Log::error(std::string("BuildController.") + operation + ": \"" + path +
                       "\" has no StateMachine");
    return list;
}

void BuildController::onDestroy() {
    if (instance == this) instance = nullptr;
}

void BuildController::onFrame() {
    if (sl::Application::isEditor() && sl::Input::keyUp(sl::Key::Escape)) ShowHideBuild();
}

// Without a label text this is empty, so ShowHideBuild never takes its back step and decides by
// the flags alone.
std::string BuildController::label() const {
    return buildButtonTxt ? buildButtonTxt->text : std::string();
}

void BuildController::setLabel(const std::string& text) {
    if (buildButtonTxt) buildButtonTxt->text = text;
}

void BuildController::restoreGun() {
    if (gunSaveAndRestore) gunSaveAndRestore->Referesh(true);
}

void BuildController::ShowHideBuild() {
    if (currItemAni) {
        currItemAni->setInteger("ItemShow", kHide);
        isItemsShowing = false;
        currItemAni = nullptr;
    }
    // From an extra list the way back is the part list opened last, not building. The label is
    // left alone, so if it reads BACK the next call goes on to building.
    if (isItemsExtraShowing) {
        isItemsExtraShowing = false;
        if (lastExtraAnimator) lastExtraAnimator->setInteger("ItemShow", kHide);
        if (lastAnimator) lastAnimator->setInteger("ItemShow", kShow);
        isItemsShowing = true;
        hide(lastExtraAnimator);
        show(lastAnimator);
        restoreGun();
        return;
    }
    // Leaves a part list for building. This has to come before the isBuilding test: isBuilding is
    // false while a list is open, and that test would enter build mode afresh and report it again.
    if (std::string text = label(); text == kBack || text == kBackOther) {
        restoreGun();
        if (isShowingExtraButton) {
            isShowingExtraButton = false;
            if (lastExtraButon) lastExtraButon->setActive(false);
        }
        if (buildAnimator) buildAnimator->setInteger("CanvasInt", kBuilding);
        isBuilding = true;
        setLabel(kFinish);
        isItemsShowing = false;
        if (lastAnimator) {
            hide(lastAnimator);
            lastAnimator->setInteger("ItemShow", kHide);
        }
        return;
    }
    if (!isBuilding) {
        if (buildAnimator) buildAnimator->setInteger("CanvasInt", kBuilding);
        isBuilding = true;
        setLabel(kFinish);
        RewardController::Report(PlayState::BuildMode);
        return;
    }
    if (buildAnimator) buildAnimator->setInteger("CanvasInt", kHandling);
    isBuilding = false;
    // Handling: no list is open, whatever way the lists were left.
    isItemsShowing = false;
    setLabel("");
    RewardController::Report(PlayState::GunHandling);
    if (!sl::Application::isEditor()) host::ShowOnBuildFinish();
}

void BuildController::ShowItemSelected(sl::StateMachine* list) {
    if (!currItemAni) {
        currItemAni = list;
    } else if (currItemAni != list) {
        // Clearing the flag makes a tap on a second list open it; left set, the code below would
        // take the closing branch instead.
        currItemAni->setInteger("ItemShow", kHide);
        isItemsShowing = false;
        currItemAni = list;
    }
    show(list);
    // The sound is chosen before the branches below, because they change isItemsShowing.
    ui_sound::play(isItemsShowing ? ui_sound::Cue::Close : ui_sound::Cue::Open);
    if (isItemsShowing) {
        // A second tap on the open list closes it: the label reads BACK, so this call returns to
        // building and restores the gun.
        ShowHideBuild();
        isItemsShowing = false;
        list->setInteger("ItemShow", kHide);
    } else {
        if (buildAnimator) buildAnimator->setBool("Build", false);
        setLabel(kBack);
        isItemsShowing = true;
        if (buildAnimator) buildAnimator->setInteger("CanvasInt", kList);
        list->setInteger("ItemShow", kShow);
        lastAnimator = list;
        isBuilding = false;
    }
    host::wuchu();
}

void BuildController::ShowExtraItemSeleced(sl::StateMachine* list) {
    if (!currItemAni) {
        currItemAni = list;
    } else if (currItemAni != list) {
        currItemAni->setInteger("ItemShow", kHide);
        ShowHideBuild();
        isItemsShowing = false;
        currItemAni = list;
        // Closing the part list went on to building; the extra list is a list, not building.
        isBuilding = false;
        setLabel(kBack);
        if (buildAnimator) buildAnimator->setInteger("CanvasInt", kList);
    }
    if (lastExtraButon) lastExtraButon->setActive(false);
    list->setInteger("ItemShow", kShow);
    lastExtraAnimator = list;
    isItemsShowing = false;
    isItemsExtraShowing = true;
    show(list);
    // The part list is hidden but stays in lastAnimator, so ShowHideBuild can bring it back when
    // the extra list closes.
    if (lastAnimator) {
        lastAnimator->setInteger("ItemShow", kHide);
        hide(lastAnimator);
    }
}

// The previous button goes off first, so passing the same button again still leaves it on. The
// flag tells the back step in ShowHideBuild to hide it.
void BuildController::ShowExtraButton(sl::GameObject* extraButton) {
    if (lastExtraButon) lastExtraButon->setActive(false);
    extraButton->setActive(true);
    lastExtraButon = extraButton;
    isShowingExtraButton = true;
}
