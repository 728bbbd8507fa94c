/*
 * Forwards free-function calls to the scene's Constant, looked up again on each call, and the
 * build-finish call to AdsManager. Without a Constant, the calls that return nothing are dropped,
 * except openVideo, and the getters return fixed answers.
 */
#include "bridges/Host.h"

#include "bridges/AdsManager.h"
#include "bridges/Constant.h"

namespace host {
namespace {
Constant* constant() {
    return Constant::instance;
}
}  // namespace

// Without a Constant the call runs here, before this returns, so it must not be empty: invoking an
// empty std::function throws.
void openVideo(std::function<void()> call) {
    if (Constant* c = constant())
        c->openVideo(std::move(call));
    else
        call();
}
void rewardSuccess() {
    if (Constant* c = constant()) c->rewardEvent.invoke();
}
void changeState(int num) {
    if (Constant* c = constant()) c->changeState(num);
}
void showTip(const std::string& s) {
    if (Constant* c = constant()) c->showTip(s);
}
std::string getChannel() {
    Constant* c = constant();
    return c ? c->getChannel() : "none";
}
bool getReward() {
    Constant* c = constant();
    return c && c->getReward();
}
int getAge() {
    Constant* c = constant();
    return c ? c->getAge() : 18;
}
void clickYS() {
    if (Constant* c = constant()) c->clickYS();
}
void exit() {
    if (Constant* c = constant()) c->exit();
}
void moreGame() {
    if (Constant* c = constant()) c->moreGame();
}
void wuchu() {
    if (Constant* c = constant()) c->wuchu();
}
void ShowOnBuildFinish() {
    if (AdsManager::instance()) AdsManager::instance()->ShowOnBuildFinish();
}
}  // namespace host
