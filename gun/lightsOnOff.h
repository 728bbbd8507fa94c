#pragma once
// The tappable switch of a light on the gun: a tap turns the light on or off, showing or hiding
// its glow, and either shows or hides a switch object with a click or slides the switch.
// Does nothing in the scene of build index 0.
#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"
#include "engine/math/Vec.h"

namespace sl {
class GameObject;
class SoundSource;
class Transform;
}  // namespace sl

class Shot;

class lightsOnOff : public sl::Component {
  public:
    bool isOn = false;  // the light is on
    // Editor values.
    sl::GameObject* button = nullptr;    // the switch part shown, hidden or moved
    sl::GameObject* imgLight = nullptr;  // the light's glow
    bool inverseButton = false;
    bool translate = false;  // the switch slides instead of being shown or hidden
    sl::Vec3 EndPosT;        // the switch's local position when on
    sl::Vec3 startPosT;      // ... when off, taken at setup
    sl::SoundSource* sound = nullptr;
    bool disableM = false;  // taps are locked out
    Shot* shot = nullptr;

    void onCreate() override;
    void onSetup() override;
    void onFrame() override;
    void describe(sl::Fields& f) override;

  private:
    void TurnLight();
    sl::FrameTask DisableClick(float time);
    sl::FrameTask Translate(sl::Transform* t, sl::Vec3 from, sl::Vec3 to, float time);
    bool asleep = false;  // in the scene of build index 0
};
