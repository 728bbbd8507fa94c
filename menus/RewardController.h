#pragma once
// Every change of play state goes through here: with reward panels in use and a panel named,
// the game's own panel shows (and reports the state when it closes); otherwise the state goes
// to the host at once. Kept across scene loads; the first controller stays, a later copy in a
// scene that is entered again removes itself.
#include <string>

#include "engine/core/Component.h"
#include "menus/PlayState.h"

class RewardCanvas;

class RewardController : public sl::Component {
  public:
    void describe(sl::Fields& f) override;
    void onCreate() override;
    void onSetup() override;
    void onDestroy() override;

    // `state` is a `PlayState` number. `dataKey` is not used.
    void ChangeThePanelState(int state, const std::string& rewardPanel = "",
                             const std::string& dataKey = "");

    // The state through the live controller, or straight to the host when there is none (a
    // scene opened directly, without the start-up chain).
    static void Report(PlayState state, const std::string& rewardPanel = "");
    // The gun selection, offering "FreeUnlockReward" while a video gun is still locked.
    static void ReportGunSelection();

    static RewardController* Instance();
    bool isPortrait = true;
    bool isShowAni = true;
    bool isDelayShows = true;
    bool isReward = false;
    RewardCanvas* currentCanvas = nullptr;
};
