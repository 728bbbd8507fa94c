#pragma once
// The magazine change of a magazine-fed gun, on the parts root: the magazine drops out and a
// full one goes in, with sounds, the magazine's clips, a small tilt of the gun, an optional
// extra part animation, the refill of the round count and, with automatic reloading, the
// automatic cycle of the action at its end.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"
#include "engine/core/PerWorld.h"
#include "engine/math/Quat.h"

namespace sl {
class Button;
class ClipPlayer;
class GameObject;
class SoundSource;
class StateMachine;
class Transform;
}  // namespace sl

class Repertir;
class Shot;

class Reload : public sl::Component {
  public:
    // An extra part animation run with each change: a part turned out and back, the magazine
    // button pressed in and out, a part rescaled, a sprite blinking.
    struct Typez {
        sl::GameObject* gm = nullptr;  // the part that is turned, scaled or blinked
        bool rotate = false;
        float animationValue = 0;  // the part turns to -animationValue degrees about z
        bool translate = false;
        sl::Vec3 EndPosT;    // the magazine button's local position when pressed
        sl::Vec3 startPosT;  // its rest position, taken at setup
        bool scale = false;
        float scaleValue = 1;  // the alternative x and y scale
        bool OnOff = false;
        bool onOffValue = false;
        bool InverseOnOff = false;
        void describe(sl::Fields& f);
        // Runs the animation as tasks of `owner`: the turn (from `rotateFrom`, which keeps
        // where the last turn ended), the press of `pressed`, the rescale, then `beforeBlink`
        // and a blink of `blinkTime` seconds.
        sl::FrameTask play(sl::Component& owner, sl::Transform* pressed, float blinkTime,
                           sl::Quat& rotateFrom, sl::Quat& rotateTo,
                           std::function<void()> beforeBlink = {});
        // The timed turn of a world rotation and the timed move of a local position.
        static sl::FrameTask turn(sl::Transform* t, sl::Quat from, sl::Quat to, float time);
        static sl::FrameTask move(sl::Transform* t, sl::Vec3 from, sl::Vec3 to, float time);
    };

    static inline sl::PerWorld<Reload*> instance;

    Typez setttings;
    float dodatnaRotacija = 1.5f;  // tilt of the gun while the magazine goes in, degrees
    bool isReloading = false;
    std::string imePuske;  // the scene name: prefix of the clip names
    sl::ClipPlayer* anim = nullptr;
    sl::SoundSource* MagSoundOut = nullptr;
    sl::SoundSource* MagSoundIn = nullptr;
    sl::GameObject* magBullet = nullptr;
    Shot* shot = nullptr;
    Repertir* repertir = nullptr;
    sl::GameObject* dugme = nullptr;  // the magazine button
    sl::GameObject* pivotGm = nullptr;
    sl::Quat UpEndRotation;
    sl::Quat rotateFrom;
    sl::Quat rotateTo;
    sl::StateMachine* reloadAnimatior = nullptr;
    sl::Button* fireButton = nullptr;

    void onSetup() override;
    void onFrame() override;
    void onDestroy() override;
    void describe(sl::Fields& f) override;

    void magazineClick();
    void FinalReload();
    void DisableTouch(bool setBool);
    void CheckForCount();
    void SetActive();
    void PlaySoundOut();
    void PlaySoundIn();

    sl::FrameTask FinalReloadCor();
    // The same magazine out, or back in, each by itself: the double feed's clearing. The
    // rounds it holds stay as they are.
    sl::FrameTask MagazineOutCor();
    sl::FrameTask MagazineInCor();
    sl::FrameTask SettingsAnim();
    sl::FrameTask RotateObject(sl::Transform* t, sl::Quat from, sl::Quat to, float time);

  private:
    void changeMagazine();
    void turnPivot(sl::Quat to, float time);
    sl::GameObject* magazine = nullptr;
};
