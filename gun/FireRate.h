#pragma once
// The fire-mode selector of a gun with a lever, on the parts root: a tap on the lever or the
// "Fire Mode Button" turns the lever one step, writes the new mode into the firing controller,
// names it on the button and halves the slider's travel while the gun is locked.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"
#include "engine/core/PerWorld.h"
#include "engine/math/Quat.h"

namespace sl {
class GameObject;
class SoundSource;
class Text;
class Transform;
}  // namespace sl

class Repertir;
class Shot;

class FireRate : public sl::Component {
  public:
    // Editor values.
    int numberOfPos = 0;  // 2 or 3 lever positions; any other value leaves the selector inert
    float pos1 = 90;      // lever angle of the gun's own mode (two) or of automatic (three)
    float pos2 = 0;       // of locked (two) or of semi-automatic (three)
    float pos3 = 0;       // of locked (three)

    static inline sl::PerWorld<FireRate*> instance;
    static inline sl::PerWorld<float> mhorizontalLimit;  // the slider's full travel

    int mode = 0;     // the lever's current mode
    int setMode = 3;  // the gun's own mode, restored when a two-position lever leaves locked
    bool isDisabled = false;  // the lever is turning
    sl::Quat rotateFrom, rotateTo;
    sl::SoundSource* sound = nullptr;
    sl::Text* fireModeText = nullptr;
    Repertir* slider = nullptr;
    Shot* shot = nullptr;
    sl::GameObject* rateOfFireGm = nullptr;
    std::string sceneName;

    void onCreate() override;
    void onSetup() override;
    void onFrame() override;
    void onDestroy() override;
    void describe(sl::Fields& f) override;

    void SetModeClick();
    // Names the firing controller's current mode on the button, or the lock of a folded stock
    // while `stockFolded` holds.
    void showMode(bool stockFolded = false);

  private:
    void SetMode();
    void turnLever(float degrees);
    sl::FrameTask RotateObject(sl::Transform* t, sl::Quat from, sl::Quat to, float time);
};
