#pragma once
// The desktop's stand-in for the phone's host activity: it records every call like the tests'
// host, answers the queries with configured values, shows notices in the log, turns "Vibrate"
// into whatever the program does for it (a screen shake), and answers "openVideo" with a
// "RewardSuccess" message to a named object after a short, real-time delay.
#include <functional>
#include <string>

#include "engine/platform/HostActivity.h"

namespace sl {

class SimulatedHost : public RecordingHost {
  public:
    HostValue call(std::string_view method, const std::vector<HostValue>& args) override;
    // Sends the rewards that are due; the program calls it once a frame.
    void update();

    std::function<void(int milliseconds)> onVibrate;
    std::string rewardReceiver = "RewardNode";
    double rewardDelay = 2.0;  // seconds the "video" plays

  private:
    std::vector<double> rewardsDue_;
};

}  // namespace sl
