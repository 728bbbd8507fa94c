/*
 * Passes the game's requests to the Android host activity and keeps the host's last answers in
 * fields. Test mode comes first: getters return fixed values and the host is left alone, with exit
 * quitting the application itself. Otherwise a call goes to the host only when onAndroid() holds;
 * in the editor or without a host, getters return the held fields and requests do nothing beyond
 * logging. openVideo differs, as it fires rewardEvent itself whenever the host is not reached.
 */
#include "bridges/Constant.h"

#include <charconv>

#include "engine/content/Registry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/HostActivity.h"
#include "engine/runtime/Engine.h"

SL_COMPONENT(Constant);

namespace {
// The host's own separator: a full-width colon.
constexpr const char* kColon = "\xEF\xBC\x9A";

std::string text(bool b) {
    return b ? "true" : "false";
}

// The phone: a host attached, outside the editor.
bool onAndroid() {
    // This has to be checked before getAndroidJo()->call, because the callers use that pointer
    // without testing it.
    return sl::Application::hostAttached() && !sl::Application::isEditor();
}
}  // namespace

void Constant::describe(sl::Fields& f) {
    f.field("isTest", isTest);
    f.field("nStatus", nStatus);
    f.field("bAdProj", bAdProj);
    f.field("bReward", bReward);
    f.field("sChannel", sChannel);
    f.field("nAge", nAge);
    f.op("exit", [this] { exit(); });
    f.op("moreGame", [this] { moreGame(); });
    f.op("clickYS", [this] { clickYS(); });
    f.op("wuchu", [this] { wuchu(); });
    f.op("showTip", [this](const std::string& s) { showTip(s); });
    f.op("changeState", [this](const std::string& arg) {
        int num = 0;
        // The whole text must be a number: "12" passes, while "12x" stops early at the x, and an
        // empty text, a leading space or plus sign, or a value too large for int is refused too.
        auto [end, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), num);
        if (ec != std::errc() || end != arg.data() + arg.size()) {
            sl::Log::error(gameObject().path() + ": Constant.changeState takes an integer, not \"" +
                           arg + "\"");
            return;
        }
        changeState(num);
    });
}

void Constant::onCreate() {
    sl::Log::info("Constant Start");
    // Test mode only switches isTest on; a true set in the scene's data stays when the application
    // is not in test mode.
    if (sl::Application::testMode()) isTest = true;
    // The first component created keeps the place, and later ones leave it alone.
    if (!instance) instance = this;
}

void Constant::onDestroy() {
    if (instance == this) instance = nullptr;
}

bool Constant::reachesHost() const {
    return !isTest && onAndroid();
}

sl::HostActivity* Constant::getAndroidJo() {
    return sl::Engine::current().host();
}

void Constant::androidJni(const std::string& name) {
    // Only the presence of a host is checked here, neither isTest nor the editor.
    if (sl::HostActivity* jo = getAndroidJo()) jo->call(name, {});
}

// A host answer of the wrong kind keeps the value held before.
int Constant::getStatus() {
    // Logged before the host is asked, so the line shows the answer held from last time, even in
    // test mode.
    sl::Log::info("getStatus" + std::to_string(nStatus));
    if (isTest) return 0;
    if (onAndroid())
        nStatus = sl::HostActivity::asInt(getAndroidJo()->call("getStatus", {}), nStatus);
    // In the editor or without a host this is the field as the scene or the last answer left it.
    return nStatus;
}

bool Constant::getAdProj() {
    sl::Log::info("getAdProj" + text(bAdProj));
    if (isTest) return false;
    if (onAndroid())
        bAdProj = sl::HostActivity::asBool(getAndroidJo()->call("getAdProj", {}), bAdProj);
    return bAdProj;
}

bool Constant::getReward() {
    sl::Log::info(std::string("getReward") + kColon + text(bReward));
    if (isTest) return false;
    if (onAndroid())
        bReward = sl::HostActivity::asBool(getAndroidJo()->call("getReward", {}), bReward);
    return bReward;
}

std::string Constant::getChannel() {
    sl::Log::info(std::string("getChannel") + kColon + sChannel);
    if (isTest) return "none";
    if (onAndroid())
        sChannel = sl::HostActivity::asString(getAndroidJo()->call("getChannel", {}), sChannel);
    return sChannel;
}

int Constant::getAge() {
    sl::Log::info(std::string("getAge") + kColon + std::to_string(nAge));
    if (isTest) return 18;
    if (onAndroid()) nAge = sl::HostActivity::asInt(getAndroidJo()->call("getAge", {}), nAge);
    return nAge;
}

void Constant::exit() {
    sl::Log::info("exit");
    // Test mode ends the application directly; on the phone the host is asked to do it, and
    // elsewhere nothing happens.
    if (isTest)
        sl::Application::quit();
    else if (onAndroid())
        getAndroidJo()->call("exit", {});
}

void Constant::moreGame() {
    sl::Log::info("moreGame");
    if (reachesHost()) getAndroidJo()->call("moreGame", {});
}

void Constant::clickYS() {
    if (isTest) return;
    sl::Log::info("clickYS");
    if (onAndroid()) getAndroidJo()->call("clickYS", {});
}

void Constant::changeState(int num) {
    sl::Log::info("changeState" + std::to_string(num));
    if (reachesHost()) getAndroidJo()->call("changeState", {num});
}

void Constant::showTip(const std::string& s) {
    if (isTest) return;
    // Written after the test check, so test mode leaves no line, unlike moreGame and changeState,
    // which log first.
    sl::Log::info(std::string("showTip") + kColon + s);
    if (onAndroid()) getAndroidJo()->call("showTip", {s});
}

void Constant::wuchu() {
    if (isTest) return;
    sl::Log::info("wuchu");
    if (onAndroid()) getAndroidJo()->call("wuchu", {});
}

void Constant::openVideo(std::function<void()> call) {
    sl::Log::info("openVideo");
    // Drops the listener of an earlier request, so one reward does not also pay a previous caller.
    // This happens even when call is empty.
    rewardEvent.removeAllListeners();
    if (call) rewardEvent.addListener(std::move(call));
    // On the phone the event is not fired here, and call stays registered on it. In test mode, in
    // the editor or without a host there is no video to wait for, so the reward is given at once.
    if (reachesHost())
        getAndroidJo()->call("openVideo", {});
    else
        rewardEvent.invoke();
}
