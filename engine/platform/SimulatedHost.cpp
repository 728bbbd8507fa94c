#include "engine/platform/SimulatedHost.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Messages.h"
#include "engine/core/Time.h"

namespace sl {

HostValue SimulatedHost::call(std::string_view method, const std::vector<HostValue>& args) {
    HostValue result = RecordingHost::call(method, args);
    std::string first = args.empty() ? std::string() : asString(args[0]);
    if (method == "Vibrate") {
        int ms = args.empty() ? 0 : asInt(args[0]);
        Log::info("host: vibrate " + std::to_string(ms) + " ms");
        if (onVibrate) onVibrate(ms);
    } else if (method == "showTip" || method == "makeToast" || method == "alert") {
        Log::info("host: " + std::string(method) + " \"" + first + "\"");
    } else if (method == "openVideo") {
        Log::info("host: playing a rewarded video");
        rewardsDue_.push_back(Time::realTime() + rewardDelay);
    }
    return result;
}

void SimulatedHost::update() {
    double now = Time::realTime();
    auto due =
        std::partition(rewardsDue_.begin(), rewardsDue_.end(), [&](double t) { return t > now; });
    for (auto it = due; it != rewardsDue_.end(); ++it)
        Messages::send(rewardReceiver, "RewardSuccess");
    rewardsDue_.erase(due, rewardsDue_.end());
}

}  // namespace sl
