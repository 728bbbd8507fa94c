#pragma once
// The desktop's stand-in for the phone's host activity, made visible: it records every call
// like the tests' host and answers the queries from its configured answers; notices become
// toasts, "openVideo" plays a rewarded "video" with a countdown and then sends "RewardSuccess"
// to the receiver object (its close button cancels it with no reward), "alert" asks the quit
// question, "clickYS" shows the privacy notice, and the calls that would open another app on a
// phone (more games, sharing, store links) say so in a toast. Its screens take the pointer
// while they show; a vibration is whatever the program makes of it (a screen shake).
#include <deque>
#include <functional>
#include <string>

#include "engine/core/ObjectId.h"
#include "engine/platform/HostActivity.h"

namespace sl {

class GameObject;
class Text;

class SimulatedHost : public RecordingHost {
  public:
    HostValue call(std::string_view method, const std::vector<HostValue>& args) override;
    void update() override;
    bool offerLink(const std::string& url) override;

    // What shows now: "video", "toast", "question" or "notice".
    bool showing(std::string_view what) const;

    std::function<void(int milliseconds)> onVibrate;
    std::string rewardReceiver = "RewardNode";
    double videoSeconds = 3;  // real time the video plays
    double toastSeconds = 2;

  private:
    void playVideo();
    void closeVideo();
    void ask(const std::string& question);
    void showPrivacyNotice();
    void toast(std::string text);

    ObjectId video_;
    Text* countdown_ = nullptr;
    double videoEnds_ = 0;
    ObjectId question_;
    ObjectId notice_;
    ObjectId toast_;
    double toastEnds_ = 0;
    std::deque<std::string> toasts_;  // waiting for the one on screen to go
};

}  // namespace sl
