/*
 * Plays the game from code by queueing input events and stepping the engine so that frames take
 * them in. Gestures on a named target first turn it into a screen point with screenPointOf, and
 * when that fails they return false before queueing anything. pointer_ holds the last pointer
 * position, which is where release lifts and moveScreen starts, so a press has to come before
 * either. plugPad and tilt only queue; their events wait for the next step.
 */
#include "engine/backend/headless/Player.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace sl {

std::optional<Vec2> Player::screenPointOf(const std::string& target, std::string* error) {
    GameObject* o = engine_.world().find(target);
    if (!o) {
        if (error) *error = "no active object \"" + target + "\"";
        return std::nullopt;
    }
    if (auto* r = o->getComponent<RectTransform>()) return r->screenRect().center();
    Camera* cam = Camera::main();
    if (!cam) {
        if (error) *error = "no camera sees \"" + target + "\"";
        return std::nullopt;
    }
    Vec3 world = o->transform().position();
    // Aims at the collider's centre, since a box set off from the object's origin may not cover
    // that origin.
    if (auto* box = o->getComponent<BoxCollider>())
        world = o->transform().transformPoint(box->center);
    else if (auto* box2 = o->getComponent<BoxCollider2D>())
        world = o->transform().transformPoint({box2->offset.x, box2->offset.y, 0});
    return cam->worldToScreen(world).xy();
}

void Player::queue(InputEvent::Type type, Vec2 at) {
    // Kept without the picture's offset, because release passes it through here again and the
    // offset would otherwise be added twice. With the picture at (100, 0), a press at (10, 20) is
    // sent as (110, 20) and remembered as (10, 20).
    pointer_ = at;
    // Events carry window pixels, as a backend's do.
    Rect picture = engine_.input().picture();
    engine_.input().queue(InputEvent::pointer(type, {at.x + picture.x, at.y + picture.y}));
}

void Player::load(const std::string& scene) {
    engine_.world().loadScene(scene);
    engine_.step();
}

void Player::frames(int count) {
    for (int i = 0; i < count && !engine_.quitRequested(); ++i) engine_.step();
}

void Player::wait(double seconds) {
    // Part of a frame counts as a whole one: at 60 fps, 0.51 seconds is 30.6 and runs 31 frames.
    // The small subtraction keeps a rounding error just above 30 from costing an extra frame.
    frames(static_cast<int>(std::ceil(seconds * engine_.options().fps - 1e-6)));
}

void Player::pressAt(Vec2 screen) {
    queue(InputEvent::Type::PointerDown, screen);
    engine_.step();
}

void Player::release() {
    queue(InputEvent::Type::PointerUp, pointer_);
    engine_.step();
}

void Player::tapAt(Vec2 screen) {
    pressAt(screen);
    release();
}

bool Player::tap(const std::string& target, std::string* error) {
    auto at = screenPointOf(target, error);
    if (at) tapAt(*at);
    return at.has_value();
}

bool Player::press(const std::string& target, std::string* error) {
    auto at = screenPointOf(target, error);
    if (at) pressAt(*at);
    return at.has_value();
}

// The wait comes on top of the frames that press and release step themselves: 0.5 seconds at 60
// fps takes 1 + 30 + 1 frames.
bool Player::hold(const std::string& target, double seconds, std::string* error) {
    if (!press(target, error)) return false;
    wait(seconds);
    release();
    return true;
}

Vec2 Player::worldToScreenDelta(float dx, float dy) const {
    Camera* cam = Camera::main();
    if (!cam) return {dx, dy};
    // The difference of two projected points cancels the camera's position and leaves the pixel
    // length of the move, measured from the world origin in the plane z = 0.
    Vec3 a = cam->worldToScreen({0, 0, 0});
    Vec3 b = cam->worldToScreen({dx, dy, 0});
    return {b.x - a.x, b.y - a.y};
}

void Player::move(float dx, float dy, int frameCount) {
    moveScreen(worldToScreenDelta(dx, dy), frameCount);
}

void Player::moveScreen(Vec2 delta, int frameCount) {
    frameCount = std::max(1, frameCount);
    // A copy is needed because queue overwrites pointer_. Each point is worked out from the start,
    // so steps do not add up rounding errors: 100 pixels over 4 frames gives 25, 50, 75 and 100.
    Vec2 start = pointer_;
    for (int i = 1; i <= frameCount && !engine_.quitRequested(); ++i) {
        float t = static_cast<float>(i) / frameCount;
        queue(InputEvent::Type::PointerMove, {start.x + delta.x * t, start.y + delta.y * t});
        engine_.step();
    }
}

bool Player::drag(const std::string& target, float dx, float dy, int frameCount,
                  std::string* error) {
    if (!press(target, error)) return false;
    move(dx, dy, frameCount);
    release();
    return true;
}

bool Player::canvasDrag(const std::string& target, float dx, int frameCount, int stillFrames,
                        std::string* error) {
    GameObject* o = engine_.world().find(target);
    auto* rect = o ? o->getComponent<RectTransform>() : nullptr;
    Canvas* canvas = rect ? rect->canvas() : nullptr;
    if (!canvas) {
        if (error) *error = "\"" + target + "\" is not an active UI object on a canvas";
        return false;
    }
    if (!press(target, error)) return false;
    // dx is in canvas units, unlike drag's world units: 50 at a scale factor of 2 moves 100
    // pixels.
    moveScreen({dx * canvas->scaleFactor(), 0}, frameCount);
    // The pointer stays down during these frames; flick passes 0 and so lets go straight after the
    // last move.
    frames(stillFrames);
    release();
    return true;
}

bool Player::flick(const std::string& target, float dx, int frameCount, std::string* error) {
    return canvasDrag(target, dx, frameCount, 0, error);
}

bool Player::slowDrag(const std::string& target, float dx, int frameCount, std::string* error) {
    // Half a second still: the list's speed falls to under a hundredth of what it was.
    return canvasDrag(target, dx, frameCount, static_cast<int>(engine_.options().fps / 2), error);
}

// Down and up get a frame each, so code that looks at the key once a frame can find it down.
void Player::key(Key k) {
    engine_.input().queue(InputEvent::keyEvent(InputEvent::Type::KeyDown, k));
    engine_.step();
    engine_.input().queue(InputEvent::keyEvent(InputEvent::Type::KeyUp, k));
    engine_.step();
}

void Player::holdKey(Key k, double seconds) {
    engine_.input().queue(InputEvent::keyEvent(InputEvent::Type::KeyDown, k));
    engine_.step();
    wait(seconds);
    engine_.input().queue(InputEvent::keyEvent(InputEvent::Type::KeyUp, k));
    engine_.step();
}

void Player::plugPad() {
    if (padPlugged_) return;
    padPlugged_ = true;
    // No step here: the plug event goes in ahead of the button or axis event that follows, and the
    // same step takes both.
    engine_.input().queue(InputEvent::padPlugged(true));
}

void Player::pad(PadButton button) {
    plugPad();
    engine_.input().queue(InputEvent::padButton(InputEvent::Type::PadDown, button));
    engine_.step();
    engine_.input().queue(InputEvent::padButton(InputEvent::Type::PadUp, button));
    engine_.step();
}

void Player::padAxis(PadAxis axis, float value) {
    plugPad();
    engine_.input().queue(InputEvent::padAxis(axis, value));
    engine_.step();
}

void Player::tilt(Vec3 acceleration) {
    engine_.input().queue(InputEvent::tilt(acceleration));
}

}  // namespace sl
