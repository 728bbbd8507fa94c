#include "gun/GunKeys.h"

#include "engine/content/Registry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/FocusNavigation.h"
#include "engine/ui/Widgets.h"
#include "gun/GunFacing.h"
#include "gun/Lookup.h"
#include "gun/Repertir.h"
#include "gun/Shot.h"

SL_COMPONENT(GunKeys);

namespace {
// Frames a gesture's pull takes: about a fifth of a second, as a quick hand.
constexpr int kPullFrames = 12;
// Past the rear stop, as a hand pulls a little further than the part goes.
constexpr float kOverpull = 0.3f;
// The revolver's hammer: thumbed down by more than its whole arc.
constexpr float kHammerThumb = 1.5f;
// The revolver's cylinder, tapped open and then tapped full.
constexpr const char* kCylinder = "parts/pivot/cev pivot/burence";

bool pressed(sl::Key key, sl::PadButton button) {
    return sl::Input::keyDown(key) || sl::Input::padDown(button);
}

// Where a finger would touch a part of the gun: the centre of its collider.
sl::Vec3 touchPoint(sl::GameObject& part) {
    if (auto* box = part.getComponent<sl::BoxCollider>())
        return part.transform().transformPoint(box->center);
    if (auto* box = part.getComponent<sl::BoxCollider2D>())
        return part.transform().transformPoint({box->offset.x, box->offset.y, 0});
    return part.transform().position();
}

// A pointer event at a screen point, in the window pixels a backend's events carry.
void queuePointer(sl::InputEvent::Type type, sl::Vec2 screen) {
    sl::Input& input = sl::Engine::current().input();
    sl::Rect picture = input.picture();
    sl::InputEvent e = sl::InputEvent::pointer(type, {screen.x + picture.x, screen.y + picture.y});
    e.byKeys = true;
    input.queue(e);
}
}  // namespace

void GunKeys::describe(sl::Fields&) {}

void GunKeys::onSetup() {
    shot = componentOn<Shot>(partsRoot());
    auto* fire = componentOn<sl::Button>(sl::GameObject::find("Fire Button"));
    fireTrigger = fire ? fire->gameObject().getComponentInParent<sl::EventTrigger>() : nullptr;
}

void GunKeys::onDisable() {
    // A scene's teardown takes the fire button and its listeners with it: nothing is left to
    // hear a release.
    if (fireTrigger && fireTrigger->gameObject().destroyed())
        triggerHeld = false;
    else
        holdTrigger(false);
    gesturing = false;
}

void GunKeys::onFrame() {
    holdTrigger(sl::Input::keyHeld(sl::Key::Space) ||
                sl::Input::padAxis(sl::PadAxis::RightTrigger) > kTriggerPull);
    if (pressed(sl::Key::R, sl::PadButton::X)) reload();
    if (pressed(sl::Key::E, sl::PadButton::Y)) workAction();
    if (pressed(sl::Key::F, sl::PadButton::LeftShoulder)) tapControl({"Fire Mode Button"});
    if (pressed(sl::Key::Z, sl::PadButton::RightShoulder)) tapControl({"Zoom Button"});
    if (pressed(sl::Key::B, sl::PadButton::Back)) tapControl({"Build Button", "Finish Button"});
    if (pressed(sl::Key::O, sl::PadButton::Start)) tapControl({"Options Button", "Close Button"});
    if (pressed(sl::Key::C, sl::PadButton::LeftStick)) tapControl({"Cutaway Button"});
}

// The fire button's own press and release, as a finger held on it gives them; the press needs
// the button where a tap reaches it, the release always follows a press.
void GunKeys::holdTrigger(bool held) {
    if (held == triggerHeld || !fireTrigger) return;
    sl::GameObject* button = sl::GameObject::find("Fire Button");
    if (held && !(button && sl::tapReaches(*button))) return;
    triggerHeld = held;
    if (held)
        fireTrigger->pointerDown.invoke();
    else
        fireTrigger->pointerUp.invoke();
}

bool GunKeys::tapControl(std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (sl::GameObject* o = sl::GameObject::find(name); o && sl::tapWidget(*o)) return true;
    return false;
}

void GunKeys::reload() {
    if (shot && shot->isRevolver) {
        if (sl::GameObject* cylinder = sl::GameObject::find(kCylinder); cylinder && !gesturing)
            startTask(gesture(cylinder, {}, 0));
        return;
    }
    tapControl({"Reload Button"});
}

void GunKeys::workAction() {
    sl::GameObject* part = sl::GameObject::findWithTag("slider");
    if (!part || !shot || gesturing) return;
    if (shot->isShotgun) {
        startTask(pump(part, shot->delayedTime));
    } else if (shot->isRevolver) {
        startTask(gesture(part, {0, -kHammerThumb, 0}, kPullFrames));
    } else if (Repertir* action = Repertir::instance) {
        float travel = action->RepOffSetX + Repertir::horizontalLimitDefault + kOverpull;
        startTask(gesture(part, {-travel * GunFacing::sign(), 0, 0}, kPullFrames));
    }
}

// A finger on the part: down, moved by `worldTravel` over `frames` frames, up (a tap with no
// travel).
sl::FrameTask GunKeys::gesture(sl::GameObject* part, sl::Vec3 worldTravel, int frames) {
    sl::Camera* camera = sl::Camera::main();
    if (!camera) co_return;
    gesturing = true;
    sl::Vec3 at = touchPoint(*part);
    sl::Vec2 from = camera->worldToScreen(at).xy();
    sl::Vec2 to = camera->worldToScreen(at + worldTravel).xy();
    queuePointer(sl::InputEvent::Type::PointerDown, from);
    co_await sl::nextFrame();
    for (int i = 1; i <= frames; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(frames);
        queuePointer(sl::InputEvent::Type::PointerMove, from + (to - from) * t);
        co_await sl::nextFrame();
    }
    queuePointer(sl::InputEvent::Type::PointerUp, to);
    co_await sl::nextFrame();
    gesturing = false;
}

// The pump: a tap opens it, a tap once it has travelled closes it.
sl::FrameTask GunKeys::pump(sl::GameObject* part, float openSeconds) {
    sl::Camera* camera = sl::Camera::main();
    if (!camera) co_return;
    gesturing = true;
    sl::Vec2 at = camera->worldToScreen(touchPoint(*part)).xy();
    for (int stroke = 0; stroke < 2; ++stroke) {
        queuePointer(sl::InputEvent::Type::PointerDown, at);
        co_await sl::nextFrame();
        queuePointer(sl::InputEvent::Type::PointerUp, at);
        co_await sl::nextFrame();
        if (stroke == 0) co_await sl::seconds(openSeconds);
    }
    gesturing = false;
}
