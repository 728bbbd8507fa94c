/*
 * Passes the menus' requests to the current engine's host by method name and turns its answers
 * into plain values. With no host, a call gives an empty value, and each question supplies its own
 * fallback.
 */
#include "menus/HostBridge.h"

#include "bridges/Constant.h"

#include "engine/core/Log.h"
#include "engine/platform/HostActivity.h"
#include "engine/runtime/Engine.h"

namespace bridge {
namespace {
sl::HostValue call(const char* method, std::vector<sl::HostValue> args = {}) {
    sl::HostActivity* host = sl::Engine::current().host();
    return host ? host->call(method, args) : sl::HostValue{};
}
}  // namespace

void openVideo(std::function<void()> f) {
    if (Constant::instance) return Constant::instance->openVideo(std::move(f));
    sl::Log::info("openVideo");
    // Runs before openVideo returns, so callers must finish their own preparation first; an empty
    // function would throw here.
    f();
}
void changeState(int num) {
    call("changeState", {num});
}
void showTip(const std::string& s) {
    call("showTip", {s});
}
std::string getChannel() {
    return sl::HostActivity::asString(call("getChannel"), "none");
}
bool getReward() {
    return sl::HostActivity::asBool(call("getReward"), false);
}
int getAge() {
    return sl::HostActivity::asInt(call("getAge"), 18);
}
void clickYS() {
    call("clickYS");
}
void exit() {
    call("exit");
}
void moreGame() {
    call("moreGame");
}
}  // namespace bridge
