#pragma once
// The gun's firing controller: one per gun scene, on the parts root. It owns the ammunition
// state and the firing options, turns a held trigger into shots at the gun's cadence, plays
// what a shot looks and sounds like, counts rounds, handles the empty gun and applies the
// slow-motion factor. Most other gun components read and write its public fields directly.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"
#include "engine/core/PerWorld.h"
#include "engine/math/Quat.h"

namespace sl {
class Button;
class ClipPlayer;
class GameObject;
class HostActivity;
class ParticleEmitter;
class Slider;
class SoundSource;
class StateMachine;
class Toggle;
class Transform;
}  // namespace sl

class Repertir;

class Shot : public sl::Component {
  public:
    struct Ar15 {
        std::string spriteOn;                       // editor values nothing reads
        std::string spriteOff;                      //
        sl::StateMachine* coverAnimator = nullptr;  // the dust cover, bool "cover open"
        void describe(sl::Fields& f);
    };
    struct Pistol {
        bool withHammer = false;           // the pistol has a visible hammer
        sl::GameObject* hammer = nullptr;  // tagged "hammer", found at setup
        bool uZadnjiPolozaj = false;       // the hammer is cocked
        void describe(sl::Fields& f);
    };

    // Editor values.
    float delayedTimeMain = 0.15f;  // interval between shots at normal speed, seconds
    int Count = 30;                 // rounds per magazine; the revolver's chambers
    float recoilMinus = 0.2f;       // recoil travel is this much shorter than the slide travel
    float animTime = 0.04f;         // fire clip time when a shot interrupts the clip
    int SetModeOfFire = 3;          // fire mode the gun starts in
    bool isShotgun = false;
    bool isPistol = false;
    bool isAr15 = false;
    bool isRevolver = false;
    bool isRifle = false;
    bool isLauncher = false;
    Ar15 ar15;
    Pistol pistol;
    bool isSuppressor = false;                     // cleared at setup, set by the muzzle variant
    std::vector<sl::GameObject*> revolverBullets;  // the round in each chamber; found at setup

    // Shared gun state.
    int countt = 30;          // rounds left
    int modeOfFire = 3;       // 1 locked, 2 semi-automatic, 3 automatic
    bool readyToFire = true;  // a round is chambered and the action closed
    bool isOptions = false;   // busy: trigger requests are ignored
    bool canFire = false;     // the trigger is held
    bool isFired = false;     // a shot left the chamber empty without cycling
    bool magOut = false;      // the magazine is out
    bool ammo = false;        // unlimited ammunition
    bool autoReload = false;  // an empty magazine is replaced automatically
    bool shake = false;       // shaking the device pulls the trigger
    bool flip = false;
    int counterAd = 1;  // emptied magazines since the last interstitial
    int adInt = 2;
    float delayedTime = 0.15f;  // current interval between shots
    float recoilValue = 0;      // recoil travel of the moving part
    sl::Transform* MovableRep = nullptr;
    std::string sceneName;
    int hammerPos = 0;    // revolver hammer: 1 cocked, 0 down
    int curPosCount = 0;  // revolver chamber under the hammer

    sl::SoundSource* fireSound = nullptr;  // found at setup; a rewarded video's reward plays it too

    static inline sl::PerWorld<Shot*> instance;
    static inline sl::PerWorld<sl::Slider*> sliderUI;  // "Slider UI": the slow-motion factor

    void onCreate() override;
    void onSetup() override;
    void onFrame() override;
    void onAfterFrame() override;
    void onDestroy() override;
    void describe(sl::Fields& f) override;

    void Shoot();
    void SetTime();
    void SetOptionAmmo();
    void SetOptionSmoke();
    void SetOptionVibrate();
    bool vibrationOn() const { return vibrate; }  // the "Vibration" option
    void SetOptionShake() {}
    void SetAutoReload() {}
    float sliderValue() const;
    void DisableTouch(bool setBool);
    bool CheckFlip() const;
    void PointerDown();
    void PointerUp();
    void HideReloadButtonAnimator();
    void Test();
    void UpdateSmokePosition(sl::Transform* t);
    // A muzzle variant longer than the plain one moves the flash to its own tip.
    void UpdateFlashPosition(sl::Transform* t);
    void ReloadBullets();

    // The round count has these writers only, so the unlimited-ammunition rule lives here.
    // A round spent by firing or racking: unlimited ammunition keeps the count.
    void spendRound();
    // A chambered round thrown out with the magazine out is lost even with unlimited
    // ammunition: nothing would refill the chamber until a magazine goes in.
    void loseRound();
    void emptyGun() { countt = 0; }
    void refill() { countt = Count; }
    void addRound() { countt += 1; }
    // The chambered round's object, found at setup (it may be hidden then).
    sl::GameObject* chamberRound() const { return bullet; }
    // The revolver's chamber under the hammer holds a round that will not fire.
    void spoilChamber();
    // The magazine-out pair, which the firing controller and the action both keep.
    void setMagazineOut(bool out);
    // Pushes the slow-motion factor to everything it slows: the cadence, the fire sounds, the
    // smoke and the fire clip here, the ejection effects in the action.
    void applySlowMotion(float factor);

    // The firing motions.
    sl::FrameTask TranslateRep(sl::Transform* repTransfrom, sl::Vec3 startPos, sl::Vec3 endPos,
                               float time);
    sl::FrameTask UpdateSmokePositionCor(sl::Transform* t);
    sl::FrameTask NormalSmokePositionCor();
    sl::FrameTask UpdateFlashPositionCor(sl::Transform* t);
    sl::FrameTask Bure();
    sl::FrameTask Fire();

  private:
    void FireClick();
    void OnValueChangeed();
    void readOption(const char* key, int fallback, sl::Toggle* toggle, bool& option);
    void storeOption(const char* key, sl::Toggle* toggle, bool& option);
    bool inputBlocked() const;

    // A number in [0, 1) from the shot's own seeded stream, so that automatic fire does not
    // repeat one sample exactly and a seed still replays a run exactly.
    float nextVariation();

    std::uint32_t variationState = 1;
    bool chamberShown = false;  // the chambered round was matched to the gun's state
    float counter = -0.7f;      // cadence timer: seconds since the last shot
    float kEraseAccelerationThreshold = 1.0f;
    bool PlayEmptyOnce = true;
    bool smoke = true;
    bool vibrate = false;
    float repOffSet = 0;  // the slider's local x at setup: its rest position
    sl::Vec3 startPos;    // the moving part's recoil position
    sl::Vec3 EndPos;      // the moving part's rest position
    Repertir* slider = nullptr;
    sl::Component* reload = nullptr;  // the parts root's magazine component, when it has one
    sl::ClipPlayer* anim = nullptr;
    sl::GameObject* bullet = nullptr;
    sl::Component* zrnoMesh = nullptr;  // the bullet head's renderer (sprite or mesh)
    sl::SoundSource* fireSoundSuppressed = nullptr;
    sl::SoundSource* notLoadedSound = nullptr;
    sl::ParticleEmitter* smokeParticle = nullptr;
    sl::ParticleEmitter* flashParticle = nullptr;
    sl::ParticleEmitter* ejectShell = nullptr;
    sl::Transform* smokeNormalPosition = nullptr;
    // Where the flash stood at setup: the smoke's normal place even after a muzzle variant
    // has moved the flash to its own tip.
    sl::Vec3 smokeNormalPlace;
    sl::Toggle* toogleAmmo = nullptr;
    sl::Toggle* toogleSmoke = nullptr;
    sl::Toggle* toogleVibrate = nullptr;
    sl::StateMachine* reloadAnimatior = nullptr;
    sl::Button* fireButton = nullptr;
    sl::GameObject* partsGm = nullptr;
    sl::GameObject* sliderGm = nullptr;
    sl::GameObject* triggerGm = nullptr;
    std::vector<bool> bullFired;
    sl::HostActivity* jo = nullptr;  // the host activity, taken at setup outside the editor
};
