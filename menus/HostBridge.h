#pragma once
// The channel bridge as the menus reach it: the scene's `Constant`. Without one (a fixture, a
// scene opened on its own) the menus get the answers of its test mode: no host calls, channel
// "none", no reward panels, age 18, and a video rewarded at once.
#include <functional>
#include <string>

namespace bridge {
void openVideo(std::function<void()> call);
void changeState(int num);
void showTip(const std::string& s);
std::string getChannel();
bool getReward();
int getAge();
void clickYS();
void exit();
void moreGame();
}  // namespace bridge
