#pragma once
// The game's one way to the host: gun, builder and menus call these, never the channel bridge
// itself. They go to the scene's `Constant` and `AdsManager`; without a `Constant` (a fixture,
// a scene opened on its own) the answers are those of its test mode: no host calls, channel
// "none", no reward panels, age 18, and a video rewarded at once.
#include <functional>
#include <string>

namespace host {
void openVideo(std::function<void()> call);
// The host's answer that the video was watched: the call given to openVideo runs.
void rewardSuccess();
void changeState(int num);
void showTip(const std::string& s);
std::string getChannel();
bool getReward();
int getAge();
void clickYS();
void exit();
void moreGame();
// The host's tap notice.
void wuchu();
// The build-finished advertisement, when the ads are in the scene.
void ShowOnBuildFinish();
}  // namespace host
