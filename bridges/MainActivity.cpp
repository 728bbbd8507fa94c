/*
 * Opens store pages, passes share and quit requests to AndroidPlugins, and restores a scroll
 * position from the preferences at setup. The position is written back only when SaveScroll runs;
 * onDestroy does not save it.
 */
#include "bridges/MainActivity.h"

#include "bridges/AndroidPlugins.h"
#include "engine/content/Registry.h"
#include "engine/core/Fields.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/store/Preferences.h"
#include "engine/ui/Scrollbar.h"

SL_COMPONENT(MainActivity);

void MainActivity::describe(sl::Fields& f) {
    f.field("scrollBar", scrollBar);
    f.field("DeveloperName", DeveloperName);
    f.field("packageName", packageName);
    f.op("RateApp", [this] { RateApp(); });
    f.op("ShareApp", [this] { ShareApp(); });
    f.op("MoreApps", [this] { MoreApps(); });
    f.op("SaveScroll", [this] { SaveScroll(); });
    f.op("OnBackPressed", [this] { OnBackPressed(); });
}

void MainActivity::onCreate() {
    instance = this;
}

// Clears the pointer only if it still names this object, so destroying an older one does not drop
// a newer one's registration.
void MainActivity::onDestroy() {
    if (instance == this) instance = nullptr;
}

// The scroll bar starts at 0 when nothing is stored. DeveloperName is overwritten here, so a value
// it held before setup does not survive.
void MainActivity::onSetup() {
    if (scrollBar) scrollBar->setValue(sl::Engine::current().preferences().getFloat("scroll", 0));
    DeveloperName = "Olverad";
}

void MainActivity::SaveScroll() {
    if (scrollBar) sl::Engine::current().preferences().setFloat("scroll", scrollBar->value());
}

void MainActivity::onFrame() {
    if (sl::Input::keyDown(sl::Key::Escape)) OnBackPressed();
}

void MainActivity::RateApp() {
    sl::Application::openURL("market://details?id=" + packageName);
}

void MainActivity::ShareApp() {
    if (AndroidPlugins::instance) AndroidPlugins::instance->openShareIntent();
}

void MainActivity::MoreApps() {
    sl::Application::openURL("market://search?q=pub:" + DeveloperName);
}

void MainActivity::OnBackPressed() {
    if (AndroidPlugins::instance) AndroidPlugins::instance->alert();
}
