/*
 * Turns queued device events into one frame's input state and works out where the game's picture
 * sits in the window. beginFrame drains the queue into the current Input's fields, and the static
 * accessors then read those fields through snap(). Down and up flags last for one frame, while
 * held flags, positions and axes carry over until an event changes them. Window positions become
 * picture positions through the rectangle from Screen::pictureIn, which also gives Screen its
 * width and height.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Current.h"

namespace sl {
namespace {
Input& snap() {
    return Current<Input>::get();
}
int index(Key k) {
    return static_cast<int>(k);
}
int index(PadButton b) {
    return static_cast<int>(b);
}
}  // namespace

// Taking the pointer masks the answers but leaves `held` set, so a button still pressed reads as
// held again once beginFrame clears pointerTaken, with no second down.
bool Input::pointerDown() {
    return snap().down && !snap().pointerTaken;
}
bool Input::pointerUp() {
    return snap().up && !snap().pointerTaken;
}
bool Input::pointerHeld() {
    return snap().held && !snap().pointerTaken;
}
Vec2 Input::pointerPosition() {
    return snap().position;
}
void Input::setMultiTouch(bool enabled) {
    snap().multiTouchEnabled = enabled;
}
// The result is a reference, so the empty answer needs a list that outlives the call.
const std::vector<Touch>& Input::touches() {
    static const std::vector<Touch> none;
    return snap().pointerTaken ? none : snap().touchList;
}
Vec3 Input::acceleration() {
    return snap().accel;
}
// The pad's B button is the back key, as the phone's is: every reader of Escape hears it.
bool Input::keyDown(Key key) {
    return snap().keysDown[index(key)] ||
           (key == Key::Escape && snap().padsDown[index(PadButton::B)]);
}
// Escape has two sources in keyDown, so both are cleared; padDown(PadButton::B) therefore turns
// false as well. The held flags stay, so the same press cannot raise a new down before its
// release.
void Input::takeKeyDown(Key key) {
    snap().keysDown[index(key)] = false;
    if (key == Key::Escape) snap().padsDown[index(PadButton::B)] = false;
}
bool Input::keyUp(Key key) {
    return snap().keysUp[index(key)] || (key == Key::Escape && snap().padsUp[index(PadButton::B)]);
}
bool Input::keyHeld(Key key) {
    return snap().keysHeld[index(key)] ||
           (key == Key::Escape && snap().padsHeld[index(PadButton::B)]);
}
// Only buttons count here: a moved stick or a pulled trigger does not.
bool Input::anyKeyDown() {
    const Input& in = snap();
    return std::find(std::begin(in.keysDown), std::end(in.keysDown), true) !=
               std::end(in.keysDown) ||
           std::find(std::begin(in.padsDown), std::end(in.padsDown), true) != std::end(in.padsDown);
}
bool Input::padAttached() {
    return snap().padPlugged;
}
bool Input::padDown(PadButton button) {
    return snap().padsDown[index(button)];
}
bool Input::padHeld(PadButton button) {
    return snap().padsHeld[index(button)];
}
bool Input::padUp(PadButton button) {
    return snap().padsUp[index(button)];
}
float Input::padAxis(PadAxis axis) {
    return snap().padAxes[static_cast<int>(axis)];
}
void Input::rumble(Rumble r) {
    Input& in = snap();
    ++in.rumbleRequests;
    in.lastRumble = r;
    in.pendingRumbles.push_back(r);
}
int Screen::width() {
    return static_cast<int>(picture().width);
}
int Screen::height() {
    return static_cast<int>(picture().height);
}
Rect Screen::picture() {
    return snap().picture();
}
Vec2 Screen::window() {
    return {static_cast<float>(snap().screenWidth), static_cast<float>(snap().screenHeight)};
}

// Sizes below 1 are raised to 1, which keeps the division for the aspect defined.
Rect Screen::pictureIn(int windowWidth, int windowHeight) {
    float w = static_cast<float>(std::max(1, windowWidth));
    float h = static_cast<float>(std::max(1, windowHeight));
    float aspect = w / h;
    // Whole pixels, centred, so the picture's pixels are the window's.
    if (aspect < kNarrowest) {
        // A 720 by 1280 window has aspect 0.5625, so the picture is 720 by 405 and starts at y =
        // floor(875 / 2) = 437.
        float ph = std::max(1.0f, std::round(w / kLetterbox));
        return {0, std::floor((h - ph) / 2), w, ph};
    }
    if (aspect > kWidest) {
        // A 3440 by 1440 window has aspect 2.39, so the picture is 3360 wide with 40 pixels left
        // on each side.
        float pw = std::max(1.0f, std::round(h * kWidest));
        return {std::floor((w - pw) / 2), 0, pw, h};
    }
    return {0, 0, w, h};
}

Rect Input::picture() const {
    return Screen::pictureIn(screenWidth, screenHeight);
}

// The one-frame flags must be cleared before the queue is read, since the events below set them
// anew.
void Input::beginFrame() {
    down = up = downByKeys = false;
    pointerTaken = false;
    std::fill(std::begin(keysDown), std::end(keysDown), false);
    std::fill(std::begin(keysUp), std::end(keysUp), false);
    pendingRumbles.clear();  // a backend with a pad played them before this frame
    std::fill(std::begin(padsDown), std::end(padsDown), false);
    std::fill(std::begin(padsUp), std::end(padsUp), false);
    // An ended touch stays listed for the frame that reports it and is dropped here at the next
    // one.
    std::erase_if(touchList, [](const Touch& t) { return t.phase == Touch::Phase::Ended; });
    for (Touch& t : touchList) t.phase = Touch::Phase::Stationary;

    // These remember what has already changed in this batch. A second change of the pointer, or of
    // the same touch id, stops the loop before its event is popped, so it and everything queued
    // behind it wait in order for the next frame.
    bool pointerChanged = false;
    std::vector<int> touchesChanged;
    while (!queue_.empty()) {
        InputEvent e = queue_.front();
        // A Resize carries a size, not a point, so it is not shifted. The picture is worked out
        // again for each event, so events queued after a Resize already use the new window.
        if (e.type != InputEvent::Type::Resize) {
            Rect p = picture();
            e.position = {e.position.x - p.x, e.position.y - p.y};
        }
        using T = InputEvent::Type;
        bool isPointerChange = e.type == T::PointerDown || e.type == T::PointerUp;
        bool isTouchChange = e.type == T::TouchDown || e.type == T::TouchUp;
        if (isPointerChange && pointerChanged) break;
        if (isTouchChange && std::find(touchesChanged.begin(), touchesChanged.end(), e.touchId) !=
                                 touchesChanged.end())
            break;
        switch (e.type) {
            case T::PointerDown:
                // A repeated down while held raises no new press, yet it still counts as this
                // frame's pointer change.
                if (!held) down = true, held = true;
                downByKeys = e.byKeys;
                position = e.position;
                pointerChanged = true;
                break;
            case T::PointerUp:
                if (held) up = true, held = false;
                position = e.position;
                pointerChanged = true;
                break;
            case T::PointerMove:
                position = e.position;
                break;
            case T::TouchDown:
                touchList.push_back({e.touchId, e.position, Touch::Phase::Began});
                touchesChanged.push_back(e.touchId);
                break;
            case T::TouchMove:
            case T::TouchUp:
                for (Touch& t : touchList)
                    if (t.id == e.touchId) {
                        t.position = e.position;
                        // A touch that moves in the frame it began keeps Began, otherwise readers
                        // would miss its start.
                        t.phase = e.type == T::TouchUp             ? Touch::Phase::Ended
                                  : t.phase == Touch::Phase::Began ? Touch::Phase::Began
                                                                   : Touch::Phase::Moved;
                    }
                if (e.type == T::TouchUp) touchesChanged.push_back(e.touchId);
                break;
            case T::KeyDown:
                // Repeats of a key already held raise no second down. Unlike the pointer, a key
                // pressed and released in one batch shows both down and up in the same frame, with
                // held false.
                if (!keysHeld[index(e.key)]) keysDown[index(e.key)] = true;
                keysHeld[index(e.key)] = true;
                break;
            case T::KeyUp:
                if (keysHeld[index(e.key)]) keysUp[index(e.key)] = true;
                keysHeld[index(e.key)] = false;
                break;
            case T::PadDown:
                if (!padsHeld[index(e.button)]) padsDown[index(e.button)] = true;
                padsHeld[index(e.button)] = true;
                break;
            case T::PadUp:
                if (padsHeld[index(e.button)]) padsUp[index(e.button)] = true;
                padsHeld[index(e.button)] = false;
                break;
            case T::PadMove:
                padAxes[static_cast<int>(e.axis)] = std::clamp(e.axisValue, -1.0f, 1.0f);
                break;
            case T::PadAttached:
                padPlugged = true;
                break;
            case T::PadDetached:
                // What was held on the pad that left is let go.
                padPlugged = false;
                for (int b = 0; b < kPadButtonCount; ++b) {
                    // The old value is kept in the test so that a release already seen in this
                    // batch is not lost.
                    padsUp[b] = padsUp[b] || padsHeld[b];
                    padsHeld[b] = false;
                }
                std::fill(std::begin(padAxes), std::end(padAxes), 0.0f);
                break;
            case T::Acceleration:
                accel = e.acceleration;
                break;
            case T::Resize:
                screenWidth = std::max(1, static_cast<int>(e.position.x));
                screenHeight = std::max(1, static_cast<int>(e.position.y));
                break;
        }
        // Popping comes last, so an event that broke out of the loop above is still at the front.
        queue_.pop_front();
    }
}

}  // namespace sl
