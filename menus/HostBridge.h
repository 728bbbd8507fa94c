#pragma once
// Calls to the host's channel services, one place until the channel bridge takes them.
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
