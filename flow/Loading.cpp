/*
 * Setup hides the progress display, and Escape starts a task that shows it, begins the
 * asynchronous load and refreshes the display once a frame until the load is done. `loadProgress`
 * carries the figure from the task to showProgress.
 */
#include "flow/Loading.h"

#include "engine/content/Registry.h"
#include "engine/core/Fields.h"
#include "engine/core/FrameTask.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"

SL_COMPONENT(Loading);

void Loading::describe(sl::Fields& f) {
    f.field("levelToLoad", levelToLoad);
    f.field("background", background);
    f.field("text", text);
    f.field("progressBar", progressBar);
    f.field("loadProgress", loadProgress);
}

void Loading::onSetup() {
    if (!require(background, "its background") || !require(text, "its text label") ||
        !require(progressBar, "its progress bar"))
        return;
    background->setActive(false);
    text->setEnabled(false);
    progressBar->gameObject().setActive(false);
}

void Loading::onFrame() {
    if (sl::Input::keyDown(sl::Key::Escape)) startTask(display(levelToLoad));
}

void Loading::showProgress() {
    text->text = "Loading " + std::to_string(loadProgress) + "%";
    // The percentage doubles as the bar's width: 45 gives "Loading 45%" and a sizeDelta.x of 45.
    progressBar->sizeDelta.x = static_cast<float>(loadProgress);
}

// `scene` is taken by value so the coroutine owns its copy across suspensions.
sl::FrameTask Loading::display(std::string scene) {
    background->setActive(true);
    text->setEnabled(true);
    progressBar->gameObject().setActive(true);
    showProgress();
    auto load = sl::SceneManager::loadAsync(scene);
    while (load && !load->isDone()) {
        // The cast drops the fraction, so 0.376 shows as 37.
        loadProgress = static_cast<int>(load->progress() * 100);
        showProgress();
        co_await sl::nextFrame();
    }
}
