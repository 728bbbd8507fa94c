#pragma once
// One canvas of reward panels with a backdrop ("RewardPanel") behind whichever panel shows.
// The panel buttons name their panel: {"call": "OnCloseBtnClick", "arg": "FreeGoldReward"}.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace sl {
class GameObject;
class FrameTask;
}  // namespace sl
class RewardPanel;

class RewardCanvas : public sl::Component {
  public:
    void describe(sl::Fields& f) override;
    void onSetup() override;
    // The back key answers the panel that shows: it closes it once its close button shows, and
    // is taken either way, so nothing behind the panel acts on it.
    void onFrame() override;

    void ShowThisRewardPanel(const std::string& rewardPanel);
    void OnCloseBtnClick(RewardPanel& panel);
    void OnGetRewardBtnClick(RewardPanel& panel);
    void OnDoubleRewardBtnClick(RewardPanel& panel);

    std::vector<sl::GameObject*> rewardPanels;
    sl::GameObject* rewardPanel = nullptr;

  private:
    sl::FrameTask open(sl::GameObject& panel);
    RewardPanel* panelNamed(const std::string& name) const;
    // Runs `grant` for the panel named `name` when its video is watched, if the canvas and the
    // panel are still there by then.
    void afterVideo(const std::string& name, void (RewardCanvas::*grant)(RewardPanel&));
    void grantReward(RewardPanel& panel);
    void grantDouble(RewardPanel& panel);
    static void tryGun(RewardPanel& panel);  // loads the panel's gun scene
};
