#pragma once
// A tappable part of a gun such as the stock: each tap steps it to its next position. A sliding
// part moves through three positions, a turning part between two angles with a closing and an
// opening sound, and a sprite stock toggles the state machine's bool "kundak" (which, with
// `affectFireing`, locks the gun and shortens the automatic slide cycle).
#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"
#include "engine/core/PerWorld.h"
#include "engine/math/Quat.h"
#include "gun/Reload.h"

namespace sl {
class GameObject;
class SoundSource;
class StateMachine;
class Transform;
}  // namespace sl

class Repertir;
class Shot;

class KunMove : public sl::Component {
  public:
    // The extra part animation of the magazine change, with the sprite stock's two fields.
    struct Type : Reload::Typez {
        bool isSprite = false;  // a tap only runs the part animation, toggling "kundak"
        sl::StateMachine* kunAnimator = nullptr;  // the state machine on the component's object
        void describe(sl::Fields& f);
    };
    struct ItemRotaionValues {
        float startRotZ = 0, endRotZ = 0;  // the two angles of a turning part
        sl::Quat StartRot, EndRot;
        bool affectFireing = false;  // the sprite stock's "kundak" state locks the gun
        void describe(sl::Fields& f);
    };

    // Editor values.
    sl::GameObject* item1 = nullptr;  // the part that is moved or turned
    sl::Vec3 startPos1, middlePos, endPos1;
    bool isOn1 = false;  // make the first step at setup
    bool isRotationType = false;
    Type setttings;
    ItemRotaionValues rotation;

    static inline sl::PerWorld<float>
        mhorizontalLimit;  // the slider's full travel, shared by every KunMove

    void onSetup() override;
    void onFrame() override;
    void describe(sl::Fields& f) override;

    int position() const { return isRotationType ? currentPosRotate : currentPosMove; }
    bool tapsLocked() const { return disableM; }

  private:
    void stepToNextPosition(bool withSound);
    sl::FrameTask Animate();
    void stepSpriteStock();
    sl::FrameTask DisableClick();
    sl::FrameTask MoveObject(sl::Transform* t, sl::Vec3 from, sl::Vec3 to, float time);
    sl::FrameTask Rotate(sl::Transform* t, sl::Quat from, sl::Quat to, float time);

    Shot* shot = nullptr;
    Repertir* repertir = nullptr;
    sl::SoundSource* kundakOpenAudio = nullptr;
    sl::SoundSource* kundakCloseAudio = nullptr;
    int currentPosMove = 0;
    int currentPosRotate = 0;
    bool disableM = false;
    sl::Quat rotateFrom, rotateTo;
    int lastModeOfFire = 0;
};
