#pragma once
// Wires the gun scene's on-screen controls to the gun components that serve them when the
// scene starts, and carries the Back action that leaves the gun scene.
#include <string>

#include "engine/core/Component.h"

namespace sl {
class Button;
class Slider;
class Toggle;
}  // namespace sl

class CameraZoom;
class FireRate;
class MenuScript;
class Reload;
class Shot;

class SetUpButtonsCS : public sl::Component {
  public:
    void onSetup() override;
    // Escape is the phone's back key: it closes the options menu when open, else it presses Back.
    void onFrame() override;
    void describe(sl::Fields& f) override;

    void Back();

  private:
    bool findControls();
    void wire();

    bool leaving = false;
    sl::Button* buttonFire = nullptr;
    sl::Button* buttonReload = nullptr;
    sl::Button* buttonRateFire = nullptr;
    sl::Button* buttonZoom = nullptr;
    sl::Button* buttonClose = nullptr;
    sl::Button* bOptions = nullptr;
    sl::Button* buttonBack = nullptr;
    sl::Button* buttonBuild = nullptr;
    sl::Button* buttonBuildFinish = nullptr;
    sl::Toggle* buttonAmmo = nullptr;
    sl::Toggle* buttonSmokeEffect = nullptr;
    sl::Toggle* buttonVibration = nullptr;
    sl::Slider* buttonSlowMotion = nullptr;
    Shot* shot = nullptr;
    Reload* reload = nullptr;
    FireRate* rateOfFire = nullptr;
    CameraZoom* cameraZoom = nullptr;
    MenuScript* menuScript = nullptr;
    sl::Component* buildController = nullptr;  // the build mode, when the scene has one
    std::string sceneName;
};
