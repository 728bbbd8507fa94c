#pragma once
#include <string>

#include "engine/core/Component.h"

class RewardCanvas;

// Every change of play state goes through here: with reward panels in use and a panel named,
// the game's own panel shows (and reports the state when it closes); otherwise the state goes
// to the host at once. Kept across scene loads; the first controller stays, a later copy in a
// scene that is entered again removes itself.
class RewardController : public sl::Component {
  public:
    void describe(sl::Fields& f) override;
    void onCreate() override;
    void onSetup() override;
    void onDestroy() override;

    // States: 1 main menu, 2 gun selection, 3 info panel, 4 gun handling, 5 options menu,
    // 6 build mode, 7 play-time reward due. `dataKey` is not used.
    void ChangeThePanelState(int state, const std::string& rewardPanel = "",
                             const std::string& dataKey = "");

    // The state through the live controller, or straight to the host when there is none (a
    // scene opened directly, without the start-up chain).
    static void Report(int state, const std::string& rewardPanel = "");

    static inline RewardController* Instance = nullptr;
    bool isPortrait = true;
    bool isShowAni = true;
    bool isDelayShows = true;
    bool isReward = false;
    RewardCanvas* currentCanvas = nullptr;
};
