/*
 * Gives scene controls and other components an object through which to reach SocialPlugin's static
 * calls. describe offers the methods as named operations, and the methods pass their arguments
 * straight on or supply fixed ones. Only openShareIntent depends on another component: it needs a
 * live MainActivity for the package id. Other code finds the wrapper through instance, which is
 * null while none is registered, so it has to be tested before use.
 */
#include "bridges/AndroidPlugins.h"

#include "bridges/MainActivity.h"
#include "bridges/SocialPlugin.h"
#include "engine/content/Registry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

SL_COMPONENT(AndroidPlugins);

namespace {
// The package id is appended directly, so this has to end in "id=": a packageName of
// com.example.app gives a link ending in id=com.example.app.
constexpr const char* kStorePage = "https://play.google.com/store/apps/details?id=";
}

void AndroidPlugins::describe(sl::Fields& f) {
    f.op("callShareOnFacebook", [this](const std::string& id) { callShareOnFacebook(id); });
    f.op("callShareOnTwitter", [this](const std::string& id) { callShareOnTwitter(id); });
    f.op("makeToast", [this](const std::string& s) { makeToast(s); });
    f.op("callShareOnGooglePlus", [this](const std::string& id) { callShareOnGooglePlus(id); });
    f.op("alert", [this] { alert(); });
    f.op("Vibrate", [this] { Vibrate(); });
    f.op("openShareIntent", [this] { openShareIntent(); });
}

void AndroidPlugins::onCreate() {
    instance = this;
}

void AndroidPlugins::onDestroy() {
    // When a newer component has already taken over instance, the older one's end must not clear
    // it.
    if (instance == this) instance = nullptr;
}

void AndroidPlugins::callShareOnFacebook(const std::string& fbId) {
    SocialPlugin::callShareOnFacebook(fbId);
}

void AndroidPlugins::callShareOnTwitter(const std::string& twId) {
    SocialPlugin::callShareOnTwitter(twId);
}

void AndroidPlugins::makeToast(const std::string& str) {
    SocialPlugin::makeToast(str);
}

void AndroidPlugins::callShareOnGooglePlus(const std::string& gpId) {
    SocialPlugin::callShareOnGooglePlus(gpId);
}

void AndroidPlugins::alert() {
    SocialPlugin::alert("Are you sure you want to quit?");
}

void AndroidPlugins::Vibrate() {
    SocialPlugin::Vibrate(50);
}

// Without a MainActivity there is no package id, and a link to nothing is not shared.
void AndroidPlugins::openShareIntent() {
    if (!MainActivity::instance) {
        sl::Log::error(gameObject().path() +
                       ": AndroidPlugins.openShareIntent: no MainActivity names the package");
        return;
    }
    SocialPlugin::openShareIntent(
        std::string(" Get  ") + kStorePage + MainActivity::instance->packageName, "Tarnwick");
}
