/*
 * Turns each static operation into a method call by name on the host activity, with the arguments
 * packed in order as host values. The operations all go through callHost, which fetches the
 * activity from the current engine and does nothing when it is null. The host finds its methods by
 * these strings, and they need not match the C++ names: callShareOnGooglePlus calls
 * "shareOnGplus".
 */
#include "bridges/SocialPlugin.h"

#include "engine/content/Registry.h"
#include "engine/platform/HostActivity.h"
#include "engine/runtime/Engine.h"

SL_COMPONENT(SocialPlugin);

namespace {
void callHost(std::string_view method, const std::vector<sl::HostValue>& args) {
    if (sl::HostActivity* host = SocialPlugin::jo()) host->call(method, args);
}
}  // namespace

sl::Engine& SocialPlugin::jc() {
    return sl::Engine::current();
}

sl::HostActivity* SocialPlugin::jo() {
    return jc().host();
}

void SocialPlugin::callShareOnFacebook(const std::string& fbId) {
    callHost("shareOnFacebook", {fbId});
}

void SocialPlugin::callShareOnTwitter(const std::string& twID) {
    callHost("shareOnTwitter", {twID, std::string("Android my app")});
}

void SocialPlugin::makeToast(const std::string& toast) {
    callHost("makeToast", {toast});
}

void SocialPlugin::alert(const std::string& message) {
    callHost("alert", {message});
}

void SocialPlugin::openShareIntent(const std::string& message, const std::string& extraSub) {
    callHost("openShareIntent", {message, extraSub});
}

void SocialPlugin::Vibrate(int time) {
    callHost("Vibrate", {time});
}

void SocialPlugin::callShareOnGooglePlus(const std::string& gpId) {
    callHost("shareOnGplus", {gpId});
}
