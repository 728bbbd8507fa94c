/*
 * Drives the gun's hand-worked action from finger drags and timed tasks, keeping the slider's
 * position, the visible round and the readiness to fire in step. Setup measures the slider at rest
 * and derives the rear and eject points. Each frame then turns a press on the slider into a drag,
 * acts on the points it crosses, and on release hands the slider to a task that runs it home. The
 * drag and the tasks share flags, chiefly firstTimeRep, PrviReload and repPullBool, while Shot
 * holds the round count, and its isOptions is set while a task moves the slider. A revolver uses
 * the slider object as its hammer, and a shotgun opens and closes its pump by tasks instead of
 * following the finger.
 */
#include "gun/Repertir.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/StateMachine.h"
#include "engine/audio/SoundSource.h"
#include "engine/content/Registry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/ui/Widgets.h"
#include "gun/GunFacing.h"
#include "gun/GunInputGate.h"
#include "gun/Lookup.h"
#include "gun/Malfunction.h"
#include "gun/PadRumble.h"
#include "gun/RotateOk.h"
#include "gun/Shot.h"

using sl::GameObject;
using sl::Quat;
using sl::Vec3;

SL_COMPONENT(Repertir);

namespace {

// How far the revolver hammer turns per world unit of the finger's travel toward cocked:
// half a unit cocks it fully.
constexpr float kRevolverHammerDegreesPerUnit = 60;
// Closer to the pin than this, a touch has no arc to speak of: only its downward travel counts.
constexpr float kRevolverHammerMinArm = 0.05f;

Quat aboutZ(float degrees) {
    return Quat::euler(0, 0, degrees);
}

// A part's angle about its local z in (-180, 180].
float signedAngle(const sl::Transform& t) {
    // Euler angles may read just under a full turn for a small negative angle. 359.9 becomes -0.1
    // here; taken as it stands, a revolver hammer at rest would enter the drag as -359.9 and be
    // clamped to fully cocked.
    float a = t.localEulerAngles().z;
    return a > 180 ? a - 360 : a;
}

// The pointer as a world point of the main camera (screen point at depth 0).
Vec3 pointerWorld() {
    sl::Vec2 p = sl::Input::pointerPosition();
    sl::Camera* cam = sl::Camera::main();
    // Without a main camera the raw pointer position is returned, so drags are then measured in
    // screen units.
    return cam ? cam->screenToWorld({p.x, p.y, 0}) : Vec3{p.x, p.y, 0};
}

}  // namespace

void Repertir::Ar15r::describe(sl::Fields& f) {
    f.field("coverAnimator", coverAnimator);
}

void Repertir::onCreate() {
    instance = this;
}

void Repertir::onDestroy() {
    // Cleared only while it still points here, so that destroying this component does not wipe out
    // another one that has registered since.
    if (instance == this) instance = nullptr;
}

void Repertir::describe(sl::Fields& f) {
    f.field("horizontalLimitSet", horizontalLimitSet);
    f.field("bulletInValue", bulletInValue);
    f.field("HammerRotation", HammerRotation);
    f.field("kadDaIzbaciUbaci", kadDaIzbaciUbaci);
    f.field("noUse", noUse);
    f.record("ar15", ar15);
    f.field("onHammerCocked", onHammerCocked);

    // These four are per-world statics, so the fields reach the values shared by the running
    // scene, not members of this component.
    f.field("horizontalLimit", horizontalLimit);
    f.field("horizontalLimitDefault", horizontalLimitDefault);
    f.field("scrollDeltaX", scrollDeltaX);
    f.field("pivotscrollDistanceX", pivotscrollDistanceX);

    f.field("RepOffSetX", RepOffSetX);
    f.field("moveMinAndMaxLimit", moveMinAndMaxLimit);
    f.field("firstTimeRep", firstTimeRep);
    f.field("PrviReload", PrviReload);
    f.field("outMagazin", outMagazin);
    f.field("lockedTouch", lockedTouch);
    f.field("isShotgun", isShotgun);
    f.field("isRevolver", isRevolver);
    f.field("clampedz", clampedz);

    // Inner state, shown to scripts and the inspector.
    f.field("pointA", pointA);
    f.field("pointB", pointB);
    f.field("EndPos", EndPos);
    f.field("startPosB", startPosB);
    f.field("ubacivanjePos", ubacivanjePos);
    f.field("pivotOffSetZR", pivotOffSetZR);
    f.field("isTouching", isTouching);
    f.field("repPullBool", repPullBool);
    f.field("repRealeaseBool", repRealeaseBool);
    f.field("repEndPlaySoundOnce", repEndPlaySoundOnce);
    f.field("isPistol", isPistol);
    f.field("withHammer", withHammer);
    f.field("isAr15", isAr15);
    f.field("okRotEnd", okRotEnd);
    f.field("isPumped", isPumped);

    f.op("CallRepertir", [this] { CallRepertir(); });
    f.op("ClickDetectTarget", [this] { ClickDetectTarget(); });
    f.op("OnValueChangeed", [this] { OnValueChangeed(); });
    f.op("PistolHammerAttack", [this] { PistolHammerAttack(); });
    // Published under the name HammerAttack, although HammerAttackNamed runs: the real
    // HammerAttack needs a transform, two rotations and a time, which a call by name does not
    // supply.
    f.task("HammerAttack", [this] { return HammerAttackNamed(); });
}

// ---- Setup ----

void Repertir::onSetup() {
    const std::string sceneName = sl::SceneManager::activeSceneName();
    shot = require(componentOn<Shot>(partsRoot()), "a Shot on \"" + sceneName + " parts\"");
    if (!shot) return;
    // With noUse set, only isShotgun is copied. sliderGm stays null, so onFrame returns early and
    // working() is false, which makes the public entry points do nothing.
    if (noUse) {
        isShotgun = shot->isShotgun;
        return;
    }
    isRevolver = shot->isRevolver;

    // The scene contract, in the order the action looks it up.
    require(GameObject::findWithTag("magazin"), "an object tagged \"magazin\"");
    sliderGm = require(GameObject::findWithTag("slider"), "an object tagged \"slider\"");
    require(GameObject::findWithTag("rate of fire"), "an object tagged \"rate of fire\"");
    if (isRevolver) triggerGm = require(GameObject::findWithTag("tr"), "an object tagged \"tr\"");
    fireButton = require(componentOn<sl::Button>(GameObject::find("Fire Button")),
                         "a Button \"Fire Button\"");
    pivot = require(GameObject::find(sceneName + " parts/pivot"),
                    "the pivot \"" + sceneName + " parts/pivot\"");
    reloadAnimatior = require(componentOn<sl::StateMachine>(GameObject::find("Reload Button")),
                              "a StateMachine on \"Reload Button\"");
    repPull = require(componentOn<sl::SoundSource>(GameObject::find("sounds/rep pull")),
                      "a SoundSource \"sounds/rep pull\"");
    require(componentOn<sl::SoundSource>(GameObject::find("sounds/shell 1")),
            "a SoundSource \"sounds/shell 1\"");
    repRealease = require(componentOn<sl::SoundSource>(GameObject::find("sounds/rep release")),
                          "a SoundSource \"sounds/rep release\"");
    // Looked up without require, so a scene may lack it. That is why roundShown, showRound and
    // BulletIn test the pointer.
    bullet = GameObject::findWithTag("bullet");
    ejectBullet = require(componentOn<sl::ParticleEmitter>(GameObject::findWithTag("eject bullet")),
                          "a ParticleEmitter tagged \"eject bullet\"");
    ejectShell = require(componentOn<sl::ParticleEmitter>(GameObject::findWithTag("eject shell")),
                         "a ParticleEmitter tagged \"eject shell\"");
    // Everything below dereferences the objects looked up above, so it must stay behind this
    // check.
    if (inert()) return;
    PrviReload = true;

    // The slider must stand at rest here, because all later positions are derived from this one.
    // With a travel of 1.8, a rest x of 0.2 and a margin of 0.5, horizontalLimitDefault is 1.6 and
    // ubacivanjePos is 1.1: the rear lies at x = -1.6, the eject point at -1.1, and a drag may
    // range from -1.6 to 0.2.
    sl::Transform& slider = sliderGm->transform();
    RepOffSetX = slider.localPosition().x;
    horizontalLimit = horizontalLimitSet;
    horizontalLimitDefault = horizontalLimitSet - RepOffSetX;
    firstTimeRep = true;
    lockedTouch = false;
    outMagazin = false;
    ubacivanjePos = horizontalLimitDefault - kadDaIzbaciUbaci;
    moveMinAndMaxLimit = {RepOffSetX - horizontalLimit, RepOffSetX};
    pointA = slider.localPosition();

    isPistol = shot->isPistol;
    withHammer = shot->pistol.withHammer;

    // The round's placed position is where it ends up when chambered; it rises to there from
    // bulletInValue lower.
    if (bullet) {
        EndPos = bullet->transform().localPosition();
        startPosB = {EndPos.x, EndPos.y - bulletInValue, EndPos.z};
    }

    hammer = GameObject::findWithTag("hammer");
    if (hammer && isPistol && withHammer)
        hammer->transform().setLocalRotation(aboutZ(HammerRotation));
    if (isRevolver) {
        EndRep = aboutZ(HammerRotation);
        okRotEnd = RotateOk::rotateOkEndFloat;
        OkRepEnd = aboutZ(5 - okRotEnd);
    }
    isTouching = false;

    isAr15 = shot->isAr15;
    if (isAr15)
        ar15.coverAnimator = require(componentOn<sl::StateMachine>(GameObject::find("cover")),
                                     "a StateMachine on \"cover\"");
    isShotgun = shot->isShotgun;
    // The firing controller applies the slow-motion factor in its own setup, which may run
    // before this one; apply it here as well so the ejection effects start at the right speed.
    OnValueChangeed();
}

// ---- Every frame ----

void Repertir::onFrame() {
    // A blocked frame skips the release test too, so isTouching keeps its value until frames are
    // handled again.
    if (noUse || !sliderGm || gunInputBlocked()) return;

    if (sl::Input::pointerDown()) {
        auto hit = sl::Physics::raycastFromScreen(sl::Input::pointerPosition(), 100);
        if (hit && hit->object == sliderGm) {
            // The drag is measured from frame to frame, so the starting point is taken at the
            // press and the slider does not jump to the finger.
            mouseLastPos = pointerWorld();
            pivotOffSetZR = pivot->transform().eulerAngles().z;
            if (isShotgun) {
                ShotGun();
                // Taken afresh at each press. A farthest-back point left from an earlier drag
                // could make the first small movement count as a forward stroke.
                pumpBackmost = mouseLastPos.x * GunFacing::sign();
                pumpForwardStroke = false;
            }
            clampedz = isRevolver ? -signedAngle(sliderGm->transform())
                                  : -sliderGm->transform().localRotation().z;
            isTouching = true;
        }
    }

    // Handled before the drag below: with isTouching cleared here, Move does not run in the
    // release frame and cannot work against the task that brings the slider home.
    if (sl::Input::pointerUp() && isTouching) {
        if (isRevolver) {
            clampedz = 0;
            isTouching = false;
            RevolverRelease();
        } else if (!isShotgun) {
            // A jam that holds the action open keeps the slider where the finger left it;
            // releaseHeldAction later runs the same letGo that is skipped here.
            if (Malfunction::instance && Malfunction::instance->holdsActionOpen())
                holdOpen();
            else
                letGo();
            pivotscrollDistanceX = 0;
            scrollDeltaX = 0;
            clampedz = 0;
            isTouching = false;
            if (isPistol && hammer) PistolRelease();
        } else {
            isTouching = false;
        }
    }
    // Runs without a touch as well, so a forward stroke noted during the opening still closes the
    // pump after the finger has lifted.
    if (isShotgun)
        PumpStroke();
    else if (isTouching)
        Move();
}

void Repertir::Move() {
    sl::Transform& slider = sliderGm->transform();
    Vec3 p = pointerWorld();
    if (isRevolver) {
        RevolverHammerFollow(mouseLastPos, p);
        mouseLastPos = p;
        return;
    }
    // Along the slide's travel: with the gun facing left, back is to the right on screen.
    float dx = (p.x - mouseLastPos.x) * GunFacing::sign();
    Vec3 at = slider.localPosition();
    // The clamp yields the limits exactly, which checkPositions relies on: the lower limit equals
    // its rear point, and the upper one is the rest position it compares with ==.
    float newX = std::clamp(at.x + dx, moveMinAndMaxLimit.x, moveMinAndMaxLimit.y);
    mouseLastPos = p;
    slider.setLocalPosition({newX, at.y, at.z});

    scrollDeltaX = dx;
    // Pulling back makes dx negative, so the tilt grows as the slider goes back. A movement of
    // -0.1 in a frame of 0.02 s adds -0.1 * 0.02 * 10 = -0.02, and the gun turns up by 0.02
    // degrees, to 4 at most.
    pivotscrollDistanceX =
        std::clamp(pivotscrollDistanceX + scrollDeltaX * sl::Time::delta() * 10, -4.0f, 1.0f);
    pivot->transform().setLocalRotation(aboutZ(pivotOffSetZR - pivotscrollDistanceX));

    if (isPistol && withHammer && hammer) PistolHammerFollow();
    checkPositions();
}

// Acts on the points the slider has passed, using flags so that holding it still does not repeat a
// step. In a slow full pull, the eject point throws out the round and sets repPullBool, the rear
// sounds and makes the gun ready, the way forward past the eject point chambers the next round,
// and the rest position sounds the release and clears repPullBool. Until then no second round can
// be ejected.
void Repertir::checkPositions() {
    const float x = sliderGm->transform().localPosition().x;
    const float rearX = -horizontalLimitDefault;
    const float ejectX = -ubacivanjePos;

    // Must come before the eject test. With an empty chamber firstTimeRep is clear, so the eject
    // point does nothing on the way back; setting it here lets the next test arm the chambering in
    // the same call.
    if (x <= rearX && !repEndPlaySoundOnce) {
        repEndPlaySoundOnce = true;
        repRealeaseBool = false;
        repPull->play();
        if (Malfunction::instance) Malfunction::instance->actionOpened();
        rumbleTick();
        if (!outMagazin) {
            if (shot->countt != 0 && !locked()) setReady(true);
            if (!locked()) firstTimeRep = true;
        }
    }

    // repPullBool limits this to one pass per pull, and firstTimeRep requires something to eject.
    if (x <= ejectX && !repPullBool && firstTimeRep && shot->countt != 0) {
        if (!outMagazin) {
            repPullBool = true;
            // PrviReload is clear after a round was pulled out with the magazine removed. The
            // chamber is empty then, so this pull only leaves repPullBool set; the forward
            // movement chambers a round, and BulletIn sets PrviReload again.
            if (!PrviReload) return;
            ejectRound();
            if (isAr15 && ar15.coverAnimator) ar15.coverAnimator->setBool("cover open", true);
            shot->spendRound();
            if (shot->countt == 0) {
                showReloadPrompt();
                fireButton->interactable = false;
            }
            repEndPlaySoundOnce = false;
        } else {
            // With the magazine out nothing follows the ejected round: the chamber is marked
            // empty, the gun is not ready, and the next pull with a magazine in will only arm the
            // chambering.
            firstTimeRep = false;
            ejectRound();
            shot->readyToFire = false;
            shot->loseRound();
            PrviReload = false;
        }
    }

    // The round already shown blocks a second start, as showRound makes roundShown true before the
    // rise begins.
    if (!roundShown() && x >= ejectX && repPullBool && shot->countt != 0 && !outMagazin &&
        !locked()) {
        showRound(true);
        startTask(BulletIn(startPosB, EndPos, 0.35f));
    }

    // repRealeaseBool is cleared only by reaching the rear, so a short pull that comes back to
    // rest makes no release sound here.
    if (x == RepOffSetX && !repRealeaseBool) {
        repEndPlaySoundOnce = false;
        repRealeaseBool = true;
        repRealease->play();
        if (!outMagazin && shot->countt != 0 && !locked()) setReady(true);
        shot->isOptions = false;
        repPullBool = false;
    }
}

void Repertir::letGo() {
    sl::Transform& slider = sliderGm->transform();
    // MoveObject does not call checkPositions on the way home, so a round due after a release
    // behind the eject point has to be chambered here. It must be tested before MoveObject ends,
    // since that clears repPullBool.
    if (!roundShown() && !outMagazin && shot->countt != 0 && repPullBool && !locked()) {
        showRound(true);
        startTask(BulletIn(startPosB, EndPos, shot->delayedTime * 0.25f));
    }
    lockedTouch = true;
    pointB = slider.localPosition();
    // The time follows from the distance, for an even speed: 1.8 units take about 0.08 s on a
    // pistol and 0.18 s on other guns.
    float d =
        isPistol ? std::fabs(pointB.x - RepOffSetX) / 22 : std::fabs(pointB.x - pointA.x) / 10;
    startTask(MoveObject(pointB, pointA, d));
    sl::Transform& p = pivot->transform();
    startTask(RotateObject(&p, p.rotation(), Quat::identity(), 0.2f));
    if (shot->countt == 0) {
        showReloadPrompt();
        fireButton->interactable = false;
    }
}

void Repertir::holdOpen() {
    sl::Transform& p = pivot->transform();
    startTask(RotateObject(&p, p.rotation(), Quat::identity(), 0.2f));
}

void Repertir::releaseHeldAction() {
    // Guarded because it is called from outside and letGo uses the slider and shot without testing
    // them.
    if (working()) letGo();
}

// ---- Frame tasks ----

sl::FrameTask Repertir::MoveObject(Vec3 from, Vec3 to, float time) {
    shot->isOptions = true;
    sl::Transform* slider = &sliderGm->transform();
    co_await sl::interpolate(time,
                             [=](float p) { slider->setLocalPosition(sl::lerp(from, to, p)); });
    // The time stands for the distance let go from: about 0.66 units for a pistol (0.03 * 22) and
    // 0.7 for others (0.07 * 10). A shorter return makes no sound.
    if (time > (isPistol ? 0.03f : 0.07f)) repRealease->play();
    // Leaves the flags as checkPositions does at the rest position, so that the next drag starts a
    // new cycle.
    repPullBool = false;
    repRealeaseBool = true;
    repEndPlaySoundOnce = false;
    scrollDeltaX = 0;
    lockedTouch = false;
    shot->isOptions = false;
}

sl::FrameTask Repertir::RotateObject(sl::Transform* thisTransform, Quat startPos, Quat endPos,
                                     float time) {
    co_await sl::interpolate(
        time, [=](float p) { thisTransform->setLocalRotation(sl::nlerp(startPos, endPos, p)); });
    // Shared by the pivot, the hammers and the trigger, so whichever turn ends first clears
    // lockedTouch.
    lockedTouch = false;
    if (isRevolver) clampedz = 0;
}

sl::FrameTask Repertir::BulletIn(Vec3 from, Vec3 to, float time) {
    sl::Transform* round = bullet ? &bullet->transform() : nullptr;
    co_await sl::interpolate(time, [=](float p) {
        if (round) round->setLocalPosition(sl::lerp(from, to, p));
    });
    // The round counts as chambered only when the rise has ended. The flags are set even when the
    // scene has no bullet object.
    firstTimeRep = true;
    PrviReload = true;
    shot->isFired = false;
}

void Repertir::CallRepertir() {
    if (!working()) return;
    startTask(BulletIn(startPosB, EndPos, shot->delayedTime * 0.5f));
}

// ---- Auto-rack ----

void Repertir::ClickDetectTarget() {
    // isOptions refuses a cycle while another task is moving the slider; two tasks would overwrite
    // each other's position.
    if (!working() || shot->isOptions || noUse || isRevolver) return;
    repPull->play();
    repEndPlaySoundOnce = false;
    PrviReload = true;
    // Uses the current horizontalLimit, so a travel shortened elsewhere applies here, while the
    // drag limits keep the values from setup.
    pointB = pointA - Vec3{horizontalLimit, 0, 0};
    startTask(CMoveObject(pointA, pointB, 0.3f));
}

// Racks the slider by itself: back to the rear, the chamber served there, then home. If
// uZadnjiPolozaj is set the rearward half and the chamber work are skipped, and the slider starts
// from the rear at once.
sl::FrameTask Repertir::CMoveObject(Vec3 from, Vec3 to, float time) {
    shot->isOptions = true;
    sl::Transform* slider = &sliderGm->transform();
    if (!shot->pistol.uZadnjiPolozaj) {
        co_await sl::interpolate(time,
                                 [=](float p) { slider->setLocalPosition(sl::lerp(from, to, p)); });
        if (Malfunction::instance) Malfunction::instance->actionOpened();
        if (withHammer && hammer) {
            sl::Transform* h = &hammer->transform();
            startTask(RotateObject(h, h->localRotation(), aboutZ(HammerRotation), 0.2f));
        }
        if (!outMagazin) {
            if (shot->countt != 0 && !locked()) shot->readyToFire = true;
        } else if (roundShown()) {
            ejectRoundAtNormalSpeed();
            firstTimeRep = false;
            shot->readyToFire = false;
        }
        if (firstTimeRep && !outMagazin && shot->countt != 0) {
            ejectRoundAtNormalSpeed();
            shot->spendRound();
        }
        // The count is read again after spendRound: if the last round was just spent, nothing is
        // left to chamber.
        if (!roundShown() && shot->countt != 0 && !outMagazin && !locked()) {
            showRound(true);
            startTask(BulletIn(startPosB, EndPos, 0.3f));
        }
    }
    repRealease->play();
    // The run home goes by rate instead of time; for the 0.3 s of ClickDetectTarget the rate is
    // 1.5 / 0.3 = 5.
    co_await sl::interpolateRate(1.5f / time,
                                 [=](float p) { slider->setLocalPosition(sl::lerp(to, from, p)); });
    repPullBool = false;
    if (outMagazin || locked()) {
        firstTimeRep = false;
        shot->readyToFire = false;
    } else {
        // firstTimeRep is set even at a count of zero, but readiness, the shown round and the fire
        // button need a round left.
        firstTimeRep = true;
        if (shot->countt != 0) {
            shot->readyToFire = true;
            showRound(true);
            fireButton->interactable = true;
        }
    }
    shot->isOptions = false;
}

// ---- Slow motion ----

void Repertir::OnValueChangeed() {
    if (working()) applySlowMotion(shot->sliderValue());
}

void Repertir::applySlowMotion(float factor) {
    if (noUse || !working()) return;
    // The factor divides, so it must not be zero. A factor of 4 plays the ejection at a quarter of
    // its speed.
    ejectBullet->playbackSpeed = 1 / factor;
}

// ---- Pistol hammer ----

void Repertir::PistolHammerFollow() {
    sl::Transform& h = hammer->transform();
    if (h.localEulerAngles().z > HammerRotation) {
        shot->pistol.uZadnjiPolozaj = true;
        return;
    }
    // clampedz runs negative toward cocked and is negated for the rotation. A slide movement of
    // -0.1 in a frame of 0.02 s changes it by -0.1 * 30 * 0.02 * 25 = -1.5, turning the hammer 1.5
    // degrees further.
    clampedz =
        std::clamp(clampedz + scrollDeltaX * 30 * sl::Time::delta() * 25, -HammerRotation, 0.0f);
    h.setLocalRotation(aboutZ(-clampedz));
    shot->pistol.uZadnjiPolozaj = false;
}

void Repertir::PistolRelease() {
    sl::Transform& h = hammer->transform();
    if (h.localEulerAngles().z <= HammerRotation) {
        shot->pistol.uZadnjiPolozaj = false;
        startTask(RotateObject(&h, h.localRotation(), Quat::identity(), shot->delayedTime * 0.25f));
        scrollDeltaX = 0;
        pivotscrollDistanceX = 0;
        lockedTouch = false;
        isTouching = false;
    } else {
        lockedTouch = true;
        shot->pistol.uZadnjiPolozaj = true;
    }
}

void Repertir::PistolHammerAttack() {
    if (!working() || !hammer) return;
    startTask(HammerAttack(&hammer->transform(), aboutZ(HammerRotation), Quat::identity(),
                           shot->delayedTime));
}

sl::FrameTask Repertir::HammerAttack(sl::Transform* thisTransform, Quat startPos, Quat endPos,
                                     float time) {
    // Only a hammer marked as back can strike; otherwise the task ends without moving it.
    if (!shot->pistol.uZadnjiPolozaj) co_return;
    auto turn = [=](Quat a, Quat b) {
        return [=](float p) { thisTransform->setLocalRotation(sl::nlerp(a, b, p)); };
    };
    co_await sl::interpolateRate(10 / time, turn(startPos, endPos));
    // The count is read after each movement because it can change while the task waits. An empty
    // gun leaves the hammer down; with rounds left it turns back to cocked, at a slower rate than
    // it fell.
    if (shot->countt == 0) {
        shot->pistol.uZadnjiPolozaj = false;
        co_return;
    }
    co_await sl::interpolateRate(6 / time, turn(endPos, startPos));
    if (shot->countt == 0) shot->pistol.uZadnjiPolozaj = false;
}

// ---- Revolver hammer ----

void Repertir::RevolverRelease() {
    sl::Transform& h = sliderGm->transform();
    sl::Transform& tr = triggerGm->transform();
    // Three quarters of the cocked angle decides: with 30 degrees, a hammer let go at 22.5 or more
    // snaps to cocked, and a lower one falls back to rest together with the trigger.
    if (h.localEulerAngles().z >= HammerRotation * 0.5f + HammerRotation * 0.25f) {
        startTask(RotateObject(&h, h.localRotation(), EndRep, 0.08f));
        startTask(RotateObject(&tr, tr.localRotation(), OkRepEnd, 0.08f));
        clampedz = -HammerRotation;
        // Read before hammerPos is overwritten. A hammer that was already cocked and is touched
        // again must not run onHammerCocked a second time.
        bool wasDown = shot->hammerPos == 0;
        shot->hammerPos = 1;
        if (wasDown) sl::invoke(onHammerCocked);
    } else {
        startTask(RotateObject(&h, h.localRotation(), Quat::identity(), 0.08f));
        startTask(RotateObject(&tr, tr.localRotation(), Quat::identity(), 0.08f));
        clampedz = 0;
        shot->hammerPos = 0;
    }
}

void Repertir::RevolverHammerFollow(Vec3 from, Vec3 to) {
    // A thumb pulls the spur down, or back round the pin: the hammer follows whichever of the
    // two carries it further toward cocked. Back round the pin is the tangent of the spur's arc
    // at the touch, the way a turn about +z (toward cocked) moves that point.
    const Vec3 d = to - from;
    // Example for a gun where the facing sign is 1, touched 1 unit straight above the pin: moving
    // 0.25 to the left gives no downward travel but 0.25 along the arc, so the hammer turns 0.25 *
    // 60 = 15 degrees.
    float travel = -d.y;
    const Vec3 arm = from - sliderGm->transform().position();
    const float radius = std::hypot(arm.x, arm.y);
    if (radius > kRevolverHammerMinArm)
        travel = std::max(travel, GunFacing::sign() * (-d.x * arm.y + d.y * arm.x) / radius);
    clampedz = std::clamp(clampedz - travel * kRevolverHammerDegreesPerUnit, -HammerRotation, 0.0f);
    sliderGm->transform().setLocalRotation(aboutZ(-clampedz));
}

// Not a coroutine itself: it picks the task and returns it, or an empty one when there is no
// hammer to move.
sl::FrameTask Repertir::HammerAttackNamed() {
    if (isRevolver && working()) return RevolverHammerFall();
    if (hammer && working())
        return HammerAttack(&hammer->transform(), aboutZ(HammerRotation), Quat::identity(),
                            shot->delayedTime);
    return {};
}

sl::FrameTask Repertir::RevolverHammerFall() {
    sl::Transform* h = &sliderGm->transform();
    sl::Transform* tr = &triggerGm->transform();
    // The fall starts from the present angles, so a hammer that is only partly back does not first
    // jump to cocked.
    Quat hammerFrom = h->localRotation();
    Quat triggerFrom = tr->localRotation();
    // Cleared before the wait, so the hammer already counts as down while it is still falling.
    shot->hammerPos = 0;
    co_await sl::interpolateRate(10 / shot->delayedTime, [=](float p) {
        h->setLocalRotation(sl::nlerp(hammerFrom, Quat::identity(), p));
        tr->setLocalRotation(sl::nlerp(triggerFrom, Quat::identity(), p));
    });
    clampedz = 0;
}

// ---- Shotgun pump ----

void Repertir::ShotGun() {
    // A press during a pump movement is ignored, and isPumped is left alone, so the flag keeps
    // matching the stroke under way.
    if (shot->isOptions) return;
    if (!isPumped)
        startTask(ShotgunOpen());
    else
        ShotgunClose();
    isPumped = !isPumped;
    if (shot->countt == 0) showReloadPrompt();
}

// The press opened the pump; dragging on, back and then forward by part of its travel, closes it
// in the same stroke, once the opening has run.
void Repertir::PumpStroke() {
    if (isTouching) {
        float along = pointerWorld().x * GunFacing::sign();
        // Smaller values are further back on either facing. After the farthest point, 40% of the
        // travel forward counts as a stroke: 0.72 units for a travel of 1.8.
        pumpBackmost = std::min(pumpBackmost, along);
        if (isPumped && along - pumpBackmost >= horizontalLimit * 0.4f) pumpForwardStroke = true;
    }
    // The stroke stays noted until the opening has finished, because ShotGun would refuse it while
    // isOptions is set.
    if (pumpForwardStroke && !shot->isOptions) {
        pumpForwardStroke = false;
        if (isPumped) ShotGun();
    }
}

sl::FrameTask Repertir::ShotgunOpen() {
    if (Malfunction::instance) Malfunction::instance->actionOpened();
    pointB = pointA - Vec3{horizontalLimit, 0, 0};
    startTask(ShotGunMoveObject(sliderGm->transform().localPosition(), pointB, shot->delayedTime));
    // Sound and ejection come halfway through the movement, before the slider task reaches the
    // rear and clears isOptions to allow closing.
    co_await sl::seconds(shot->delayedTime * 0.5f);
    repRealeaseBool = false;
    repPull->play();
    rumbleTick();
    // With an empty chamber the first stroke ejects and spends nothing; firstTimeRep is set below
    // for the next one.
    if (firstTimeRep && shot->countt != 0) {
        showRound(false);
        ejectShell->play();
        shot->spendRound();
    }
    repPullBool = true;
    firstTimeRep = true;
}

void Repertir::ShotgunClose() {
    startTask(ShotGunMoveObject(sliderGm->transform().localPosition(), pointA, shot->delayedTime));
    if (!roundShown() && shot->countt != 0 && !locked()) {
        showRound(true);
        startTask(BulletIn(startPosB, EndPos, shot->delayedTime * 0.25f));
    }
    repRealease->play();
    // When locked with rounds left, neither line applies and the readiness stays as it was.
    if (shot->countt != 0 && !locked()) setReady(true);
    if (shot->countt == 0) setReady(false);
    if (Malfunction::instance) Malfunction::instance->pumpClosed();
}

sl::FrameTask Repertir::ShotGunMoveObject(Vec3 from, Vec3 to, float time) {
    shot->isOptions = true;
    sl::Transform* slider = &sliderGm->transform();
    co_await sl::interpolate(time,
                             [=](float p) { slider->setLocalPosition(sl::lerp(from, to, p)); });
    shot->isOptions = false;
}

// ---- Helpers ----

bool Repertir::working() const {
    // True only once setup has found both the shot and the slider; entry points called from
    // outside test it before using them.
    return shot && sliderGm && !inert();
}

bool Repertir::locked() const {
    // A jammed chamber takes no round, as a gun on safe takes none.
    return shot->modeOfFire == 1 ||
           (Malfunction::instance && Malfunction::instance->blocksChambering());
}

bool Repertir::roundShown() const {
    return bullet && bullet->activeSelf();
}

void Repertir::showRound(bool shown) {
    if (bullet) bullet->setActive(shown);
}

void Repertir::ejectRound() {
    showRound(false);
    ejectBullet->play();
}

void Repertir::ejectRoundAtNormalSpeed() {
    showRound(false);
    // The speed stays at 1 after this, until applySlowMotion sets it again.
    ejectBullet->playbackSpeed = 1;
    ejectBullet->play();
}

void Repertir::setReady(bool ready) {
    // Sets the flag and the button together so that they agree; CMoveObject sets them separately,
    // enabling the button only when the slider is home.
    shot->readyToFire = ready;
    fireButton->interactable = ready;
}

void Repertir::showReloadPrompt() {
    reloadAnimatior->setBool("ShowReloadButton", true);
}
