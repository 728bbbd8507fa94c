#pragma once
// The gun's hand-worked action: the slide, bolt or charging handle the player drags back and
// lets run home, with ejection, chambering, the gun's tilt and readiness; the next round rising
// after a shot; the automatic cycle after a magazine change; the pistol and revolver hammer and
// the shotgun pump. One per gun scene, on the parts root.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/FrameTask.h"
#include "engine/core/PerWorld.h"
#include "engine/math/Quat.h"

namespace sl {
class Button;
class GameObject;
class ParticleEmitter;
class SoundSource;
class StateMachine;
class Transform;
}  // namespace sl

class Shot;

class Repertir : public sl::Component {
  public:
    struct Ar15r {
        sl::StateMachine* coverAnimator = nullptr;  // the dust cover, bool "cover open"
        void describe(sl::Fields& f);
    };

    // Editor values.
    float horizontalLimitSet = 1.8f;  // travel from rest to rear, slider local x units
    float bulletInValue = 0.3f;       // how far below its place a chambered round starts
    float HammerRotation = 30;        // cocked hammer angle, degrees about z
    float kadDaIzbaciUbaci = 0.5f;    // margin between the rear and the eject point
    bool noUse = false;
    Ar15r ar15;
    // Scene events run when the revolver hammer snaps cocked (the scene advances its cylinder).
    sl::CallList onHammerCocked;

    // One value for the running scene.
    static inline sl::PerWorld<Repertir*> instance;
    static inline sl::PerWorld<float>
        horizontalLimit;  // travel of the auto-rack and the pump; others shorten it
    static inline sl::PerWorld<float>
        horizontalLimitDefault;  // the rear position is local x = -horizontalLimitDefault
    static inline sl::PerWorld<float> scrollDeltaX;  // the finger's x movement of the last frame
    static inline sl::PerWorld<float>
        pivotscrollDistanceX;  // the gun's tilt while dragging, in [-4, 1] degrees

    // Shared with the firing controller, the magazine and the shells.
    float RepOffSetX = 0;         // the rest position
    sl::Vec2 moveMinAndMaxLimit;  // (min, max) of the slider's local x while dragged
    bool firstTimeRep = false;    // a round is chambered: the next pull ejects it
    bool PrviReload = false;      // clear: the next pull only arms the chambering
    bool outMagazin = false;      // the magazine is out
    bool lockedTouch = false;     // the slider is running home
    bool isShotgun = false;
    bool isRevolver = false;
    float clampedz = 0;  // hammer drag angle, in [-HammerRotation, 0]

    void onCreate() override;
    void onSetup() override;
    void onFrame() override;
    void onDestroy() override;
    void describe(sl::Fields& f) override;

    // The next round rises into the chamber after a shot.
    void CallRepertir();
    // The automatic cycle after a magazine change.
    void ClickDetectTarget();
    // Slows the ejected round by the slow-motion factor (the firing controller pushes it).
    void OnValueChangeed();
    void applySlowMotion(float factor);
    // A cocked pistol hammer falls and, with rounds left, cocks again.
    void PistolHammerAttack();
    // The slide or bolt held at its rear by a jam runs home.
    void releaseHeldAction();

    // The frame tasks, public so that scene events and the firing motions can start them.
    sl::FrameTask MoveObject(sl::Vec3 from, sl::Vec3 to, float time);
    sl::FrameTask RotateObject(sl::Transform* thisTransform, sl::Quat startPos, sl::Quat endPos,
                               float time);
    sl::FrameTask BulletIn(sl::Vec3 from, sl::Vec3 to, float time);
    sl::FrameTask CMoveObject(sl::Vec3 from, sl::Vec3 to, float time);
    sl::FrameTask HammerAttack(sl::Transform* thisTransform, sl::Quat startPos, sl::Quat endPos,
                               float time);
    sl::FrameTask ShotgunOpen();
    sl::FrameTask ShotGunMoveObject(sl::Vec3 from, sl::Vec3 to, float time);
    // The hammer task as scene events and the revolver's shot start it, without arguments: a
    // pistol hammer strikes as in PistolHammerAttack, a revolver hammer falls to rest.
    sl::FrameTask HammerAttackNamed();

  private:
    void Move();
    void checkPositions();
    void letGo();
    // Let go at the rear while a jam holds the action there: only the gun's tilt settles.
    void holdOpen();
    void PistolHammerFollow();
    void PistolRelease();
    void RevolverHammerFollow(sl::Vec3 from, sl::Vec3 to);
    void RevolverRelease();
    sl::FrameTask RevolverHammerFall();
    void ShotGun();
    void ShotgunClose();
    void PumpStroke();
    bool working() const;
    bool locked() const;
    bool roundShown() const;
    void showRound(bool shown);
    void ejectRound();
    void ejectRoundAtNormalSpeed();
    void setReady(bool ready);
    void showReloadPrompt();

    Shot* shot = nullptr;
    sl::GameObject* sliderGm = nullptr;
    sl::GameObject* pivot = nullptr;
    sl::GameObject* bullet = nullptr;
    sl::GameObject* hammer = nullptr;
    sl::GameObject* triggerGm = nullptr;
    sl::ParticleEmitter* ejectBullet = nullptr;
    sl::ParticleEmitter* ejectShell = nullptr;
    sl::SoundSource* repPull = nullptr;
    sl::SoundSource* repRealease = nullptr;
    sl::StateMachine* reloadAnimatior = nullptr;
    sl::Button* fireButton = nullptr;
    sl::Vec3 pointA;
    sl::Vec3 pointB;
    sl::Vec3 EndPos;
    sl::Vec3 startPosB;
    float ubacivanjePos = 0;
    sl::Vec3 mouseLastPos;
    float pivotOffSetZR = 0;
    bool isTouching = true;
    bool repPullBool = false;
    bool repRealeaseBool = true;
    bool repEndPlaySoundOnce = false;
    bool isPistol = false;
    bool withHammer = false;
    bool isAr15 = false;
    sl::Quat EndRep;
    sl::Quat OkRepEnd;
    float okRotEnd = 0;
    bool isPumped = false;
    // A press on the pump that drags on: the farthest back the pointer has been along the bore,
    // and a forward stroke seen on the open pump, which closes it as soon as it can move.
    float pumpBackmost = 0;
    bool pumpForwardStroke = false;
};
