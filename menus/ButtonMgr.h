#pragma once
// A publisher button of the main menu: its kind decides, by the host's channel, whether it
// shows; it also carries the menu's click handlers, the start button's among them.
#include "engine/core/Component.h"

class ButtonMgr : public sl::Component {
  public:
    enum BTN { REWARD = 0, MOREGAME = 2, YINSI = 3, KEFU = 4, EXIT = 5, AGE = 6, LANG = 7 };

    void describe(sl::Fields& f) override;
    void onSetup() override;

    void exit();
    void clickYS();
    void more();
    void changeLang();
    void clickReward();
    void StartGame();

    int name = EXIT;  // a BTN value, as stored in the scenes

  private:
    bool shown();
    void showAge();
};
