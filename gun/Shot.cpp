/*
 * Runs the firing cycle of a gun and holds its round count, readiness and player options. onSetup
 * collects the scene objects and the recoil travel; then onFrame turns touches and shakes into
 * FireClick, which calls Shoot when the fire mode and the slider's position allow it. Shoot checks
 * rounds, delay, readiness and malfunctions in that order, plays the effects and starts
 * TranslateRep, which kicks the moving part back and returns it. isOptions blocks FireClick during
 * that motion, and counter measures the time since the last shot. A revolver also keeps a live or
 * spent flag per chamber, which Bure, Fire and ReloadBullets update.
 */
#include "gun/Shot.h"

#include <cmath>
#include <functional>

#include "bridges/AdsManager.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/anim/StateMachine.h"
#include "engine/audio/SoundSource.h"
#include "engine/content/Registry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Application.h"
#include "engine/platform/HostActivity.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/store/Preferences.h"
#include "engine/ui/Widgets.h"
#include "gun/GunInputGate.h"
#include "gun/Lookup.h"
#include "gun/Malfunction.h"
#include "gun/PadRumble.h"
#include "gun/Repertir.h"

using sl::GameObject;
using sl::Vec3;

SL_COMPONENT(Shot);

namespace {

sl::Preferences& prefs() {
    return sl::Engine::current().preferences();
}

}  // namespace

void Shot::Ar15::describe(sl::Fields& f) {
    f.field("spriteOn", spriteOn);
    f.field("spriteOff", spriteOff);
    f.field("coverAnimator", coverAnimator);
}

void Shot::Pistol::describe(sl::Fields& f) {
    f.field("withHammer", withHammer);
    f.field("hammer", hammer);
    f.field("uZadnjiPolozaj", uZadnjiPolozaj);
}

void Shot::describe(sl::Fields& f) {
    f.field("delayedTimeMain", delayedTimeMain);
    f.field("Count", Count);
    f.field("recoilMinus", recoilMinus);
    f.field("animTime", animTime);
    f.field("SetModeOfFire", SetModeOfFire);
    f.field("isShotgun", isShotgun);
    f.field("isPistol", isPistol);
    f.field("isAr15", isAr15);
    f.field("isRevolver", isRevolver);
    f.field("isRifle", isRifle);
    f.field("isLauncher", isLauncher);
    f.record("ar15", ar15);
    f.record("pistol", pistol);
    f.field("isSuppressor", isSuppressor);
    f.field("revolverBullets", revolverBullets);

    f.field("countt", countt);
    f.field("modeOfFire", modeOfFire);
    f.field("readyToFire", readyToFire);
    f.field("isOptions", isOptions);
    f.field("canFire", canFire);
    f.field("isFired", isFired);
    f.field("magOut", magOut);
    f.field("ammo", ammo);
    f.field("autoReload", autoReload);
    f.field("shake", shake);
    f.field("flip", flip);
    f.field("counterAd", counterAd);
    f.field("adInt", adInt);
    f.field("delayedTime", delayedTime);
    f.field("recoilValue", recoilValue);
    f.field("sceneName", sceneName);
    f.field("hammerPos", hammerPos);
    f.field("curPosCount", curPosCount);
    f.field("counter", counter);
    f.field("PlayEmptyOnce", PlayEmptyOnce);
    f.field("smoke", smoke);
    f.field("vibrate", vibrate);
    f.field("repOffSet", repOffSet);

    f.op("Shoot", [this] { Shoot(); });
    f.op("SetTime", [this] { SetTime(); });
    f.op("SetOptionAmmo", [this] { SetOptionAmmo(); });
    f.op("SetOptionSmoke", [this] { SetOptionSmoke(); });
    f.op("SetOptionVibrate", [this] { SetOptionVibrate(); });
    f.op("SetOptionShake", [this] { SetOptionShake(); });
    f.op("SetAutoReload", [this] { SetAutoReload(); });
    // The argument arrives as text, so anything but the two exact words is logged and ignored
    // instead of being taken as false.
    f.op("DisableTouch", [this](const std::string& arg) {
        if (arg != "true" && arg != "false") {
            sl::Log::error(gameObject().path() + ": Shot.DisableTouch takes true or false, not \"" +
                           arg + "\"");
            return;
        }
        DisableTouch(arg == "true");
    });
    f.op("PointerDown", [this] { PointerDown(); });
    f.op("PointerUp", [this] { PointerUp(); });
    f.op("HideReloadButtonAnimator", [this] { HideReloadButtonAnimator(); });
    f.op("Test", [this] { Test(); });
    f.op("ReloadBullets", [this] { ReloadBullets(); });
    f.task("NormalSmokePositionCor", [this] { return NormalSmokePositionCor(); });
    f.task("Bure", [this] { return Bure(); });
    f.task("Fire", [this] { return Fire(); });
}

void Shot::onCreate() {
    instance = this;
    AdsManager::gunHooks().playRewardSound = [this] {
        if (fireSound) fireSound->play();
    };
    // Starting at -1 gives the player one more emptied gun than a start at 0. With adInt 3, the
    // count goes -1, 0, 1, 2, 3 and the fifth emptying shows the ad.
    AdsManager::gunHooks().restartAdCount = [this] { counterAd = -1; };
}

void Shot::onDestroy() {
    // A newer Shot may already have taken over instance and the hooks, and then they must stay.
    // Otherwise the hooks have to be cleared, because they capture this object.
    if (instance != this) return;
    instance = nullptr;
    AdsManager::gunHooks() = {};
    sliderUI = nullptr;
}

// Only a stored 1 means on. The field is set before the toggle, so a listener that stores the
// toggle's state writes back the value just read.
void Shot::readOption(const char* key, int fallback, sl::Toggle* toggle, bool& option) {
    option = prefs().getInt(key, fallback) == 1;
    toggle->setIsOn(option);
}

void Shot::storeOption(const char* key, sl::Toggle* toggle, bool& option) {
    option = toggle->isOn();
    prefs().setInt(key, option ? 1 : 0);
}

void Shot::onSetup() {
    isSuppressor = false;
    sceneName = sl::SceneManager::activeSceneName();
    partsGm = require(GameObject::find(sceneName + " parts"),
                      "the parts root \"" + sceneName + " parts\"");
    triggerGm = require(GameObject::findWithTag("tr"), "the trigger (tag \"tr\")");
    if (prefs().getInt("main start") == 1) prefs().setInt("main start", 0);

    smokeParticle = require(componentOn<sl::ParticleEmitter>(GameObject::find("smoke")),
                            "the particle emitter \"smoke\"");
    toogleAmmo = require(componentOn<sl::Toggle>(GameObject::find("Unlimited Toggle")),
                         "the toggle \"Unlimited Toggle\"");
    toogleSmoke = require(componentOn<sl::Toggle>(GameObject::find("Smoke Toggle")),
                          "the toggle \"Smoke Toggle\"");
    toogleVibrate = require(componentOn<sl::Toggle>(GameObject::find("Vibration Toggle")),
                            "the toggle \"Vibration Toggle\"");
    // Setup goes in stages: a group of objects is required, then inert() is tested before the code
    // below dereferences them. Keep new uses of an object after the check that covers it.
    if (inert()) return;
    // Optional only at this point: a launcher may have no slider, while the other guns must have
    // the tagged object further down, so for them the Repertir is present from there on.
    if (GameObject::findWithTag("slider"))
        slider = require(partsGm->getComponent<Repertir>(), "a Repertir on the parts root");

    readOption("ammunition", 0, toogleAmmo, ammo);
    readOption("fx fog smoke and other", 1, toogleSmoke, smoke);
    readOption("vibrate", 0, toogleVibrate, vibrate);
    // A launcher needs only the options. Its anim and sliderUI stay null, and Shoot and SetTime
    // return early for it.
    if (isLauncher) return;

    sliderUI =
        require(componentOn<sl::Slider>(GameObject::find("Slider UI")), "the slider \"Slider UI\"");
    anim = require(partsGm->getComponent<sl::ClipPlayer>(), "a ClipPlayer on the parts root");
    reloadAnimatior = require(componentOn<sl::StateMachine>(GameObject::find("Reload Button")),
                              "the state machine of \"Reload Button\"");
    fireButton = require(componentOn<sl::Button>(GameObject::find("Fire Button")),
                         "the button \"Fire Button\"");
    GameObject* head =
        require(GameObject::findWithTag("bullet head"), "the bullet head (tag \"bullet head\")");
    // The bullet head may be drawn by a sprite or by a mesh, so both are tried. A shotgun gets no
    // renderer here, which is fine because Shoot starts TranslateRep, its user, only for other
    // guns.
    if (head && !isShotgun) {
        zrnoMesh = head->getComponent<sl::SpriteRenderer>();
        if (!zrnoMesh) zrnoMesh = head->getComponent<sl::MeshRenderer>();
        require(zrnoMesh, "a renderer on the bullet head");
    }
    bullet = require(GameObject::findWithTag("bullet"), "the chambered round (tag \"bullet\")");
    refill();
    ejectShell = require(componentOn<sl::ParticleEmitter>(GameObject::findWithTag("eject shell")),
                         "the particle emitter tagged \"eject shell\"");
    fireSound = require(componentOn<sl::SoundSource>(GameObject::find("sounds/fire")),
                        "the sound \"sounds/fire\"");
    notLoadedSound = require(componentOn<sl::SoundSource>(GameObject::find("sounds/no ammo")),
                             "the sound \"sounds/no ammo\"");
    fireSoundSuppressed =
        require(componentOn<sl::SoundSource>(GameObject::find("sounds/fire silence")),
                "the sound \"sounds/fire silence\"");
    flashParticle = require(componentOn<sl::ParticleEmitter>(GameObject::find("flash")),
                            "the particle emitter \"flash\"");
    sliderGm = require(GameObject::findWithTag("slider"), "the slider (tag \"slider\")");
    if (inert()) return;
    // The null passed to require turns a failed condition into the same report as a missing
    // object; the slider's range below is handled the same way.
    if (!anim->clip(sceneName + " fire"))
        require<sl::Clip>(nullptr, "the clip \"" + sceneName + " fire\" on the parts root");
    if (sliderUI->minValue <= 0)
        require<sl::Slider>(nullptr, "a \"Slider UI\" range above 0 (the slow-motion factor)");
    if (inert()) return;

    isOptions = false;
    magOut = false;
    isFired = false;
    readyToFire = true;
    sl::Input::setMultiTouch(true);
    modeOfFire = SetModeOfFire;
    // The lowest bit is forced on because nextVariation works by xor and shift, and a state of 0
    // would stay 0 for good. The same seed and scene give the same sequence.
    variationState = static_cast<std::uint32_t>(sl::Engine::current().options().seed ^
                                                std::hash<std::string>{}(sceneName)) |
                     1u;
    smokeNormalPosition = &flashParticle->transform();
    // The flash's starting place is kept as the normal place of the smoke, and
    // NormalSmokePositionCor puts the smoke back there.
    smokeNormalPlace = smokeNormalPosition->localPosition();
    if (!isShotgun && !isRevolver && GameObject::find("mag"))
        reload = partsGm->getComponent("Reload");
    if (!sl::Application::isEditor()) jo = sl::Engine::current().host();
    if (isPistol && pistol.withHammer) {
        pistol.hammer = require(GameObject::findWithTag("hammer"), "the hammer (tag \"hammer\")");
        pistol.uZadnjiPolozaj = true;
    }
    // FireClick compares the slider's x with this value for exact equality, so it must be read
    // while the slider is at rest, and whatever moves the slider must bring it back to exactly
    // this x.
    repOffSet = sliderGm->transform().localPosition().x;

    if (isRevolver) {
        // In bullFired true means a live round and false a spent chamber. The list matches
        // revolverBullets index by index: a Count of 6 gives shell0 to shell5. The max keeps a
        // negative Count from becoming a huge size.
        bullFired.assign(static_cast<std::size_t>(std::max(Count, 0)), true);
        revolverBullets.clear();
        for (int i = 0; i < Count; ++i) {
            std::string path =
                "parts/pivot/cev pivot/burence/bullets/shell" + std::to_string(i) + "/head";
            revolverBullets.push_back(
                require(GameObject::find(path), "the revolver round \"" + path + "\""));
        }
        curPosCount = 0;
    }
    // The revolver's recoil motion moves its "movable part" too: the whole gun kicks back.
    GameObject* movable = require(GameObject::find("movable part"), "the \"movable part\"");
    if (inert()) return;
    MovableRep = &movable->transform();
    // With a limit of 0.5 and recoilMinus 0.1 the part travels 0.4. EndPos is its rest position
    // and startPos the kicked-back one.
    recoilValue = slider->horizontalLimitSet - recoilMinus;
    EndPos = MovableRep->localPosition();
    startPos = {EndPos.x - recoilValue, EndPos.y, EndPos.z};

    OnValueChangeed();
    sliderUI->setValue(prefs().getFloat("slider", 0));
    // Called directly, so the stored factor is applied whether or not setting the slider's value
    // notifies a listener.
    OnValueChangeed();

    if (isAr15)
        ar15.coverAnimator = require(componentOn<sl::StateMachine>(GameObject::find("cover")),
                                     "the state machine of \"cover\"");
}

void Shot::onFrame() {
    if (gunInputBlocked()) return;
    if (shake) {
        Vec3 a = sl::Input::acceleration();
        // The length of the vector is compared, so a shake counts in whatever direction the phone
        // moves.
        if (std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z) >= kEraseAccelerationThreshold)
            FireClick();
    }
    if (sl::Input::pointerDown()) {
        auto hit = sl::Physics::raycastFromScreen(sl::Input::pointerPosition(), 1000);
        if (hit && hit->object == triggerGm) canFire = true;
    }
    // The release is tested first, so the frame in which the touch ends does not fire.
    if (sl::Input::pointerUp())
        canFire = false;
    else if (canFire)
        FireClick();
    // Added after the firing step and not reached while input is blocked, so the delay between
    // shots stands still during a block.
    counter += sl::Time::delta();
}

void Shot::onAfterFrame() {
    // The revolver's chamber rounds show what the chambers hold. The gun's saved configuration
    // is a snapshot of which objects are active, so putting it back (at start, or when a preview
    // is undone) would otherwise show the chambers as they were when it was taken.
    for (std::size_t i = 0; i < revolverBullets.size() && i < bullFired.size(); ++i)
        if (revolverBullets[i]->activeSelf() != bullFired[i])
            revolverBullets[i]->setActive(bullFired[i]);
    // A magazine gun's chambered round likewise, once the configuration is back: the gun starts
    // afresh, ready or not as the scene says, whether or not it was empty when it was saved.
    if (!chamberShown && !isRevolver) {
        chamberShown = true;
        bullet->setActive(readyToFire);
    }
}

void Shot::FireClick() {
    if (isOptions || isLauncher) return;
    // Modes 2 and 3 fire, and only with the slider fully home. Mode 1 is the locked gun, which
    // gets the click below instead.
    if ((modeOfFire == 2 || modeOfFire == 3) &&
        sliderGm->transform().localPosition().x == repOffSet)
        Shoot();
    // The count is read after Shoot, so the shot that spends the last round also ends the hold
    // here.
    if (modeOfFire == 1 || countt == 0) {
        canFire = false;
        notLoadedSound->play();
    }
}

void Shot::Shoot() {
    if (isLauncher || !anim) return;
    // An empty gun and one still within its delay both stop here, but a pistol with a hammer lets
    // it fall when empty. With delayedTimeMain 0.1 and a slow-motion factor of 2, more than 0.2
    // must pass between shots.
    if (countt == 0 || counter <= delayedTime) {
        if (countt == 0 && pistol.withHammer && slider) slider->PistolHammerAttack();
        return;
    }
    // PlayEmptyOnce allows a single click for an unready gun; without it a held trigger would
    // repeat the sound on each try.
    if (!readyToFire) {
        if (PlayEmptyOnce) notLoadedSound->play();
        PlayEmptyOnce = false;
        return;
    }
    // Asked last, so a malfunction is considered only for a shot that would otherwise go off. A
    // misfire leaves before the effects, the round count and the delay are touched.
    if (Malfunction::instance && Malfunction::instance->misfires()) return;
    // Blocks FireClick until the moving part is done. TranslateRep clears it, and since a shotgun
    // starts no such task, its flag is cleared at the end of this method.
    isOptions = true;
    if (!isShotgun) {
        startTask(TranslateRep(MovableRep, EndPos, startPos, delayedTime / 3));
    } else if (modeOfFire == 2) {
        // A shotgun in mode 2 stays unready after the shot, so it has to be readied again before
        // the next one. Its round is not taken off the count here either.
        readyToFire = false;
        isFired = true;
    }
    const std::string fireClip = sceneName + " fire";
    // A shot that comes while the last clip still plays restarts it from animTime instead of
    // letting it run on.
    if (anim->isPlaying()) {
        anim->stop();
        anim->setTime(fireClip, animTime);
    }
    anim->play(fireClip);
    if (vibrate && !sl::Application::isEditor() && jo) jo->call("Vibrate", {50});
    rumbleShot(*this);
    sl::SoundSource* sound = fireSoundSuppressed;
    if (!isSuppressor) {
        flashParticle->play();
        sound = fireSound;
    }
    // Each report a little different: level within 4 %, pitch within 3 %.
    const float level = 1.0f - 0.04f * nextVariation();
    sound->playOneShot(level, 1.0f + 0.03f * (2.0f * nextVariation() - 1.0f));
    if (smoke) smokeParticle->play();
    if (isAr15 && ar15.coverAnimator && !ar15.coverAnimator->getBool("cover open"))
        ar15.coverAnimator->setBool("cover open", true);
    if (!isShotgun) spendRound();
    // With the magazine out, no round can follow the one just fired, so the gun is left unready
    // with its chambered round hidden.
    if (magOut) {
        emptyGun();
        readyToFire = false;
        isFired = true;
        bullet->setActive(false);
    }
    if (countt == 0) {
        bullet->setActive(false);
        readyToFire = false;
        // Auto reload starts the Reload component's task by name. Otherwise the reload button is
        // brought forward, except on a revolver, whose button may be hidden.
        if (autoReload) {
            if (reload) reload->startTaskByName("FinalReloadCor");
        } else if (!isRevolver) {
            reloadAnimatior->setBool("ShowReloadButton", true);
        }
        // The increment below also follows a reset, so an ad leaves the count at 1. With adInt 3
        // the next two emptyings raise it to 2 and 3, and the third shows an ad again.
        if (counterAd >= adInt) {
            if (AdsManager::instance()) AdsManager::instance()->ShowInterstitial();
            counterAd = 0;
        }
        counterAd += 1;
        fireButton->interactable = false;
    }
    // Mode 2 gives one shot per press; in mode 3 canFire stays set and the next frame tries again.
    if (modeOfFire == 2) canFire = false;
    counter = 0;
    if (isShotgun) isOptions = false;
}

void Shot::OnValueChangeed() {
    applySlowMotion(sliderValue());
}

// Times grow with the factor and speeds shrink: at 2 the delay doubles while the sounds, clip and
// shells run at half, and the smoke at 1 instead of 2. The factor must be above 0, and the setup
// objects must exist.
void Shot::applySlowMotion(float factor) {
    delayedTime = delayedTimeMain * factor;
    fireSound->pitch = 1 / factor;
    fireSoundSuppressed->pitch = 1 / factor;
    smokeParticle->playbackSpeed = 2 / factor;
    anim->setSpeed(sceneName + " fire", 1 / factor);
    ejectShell->playbackSpeed = 1 / factor;
    if (slider) slider->applySlowMotion(factor);
}

// A 32-bit xorshift step. Dropping the low 8 bits leaves 24, which a float holds exactly, so the
// result is at least 0 and always below 1. State 1 becomes 270369, then 1056 after the shift, and
// gives about 0.00006.
float Shot::nextVariation() {
    variationState ^= variationState << 13;
    variationState ^= variationState >> 17;
    variationState ^= variationState << 5;
    return static_cast<float>(variationState >> 8) / 16777216.0f;
}

void Shot::spendRound() {
    if (!ammo) countt -= 1;
}

// Unlike spendRound this ignores unlimited ammunition and has no floor at 0, so call it only when
// there is a round to lose.
void Shot::loseRound() {
    countt -= 1;
}

// Marks the chamber at curPosCount as spent; onAfterFrame then hides its round. Setup fills
// bullFired for revolvers only, so the bounds check makes this do nothing on other guns.
void Shot::spoilChamber() {
    auto at = static_cast<std::size_t>(curPosCount);
    if (at < bullFired.size()) bullFired[at] = false;
}

// The Repertir keeps its own copy of this state, so change it through here to hold the two in
// step.
void Shot::setMagazineOut(bool out) {
    magOut = out;
    if (slider) slider->outMagazin = out;
}

void Shot::SetTime() {
    // The slider can report a change before setup has finished, when the sounds and particles that
    // the factor is applied to may still be null.
    if (!sliderUI || inert()) return;
    prefs().setFloat("slider", sliderUI->value());
    OnValueChangeed();
}

void Shot::SetOptionAmmo() {
    if (toogleAmmo) storeOption("ammunition", toogleAmmo, ammo);
}

void Shot::SetOptionSmoke() {
    if (toogleSmoke) storeOption("fx fog smoke and other", toogleSmoke, smoke);
}

void Shot::SetOptionVibrate() {
    if (toogleVibrate) storeOption("vibrate", toogleVibrate, vibrate);
}

// Without a usable slider the factor is 1, which is normal speed.
float Shot::sliderValue() const {
    // The slider's range starts above 0 (checked at setup), so the factor divides safely.
    return sliderUI && sliderUI->value() > 0 ? sliderUI->value() : 1.0f;
}

// Uses the same flag as the firing cycle, so it stops FireClick but not a direct call to Shoot,
// and the end of a running TranslateRep clears it.
void Shot::DisableTouch(bool setBool) {
    isOptions = setBool;
}

bool Shot::CheckFlip() const {
    return flip;
}

void Shot::PointerDown() {
    canFire = true;
}

void Shot::PointerUp() {
    canFire = false;
}

void Shot::HideReloadButtonAnimator() {
    if (reloadAnimatior) reloadAnimatior->setBool("ShowReloadButton", false);
}

void Shot::Test() {
    if (fireSound) fireSound->play();
}

// May be called before setup has found the emitter, since the task waits for it. The transform
// must stay alive until then, and its local position is copied, not its world position.
void Shot::UpdateSmokePosition(sl::Transform* t) {
    if (t) startTask(UpdateSmokePositionCor(t));
}

void Shot::UpdateFlashPosition(sl::Transform* t) {
    if (t) startTask(UpdateFlashPositionCor(t));
}

void Shot::ReloadBullets() {
    if (!isRevolver) return;
    for (std::size_t i = 0; i < revolverBullets.size() && i < bullFired.size(); ++i) {
        revolverBullets[i]->setActive(true);
        bullFired[i] = true;
    }
    // Every chamber is live again, so the revolver is loaded: without this nothing would ever
    // make it ready after its last round.
    refill();
    readyToFire = true;
    if (fireButton) fireButton->interactable = true;
}

// The parameters hide the members of the same names and run the other way: Shoot passes the rest
// position as startPos and the kicked-back one as endPos.
sl::FrameTask Shot::TranslateRep(sl::Transform* repTransfrom, Vec3 startPos, Vec3 endPos,
                                 float time) {
    // The kick runs at twice the rate of the return: a time of 0.04 gives 50 here and 25 below.
    float rate = 2 / time;
    zrnoMesh->setEnabled(false);
    isOptions = true;
    if (pistol.withHammer) slider->PistolHammerAttack();
    co_await sl::interpolateRate(rate, [repTransfrom, startPos, endPos](float p) {
        repTransfrom->setLocalPosition(sl::lerp(startPos, endPos, p));
    });
    ejectShell->play();
    zrnoMesh->setEnabled(true);
    // By now Shoot has taken the round off the count, so 0 means the last one was fired. An empty
    // pistol ends here with its moving part left back.
    if (countt == 0 && isPistol) {
        isOptions = false;
        pistol.uZadnjiPolozaj = true;
        co_return;
    }
    // These guns accept the next FireClick before the return stroke begins; the others wait until
    // the end of the task.
    if (isAr15 || isPistol) {
        isOptions = false;
        pistol.uZadnjiPolozaj = true;
        if (countt != 0) slider->firstTimeRep = false;
    }
    // Asked once and kept across the wait, so the whole return stroke acts on one answer. A jammed
    // cycle skips the Repertir's part and is settled once the moving part has returned.
    const bool jammed = Malfunction::instance && Malfunction::instance->jamsCycle();
    if (!jammed) slider->CallRepertir();
    rate = 1 / time;
    co_await sl::interpolateRate(rate, [repTransfrom, startPos, endPos](float p) {
        repTransfrom->setLocalPosition(sl::lerp(endPos, startPos, p));
    });
    // The instance is tested again because it may have gone while the task waited.
    if (jammed && Malfunction::instance) Malfunction::instance->settleCycle();
    isOptions = false;
}

sl::FrameTask Shot::UpdateSmokePositionCor(sl::Transform* t) {
    while (!smokeParticle) co_await sl::nextFrame();
    smokeParticle->transform().setLocalPosition(t->localPosition());
}

sl::FrameTask Shot::NormalSmokePositionCor() {
    while (!smokeParticle || !smokeNormalPosition) co_await sl::nextFrame();
    smokeParticle->transform().setLocalPosition(smokeNormalPlace);
}

sl::FrameTask Shot::UpdateFlashPositionCor(sl::Transform* t) {
    while (!flashParticle) co_await sl::nextFrame();
    flashParticle->transform().setLocalPosition(t->localPosition());
}

sl::FrameTask Shot::Bure() {
    // Steps to the next chamber and wraps: with a Count of 6, 5 is followed by 0. A Count of 0
    // leaves the position alone.
    if (Count > 0) curPosCount = curPosCount >= Count - 1 ? 0 : curPosCount + 1;
    // The revolver is ready exactly while a live round lies under the hammer, so a spent
    // chamber clicks instead of firing.
    auto at = static_cast<std::size_t>(curPosCount);
    if (isRevolver && at < bullFired.size()) readyToFire = countt != 0 && bullFired[at];
    co_await sl::nextFrame();
}

sl::FrameTask Shot::Fire() {
    if (slider) slider->startTaskByName("HammerAttack");
    // The hammer gets its time to fall before the round goes off, and the chamber is read after
    // the wait, so the one now under the hammer counts.
    co_await sl::seconds(0.06);
    auto at = static_cast<std::size_t>(curPosCount);
    // A spent chamber does nothing more. A live one is marked spent and hidden, and the gun stays
    // unready until Bure brings up a live round or ReloadBullets refills it. Before setup and on
    // other guns the list is empty, so the check also protects anim.
    if (at < bullFired.size() && bullFired[at]) {
        anim->play(sceneName + " fire");
        bullFired[at] = false;
        revolverBullets[at]->setActive(false);
        readyToFire = false;
    }
}
