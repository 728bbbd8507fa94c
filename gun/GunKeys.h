#pragma once
// The gun screen's keys and game-controller buttons. Each does what the player's pointer would:
// the on-screen controls are tapped where a tap would reach them (so a panel over them, a modal
// screen or a hidden control stops a key as it stops a finger), and the hand-worked parts are
// dragged by a pointer gesture on the gun itself (so the busy flags and the build-mode gate of
// the action apply unchanged).
//
//   Space, right trigger     hold the trigger (as a held fire button)
//   R, X                     reload: the reload button; the revolver's cylinder (open, then fill)
//   E, Y                     work the action: rack the slide or bolt, pump, cock the hammer
//   F, left shoulder         the fire-mode lever
//   Z, right shoulder        zoom
//   B, Back                  build mode (its FINISH while it shows)
//   O, Start                 the options menu (its close button while it shows)
//   C, left stick click      the cutaway view (its button, which a tap reaches only while shown)
#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"
#include "engine/math/Vec.h"

namespace sl {
class EventTrigger;
class GameObject;
}  // namespace sl

class Shot;

class GunKeys : public sl::Component {
  public:
    // The right trigger pulled in past this fires.
    static constexpr float kTriggerPull = 0.5f;

    void onSetup() override;
    void onFrame() override;
    void onDisable() override;
    void describe(sl::Fields& f) override;

  private:
    void holdTrigger(bool held);
    // The first of the named controls a tap reaches, tapped.
    bool tapControl(std::initializer_list<const char*> names);
    void reload();
    void workAction();
    sl::FrameTask gesture(sl::GameObject* part, sl::Vec3 worldTravel, int frames);
    sl::FrameTask pump(sl::GameObject* part, float openSeconds);

    Shot* shot = nullptr;
    sl::EventTrigger* fireTrigger = nullptr;
    bool triggerHeld = false;
    bool gesturing = false;  // a gesture of the keys is under way: the next waits for it
};
