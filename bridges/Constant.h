#pragma once
// The channel-service bridge to the phone's host activity: the channel, the reward switch and
// the age rating, rewarded videos, play states, tap notices, notices, the privacy policy, more
// games and exit. In test mode it calls nothing and gives fixed answers; off the phone it
// answers from its fields.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/PerWorld.h"
#include "engine/ui/UiEvent.h"

namespace sl {
class HostActivity;
}

class Constant : public sl::Component {
  public:
    static inline sl::PerWorld<Constant*> instance;

    bool isTest = true;
    int nStatus = 0;
    bool bAdProj = true;
    bool bReward = true;
    std::string sChannel = "xiaomi";
    int nAge = 8;
    // The callback of the pending rewarded video; raised by RewardNode on the host's answer.
    sl::UiEvent<> rewardEvent;

    void onCreate() override;
    void onDestroy() override;
    void describe(sl::Fields& f) override;

    int getStatus();
    bool getAdProj();
    bool getReward();
    std::string getChannel();
    int getAge();
    void exit();
    void moreGame();
    void clickYS();
    void changeState(int num);
    void showTip(const std::string& s);
    void wuchu();
    // Asks for a rewarded video; `call` runs on its success. Only the latest request is
    // rewarded. In test mode or off the phone `call` runs before this returns.
    void openVideo(std::function<void()> call);

    // The host activity, asked for afresh on each call; null off the phone.
    static sl::HostActivity* getAndroidJo();
    // Calls the host method `name` with no arguments, whatever the mode.
    void androidJni(const std::string& name);

  private:
    // Outside test mode and on the phone: the only case that reaches the host.
    bool reachesHost() const;
};
